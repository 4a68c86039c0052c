#include "ui/search/file_popup.h"

#include "ui/open_failure_text.h"
#include "ui/properties_dlg.h"
#include "ui/user_io.h"

#include <QCoreApplication>
#include <QMenu>

namespace
{
QString Tr(const char* psz)
{
    return QCoreApplication::translate("CFileCleanDlg", psz);
}
} // namespace

void ExecFilePopup(QWidget* pParent, const std::string& strPath, const QString& name, const QPoint& globalPos)
{
    CUserIO& io = CUserIO::Get();
    QMenu menu(pParent);
    menu.addAction(Tr("Open ") + name, pParent, [&io, strPath, name] {
        // The desktop's opener offers the choice of an application itself where none is set.
        if (!io.OpenPath(strPath))
            io.MessageBox(OpenFailureText(strPath), Tr("Can't open ") + name, CUserIO::iconWarning);
    });
    // The file manager is shown the folder that holds the file.
    const size_t nSlash = strPath.rfind('/');
    const std::string strFolder = nSlash == 0 || nSlash == std::string::npos ? "/" : strPath.substr(0, nSlash);
    menu.addAction(Tr("Browse folder of ") + name, pParent, [&io, strFolder] {
        if (!io.ShowFolder(strFolder))
            io.MessageBox(Tr("No file manager could show the folder.\n"), Tr("Browse folder"), CUserIO::iconWarning);
    });
    menu.addAction(Tr("Properties of ") + name, pParent,
                   [pParent, strPath] { ShowShellProperties(pParent, strPath); });
    menu.addAction(Tr("Cancel"));
    menu.exec(globalPos);
}
