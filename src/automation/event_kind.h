#pragma once

#include "automation/start_mode.h"

#include <span>
#include <string>
#include <string_view>

class CEventRunner;
struct CCheckFault;
struct CEventSettings;

// Why the settings of an event cannot run: a text of the program's own (translated in
// m_pszContext where a window or box shows it) followed by m_strTail as it stands (a usage
// line, a file name). No text: they can run.
struct CSettingsFault
{
    const char* m_pszContext = nullptr;
    std::string m_strText;
    std::string m_strTail;
    bool IsFault() const { return !m_strText.empty(); }
};

// One kind of unattended event: everything the program knows of it in one entry, so a new
// kind is one entry here, its body in CEventRunner and its own dialog controls. Start-up
// finds the kind by its switch word, the runner by its mode, the clean history by its kind.
struct CEventKind
{
    StartMode m_nMode;
    const char* m_pszSwitch;      // the command line's switch after "-" ("auto=folder")
    const char* m_pszHistoryKind; // the clean history's name of its runs
    const char* m_pszName;        // what windows call it, translated in context "QObject"
    const char* m_pszUsage;       // the usage line of its command-line refusals
    // The check of the settings before a start, in the order of its refusals.
    CSettingsFault (*m_pfnCheck)(const CEventParams& params);
    // The stricter check of the dialogs that set an event up (Create shortcut, the tray's
    // properties): the list must open, each folder exist. It completes the fields in place.
    bool (*m_pfnCheckFields)(CEventSettings& settings, CCheckFault& fault);
    // The log's "Source:" text.
    std::string (*m_pfnSource)(const CEventParams& params);
    // The body, on the runner's worker thread.
    void (CEventRunner::*m_pfnRun)();
};

// Every kind, in the order of their modes.
std::span<const CEventKind> EventKinds();
// The kind of a mode, or nullptr for a mode that runs nothing.
const CEventKind* FindEventKind(int32_t nMode);
// The kind whose switch word this is (compared without regard to ASCII case), or nullptr.
const CEventKind* FindEventKindBySwitch(std::string_view word);
// The kind the clean history names so, or nullptr.
const CEventKind* FindEventKindByHistory(std::string_view strKind);
