#include "ui/help_contents.h"

#include "platform/program_folder.h"
#include "ui/user_io.h"
#include "ui/wait_cursor.h"

#include <QApplication>
#include <filesystem>
#include <system_error>

std::string HelpFolder(const std::string& strProgramFolder)
{
    const std::string candidates[] = {
        strProgramFolder + "../share/kelvane/help",
        strProgramFolder + "help",
#ifdef KV_SOURCE_HELP_DIR
        KV_SOURCE_HELP_DIR,
#endif
    };
    for (const std::string& dir : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(dir + "/contents.htm", ec))
            return std::filesystem::path(dir).lexically_normal().string();
    }
    return {};
}

void OnHelpContents()
{
    // The program's folder may hold any bytes: the path goes to the desktop as they are.
    const std::string strProgramFolder = GetProgramFolder();
    const std::string folder = HelpFolder(strProgramFolder);
    // The box names the page looked for: where an installed program keeps it when none
    // was found.
    const std::string page = (folder.empty() ? std::filesystem::path(strProgramFolder + "../share/kelvane/help")
                                                   .lexically_normal()
                                                   .string()
                                             : folder) +
                             "/contents.htm";
    bool bOk = false;
    {
        const CWaitCursor wait;
        bOk = !folder.empty() && CUserIO::Get().OpenPath(page);
    }
    if (bOk)
        return;
    // A page that is there and no browser to show it is told apart from a missing page.
    const QString text = folder.empty() ? QObject::tr("Can't open the help file.\nFile %1 is not exist, or HTML help "
                                                      "system not installed.")
                                        : QObject::tr("Can't open the help file.\nNo program could open %1: install a "
                                                      "web browser or choose a default one.");
    CUserIO::Get().MessageBox(text.arg(QString::fromUtf8(page)), QObject::tr("Help Error"), CUserIO::iconWarning);
}
