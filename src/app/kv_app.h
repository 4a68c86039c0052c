#pragma once

#include "automation/start_mode.h"

#include <QString>
#include <atomic>
#include <cstdint>

class CKVDoc;
struct CEventParams;
class QApplication;

// The program object: start-up (the command line, its error boxes, the start mode) and
// the settings of unattended runs for the program's whole life.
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

    static CKVApp* Get() { return s_pApp; }
    int32_t GetStartMode() const { return m_nStartMode; }
    void SetStartMode(int32_t nMode) { m_nStartMode = nMode; }
    bool GetWait() const { return m_bWait; }
    void SetWait(bool b) { m_bWait = b; }
    bool GetUseRecycleBin() const { return m_bUseRecycleBin; }
    void SetUseRecycleBin(bool b) { m_bUseRecycleBin = b; }
    bool GetNoMatchCase() const { return m_bNoMatchCase; }
    void SetNoMatchCase(bool b) { m_bNoMatchCase = b; }

    // The list of a full-mode start: the named one, else the most recent one. False when
    // the named list cannot be opened or read: the program then ends.
    static bool OpenStartList(CKVDoc& doc, const QString& named);

private:
    // The unattended modes: in the notification area, or without one, headless.
    int RunUnattended(int& argc, char** argv, const CEventParams& params);
    int RunInTray(QApplication& app, const CEventParams& params);
    static int RunHeadless(const CEventParams& params);
    int RunFullMode(int& argc, char** argv, const QString& fileName);
    // "-short": the File Clean dialog alone; its "Continue with KV full mode" goes on into
    // the full mode.
    int RunShortMode(int& argc, char** argv);
    // False, with a line on standard error, where no window could be seen.
    static bool CanShowWindows();
    // Writes the per-user launcher, file type and icon that open .kvl files with this
    // program, where they are missing; an installed program has them from its package.
    static void RegisterFileType();

    static CKVApp* s_pApp;
    // Written whole on the interface thread, read by an event's worker.
    std::atomic<int32_t> m_nStartMode = modeFull;
    std::atomic<int32_t> m_bWait = 0;
    std::atomic<int32_t> m_bUseRecycleBin = 1;
    std::atomic<int32_t> m_bNoMatchCase = 1;
};
