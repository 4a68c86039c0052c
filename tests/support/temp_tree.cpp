#include "support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

CTempTree::CTempTree(const std::vector<Item>& items)
{
    for (const auto& i : items)
        Add(i);
}

CTempTree::~CTempTree()
{
    // Give back any permission a test took away, so the whole tree can be removed; rm also
    // removes names that are not UTF-8, which Qt cannot name.
    const std::string cmd = "chmod -R u+rwx '" + Root() + "' 2>/dev/null; rm -rf '" + Root() + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

std::string CTempTree::Root() const { return m_dir.path().toStdString(); }
std::string CTempTree::Path(const std::string& rel) const { return Root() + "/" + rel; }

void CTempTree::Add(const Item& item) const
{
    const QString full = QString::fromStdString(Path(item.path));
    if (!item.path.empty() && item.path.back() == '/') {
        QDir().mkpath(full);
        return;
    }
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.resize(item.size);
}

bool CTempTree::Exists(const std::string& rel) const
{
    struct stat st;
    return ::lstat(Path(rel).c_str(), &st) == 0;
}
