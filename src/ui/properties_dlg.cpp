#include "ui/properties_dlg.h"

#include "model/kv_date_time.h"
#include "platform/user_io.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {
QString FormatPermissions(QFile::Permissions p)
{
    const std::pair<QFile::Permission, char> bits[] = {
        {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
        {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
        {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString s;
    for (auto [bit, c] : bits)
        s += (p & bit) ? QChar(QLatin1Char(c)) : QChar(QLatin1Char('-'));
    return s;
}

QString FormatSize(qint64 bytes)
{
    return CPropertiesDlg::tr("%1 bytes (%2 KB)")
        .arg(bytes)
        .arg(QString::asprintf("%.1f", double(bytes) * 0.0009765625));
}

void AddRow(QFormLayout* pForm, const QString& label, const QString& value, const char* name)
{
    auto* p = new QLabel(value);
    p->setObjectName(QLatin1String(name));
    p->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pForm->addRow(label, p);
}
} // namespace

CPropertiesDlg::CPropertiesDlg(const QString& path, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Properties"));
    const QFileInfo info(path);
    auto* pPath = new QLineEdit(path, this);
    pPath->setObjectName(QStringLiteral("path"));
    pPath->setReadOnly(true);

    QString kind, size;
    if (info.isSymLink()) {
        kind = tr("Link to %1").arg(info.symLinkTarget());
        size = FormatSize(0);
    } else if (info.isDir()) {
        kind = tr("Folder");
        // Only the files directly inside count: the program never enters subfolders.
        qint64 total = 0;
        const QFileInfoList files = QDir(path).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QFileInfo& f : files)
            total += f.size();
        size = tr("%1 in %n file(s)", nullptr, int(files.size())).arg(FormatSize(total));
    } else {
        kind = tr("File");
        size = FormatSize(info.size());
    }

    auto* pForm = new QFormLayout;
    pForm->addRow(tr("Path:"), pPath);
    AddRow(pForm, tr("Type:"), kind, "kind");
    AddRow(pForm, tr("Size:"), size, "size");
    AddRow(pForm, tr("Modified:"), CKVDateTime::Format(info.lastModified()), "modified");
    AddRow(pForm, tr("Accessed:"), CKVDateTime::Format(info.lastRead()), "accessed");
    AddRow(pForm, tr("Permissions:"), FormatPermissions(info.permissions()), "permissions");
    AddRow(pForm, tr("Owner:"), info.owner() + QLatin1Char(':') + info.group(), "owner");

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pForm);
    pMain->addWidget(pButtons);
    setMinimumWidth(460);
}

void ShowShellProperties(QWidget* pOwner, const QString& path)
{
    if (CUserIO::Get().ShowProperties(path))
        return;
    // No file manager answered: never leave the command without a window.
    auto* pDlg = new CPropertiesDlg(path, pOwner);
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->show();
}
