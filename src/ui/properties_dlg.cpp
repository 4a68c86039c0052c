/*
 * Builds a read-only properties dialog for one path. The path info is read once, and the outcome
 * picks the Type and Size text: a failed read, a link, a folder, or otherwise a file. Each value
 * then goes into its own labelled, selectable row, with a Close button below. When the read fails,
 * Type shows the trimmed system error text, and Size, the dates, Permissions and Owner rows stay
 * empty. ShowShellProperties first asks the desktop through CUserIO and builds this dialog only
 * when that call returns false.
 */
#include "ui/properties_dlg.h"

#include "model/kv_date_time.h"
#include "platform/c_format.h"
#include "platform/path_info.h"
#include "platform/system_error.h"
#include "ui/qt_text.h"
#include "ui/user_io.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace
{
QString FormatPermissions(unsigned nMode)
{
    QString s;
    // Owner, group and others come from shifts 6, 3 and 0, and each gives three letters; for
    // example, mode 0754 gives "rwxr-xr--".
    for (int shift = 6; shift >= 0; shift -= 3)
        for (auto [bit, c] : {std::pair{4u, 'r'}, std::pair{2u, 'w'}, std::pair{1u, 'x'}})
            s += QLatin1Char((nMode >> shift) & bit ? c : '-');
    return s;
}

QString FormatSize(qint64 bytes)
{
    return CPropertiesDlg::tr("%1 bytes (%2 KB)")
        .arg(bytes)
        .arg(QString::fromStdString(KilobytesText(bytes, InWindowLanguage)));
}

QString FormatTime(int64_t nSeconds)
{
    return CKVDateTime::Format(QDateTime::fromSecsSinceEpoch(nSeconds));
}

void AddRow(QFormLayout* pForm, const QString& label, const QString& value, const char* name)
{
    auto* p = new QLabel(value);
    p->setObjectName(QLatin1String(name));
    p->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pForm->addRow(label, p);
}
} // namespace

CPropertiesDlg::CPropertiesDlg(const std::string& path, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Properties"));
    // Shown with U+FFFD for the bytes that are not UTF-8; read through the bytes themselves.
    auto* pPath = new QLineEdit(QString::fromUtf8(path), this);
    pPath->setObjectName(QStringLiteral("path"));
    pPath->setReadOnly(true);

    CPathInfo info;
    int nError = 0;
    const bool bRead = ReadPathInfo(path, info, nError);
    QString kind, size;
    if (!bRead) {
        kind = QString::fromStdString(SystemErrorText(nError)).trimmed();
    } else if (info.m_nKind == CPathInfo::kindLink) {
        kind = tr("Link to %1").arg(QString::fromUtf8(info.m_strLinkTarget));
        // A link's own size is not taken from the info: it always shows 0 bytes.
        size = FormatSize(0);
    } else if (info.m_nKind == CPathInfo::kindFolder) {
        kind = tr("Folder");
        // The %n form takes the file count as an int for plural choice, while %1 receives the
        // formatted byte total.
        size = tr("%1 in %n file(s)", nullptr, int(info.m_nFiles)).arg(FormatSize(info.m_nSize));
    } else {
        kind = tr("File");
        size = FormatSize(info.m_nSize);
    }

    auto* pForm = new QFormLayout;
    pForm->addRow(tr("Path:"), pPath);
    AddRow(pForm, tr("Type:"), kind, "kind");
    AddRow(pForm, tr("Size:"), size, "size");
    // The rows are added even after a failed read, so the labels keep their places with empty
    // values.
    AddRow(pForm, tr("Modified:"), bRead ? FormatTime(info.m_nModified) : QString(), "modified");
    AddRow(pForm, tr("Accessed:"), bRead ? FormatTime(info.m_nAccessed) : QString(), "accessed");
    AddRow(pForm, tr("Permissions:"), bRead ? FormatPermissions(info.m_nMode) : QString(), "permissions");
    AddRow(pForm, tr("Owner:"), bRead ? QString::fromUtf8(info.m_strOwner + ':' + info.m_strGroup) : QString(),
           "owner");

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pForm);
    pMain->addWidget(pButtons);
    setMinimumWidth(460);
}

void ShowShellProperties(QWidget* pOwner, const std::string& path)
{
    if (CUserIO::Get().ShowProperties(path))
        return;
    // No file manager answered: never leave the command without a window.
    auto* pDlg = new CPropertiesDlg(path, pOwner);
    // The dialog is modeless and frees itself when closed, so nothing here keeps a pointer to it.
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->show();
}
