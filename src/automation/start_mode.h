#pragma once

#include <cstdint>
#include <string>

// How the program works for its whole run. The negative codes are parse results only.
enum StartMode : int32_t {
    modeUnknownParam = -2,
    modeWrongSet = -1,
    modeFull = 0,
    modeShort = 1,
    modeAutoFolder = 2,
    modeAutoFile = 3,
    modeNoEvent = 4,
};

// What one unattended event does: copies of the settings it was started with.
struct CEventParams
{
    int32_t m_nMode = modeNoEvent; // modeAutoFolder or modeAutoFile run something
    std::string m_strSource;       // folder event: the list file's path; file event: the mask
    std::string m_strDrives;       // file event: the Drive string
    bool m_bUseRecycleBin = true;
    bool m_bNoMatchCase = true;
    int m_nKeepHours = 0; // the age guard: files changed in the last N hours stay (0: off)
    std::string m_strKeepHoursFault; // why the guard's setting is not valid: the event refuses to run
    // Selects as a real run does and takes nothing: no deletion, no move, no write-back of
    // the list, no history record; the report tells what a real run would take.
    bool m_bDryRun = false;
};
