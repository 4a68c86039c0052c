#pragma once

#include "support/test_helpers.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Where the files to trash lie: on the file system of the home trash (absolute Path=),
// or on a tmpfs mounted here, whose trash is $topdir/.Trash-$uid (Path= relative to it).
enum class TrashVolume
{
    home,
    own,
};

inline const char* TrashVolumeName(TrashVolume volume) { return volume == TrashVolume::home ? "Home" : "OwnVolume"; }
inline void PrintTo(TrashVolume volume, std::ostream* os) { *os << TrashVolumeName(volume); }

inline bool IsUtf8(const std::string& s) { return QString::fromUtf8(s).toUtf8().toStdString() == s; }

// One entry of a trash: its name in files/, the original path and the deletion date.
struct CTrashEntry
{
    std::string strName;
    std::string strPath; // absolute, decoded
    std::string strInfo; // the whole .trashinfo
};

// A tree to trash files from, with the trash that takes them, in temporary folders.
class CTrashVolumeTree
{
public:
    explicit CTrashVolumeTree(TrashVolume volume) : m_volume(volume)
    {
        const std::string strBase = m_dir.path().toStdString();
        m_strTop = strBase;
        if (volume == TrashVolume::own) {
            m_strTop = strBase + "/own volume"; // a blank, escaped in the mount table
            ::mkdir(m_strTop.c_str(), 0755);
            if (::mount("tmpfs", m_strTop.c_str(), "tmpfs", 0, "mode=0755") != 0) {
                m_strSkip = std::string("no tmpfs can be mounted here: ") + std::strerror(errno);
                return;
            }
            m_bMounted = true;
        }
        ::mkdir(Root().c_str(), 0755);
    }
    ~CTrashVolumeTree()
    {
        // Lazily: the trash folders found may still be open in this thread.
        if (m_bMounted)
            ::umount2(m_strTop.c_str(), MNT_DETACH);
        // rm copes with names that are not UTF-8 and trees of any depth, which Qt does not.
        const std::string cmd = "rm -rf -- '" + m_dir.path().toStdString() + "'/* '" + m_home.DataHome() + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    // Why the volume cannot be made here; empty when it is ready.
    const std::string& Skip() const { return m_strSkip; }
    const std::string& Top() const { return m_strTop; }
    std::string Root() const { return m_strTop + "/tree"; }
    std::string Path(const std::string& rel) const { return Root() + "/" + rel; }
    std::string Trash() const
    {
        return m_volume == TrashVolume::own ? m_strTop + "/.Trash-" + std::to_string(::getuid())
                                            : m_home.DataHome() + "/Trash";
    }
    std::string Files() const { return Trash() + "/files/"; }
    std::string Info() const { return Trash() + "/info/"; }
    // The Path= value expected for strPath, before its encoding.
    std::string InfoPath(const std::string& strPath) const
    {
        return m_volume == TrashVolume::own ? strPath.substr(m_strTop.size() + 1) : strPath;
    }

    // Writes a file, making its folders.
    bool Write(const std::string& rel, const std::string& strText = {}) const
    {
        for (size_t i = rel.find('/'); i != std::string::npos; i = rel.find('/', i + 1))
            ::mkdir(Path(rel.substr(0, i)).c_str(), 0755);
        return WriteText(Path(rel), strText);
    }

    std::vector<CTrashEntry> Entries() const
    {
        std::vector<CTrashEntry> entries;
        DIR* pDir = ::opendir(Info().c_str());
        for (dirent* p; pDir && (p = ::readdir(pDir));) {
            std::string strName = p->d_name;
            const std::string strExt = ".trashinfo";
            if (strName.size() <= strExt.size() || strName.compare(strName.size() - strExt.size(), strExt.size(), strExt) != 0)
                continue;
            CTrashEntry entry;
            entry.strName = strName.substr(0, strName.size() - strExt.size());
            entry.strInfo = ReadText(Info() + strName);
            const size_t nPath = entry.strInfo.find("\nPath=");
            if (nPath != std::string::npos) {
                const size_t nEnd = entry.strInfo.find('\n', nPath + 1);
                entry.strPath = QByteArray::fromPercentEncoding(
                                    QByteArray::fromStdString(entry.strInfo.substr(nPath + 6, nEnd - nPath - 6)))
                                    .toStdString();
                if (m_volume == TrashVolume::own)
                    entry.strPath = m_strTop + "/" + entry.strPath;
            }
            entries.push_back(entry);
        }
        if (pDir)
            ::closedir(pDir);
        return entries;
    }
    // The entries trashed from strPath.
    std::vector<CTrashEntry> EntriesOf(const std::string& strPath) const
    {
        std::vector<CTrashEntry> found;
        for (const CTrashEntry& entry : Entries())
            if (entry.strPath == strPath)
                found.push_back(entry);
        return found;
    }

private:
    CTempTrashHome m_home;
    QTemporaryDir m_dir;
    TrashVolume m_volume;
    std::string m_strTop;
    std::string m_strSkip;
    bool m_bMounted = false;
};
