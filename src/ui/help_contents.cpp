#include "ui/help_contents.h"

#include "platform/user_io.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

QString HelpFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        appDir + QStringLiteral("/../share/kelvane/help"),
        appDir + QStringLiteral("/help"),
#ifdef KV_SOURCE_HELP_DIR
        QStringLiteral(KV_SOURCE_HELP_DIR),
#endif
    };
    for (const QString& dir : candidates) {
        if (QFileInfo::exists(dir + QStringLiteral("/contents.htm")))
            return QDir::cleanPath(dir);
    }
    return {};
}

void OnHelpContents()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = HelpFolder();
    const bool bOk = !folder.isEmpty() && CUserIO::Get().OpenPath(folder + QStringLiteral("/contents.htm"));
    QApplication::restoreOverrideCursor();
    if (!bOk) {
        CUserIO::Get().MessageBox(
            QObject::tr("Can't open the help file.\nFile kv.chm is not exist, or HTML help system not installed."),
            QObject::tr("Help Error"), CUserIO::iconWarning);
    }
}
