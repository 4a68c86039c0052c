#pragma once

#include <QString>
#include <memory>
#include <string>

class CFileCommands;
struct CEventParams;
class QApplication;

// The program object: start-up (the command line, its error boxes, the start mode).
class CKVApp
{
public:
    CKVApp();
    ~CKVApp();
    CKVApp(const CKVApp&) = delete;
    CKVApp& operator=(const CKVApp&) = delete;

    // Runs the program; the exit status (0 after a normal end, non-zero when the command
    // line was refused or a start was impossible).
    int Run(int argc, char** argv);

    // The list of a full-mode start: the named one, else the most recent one. False when
    // the named list cannot be opened or read: the program then ends.
    static bool OpenStartList(CFileCommands& files, const QString& named);

private:
    // The start mode the command line names; its exit status.
    int RunMode(char** argv);
    // The one application object of a start with windows or an icon, set up for the desktop;
    // made at the first call. It outlives every window, which are gone before it ends.
    QApplication& Application(char** argv);
    // The unattended modes: in the notification area, or without one, headless.
    int RunUnattended(char** argv, const CEventParams& params);
    // The event frame, with its icon or (an event without wait) without it.
    int RunInTray(QApplication& app, const CEventParams& params, bool bIcon);
    // Without an icon; with pReport, the JSON report also goes there ("-": standard output,
    // which then carries no log block).
    static int RunHeadless(const CEventParams& params, const std::string* pReport = nullptr);
    // --dry-run and --report: the event runs at once and the program ends, with or without a
    // display, never touching the windowing system.
    static int RunReported(const CEventParams& params, const std::string* pReport);
    int RunFullMode(char** argv, const QString& fileName);
    // "-short": the File Clean dialog alone; its "Continue with KV full mode" goes on into
    // the full mode, with the list the command line named.
    int RunShortMode(char** argv, const QString& fileName);
    // False, with a line on standard error naming the window, where no window could be seen.
    static bool CanShowWindows(const char* pszWindow);

    bool m_bWait = false; // an unattended start waits for "Start event"
    int m_argc = 0;       // the application object keeps a reference to it
    std::unique_ptr<QApplication> m_pApp;
};
