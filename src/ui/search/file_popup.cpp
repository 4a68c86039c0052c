#include "ui/search/file_popup.h"

#include "platform/user_io.h"
#include "ui/properties_dlg.h"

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
            io.MessageBox(Tr("The file name association is incomplete or invalid."), Tr("Can't open ") + name,
                          CUserIO::iconWarning);
    });
    menu.addAction(Tr("Browse folder of ") + name, pParent, [&io, strPath] { io.ShowFolder(strPath); });
    menu.addAction(Tr("Properties of ") + name, pParent,
                   [pParent, strPath] { ShowShellProperties(pParent, strPath); });
    menu.addAction(Tr("Cancel"));
    menu.exec(globalPos);
}
