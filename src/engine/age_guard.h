#pragma once

#include "platform/c_format.h"

#include <cstdint>
#include <string>

struct CFileStat;

// "Keep files changed in the last N hours": the one rule that keeps fresh files out of
// every deletion and everything counted for one (analyze, the preview, the clean, File
// Clean and the unattended events). A file changed within the period is treated as not
// matching. "Changed" is the later of the modification and the status-change time, so a
// file unpacked today with an old date counts as new; a time after "now" (the clock was
// set back) is inside the period too. N = 0 turns the guard off.
// The setting "Keep files changed in the last N hours", in the program's settings file: a
// whole number from 0 to kMaxKeepHours. A missing file or key means 0; anything else (a
// value such as -5, 50.5, 50h or 99999, a damaged file, a folder in its place) is not
// taken as any number: m_strFault then says why, in English for the log, and the guard is
// not set. An unattended event refuses to run then; the windows say so.
struct CKeepHoursSetting
{
    int m_nHours = 0;
    std::string m_strFault; // empty when the setting holds a valid number or is missing

    bool IsValid() const { return m_strFault.empty(); }
};
CKeepHoursSetting KeepHoursSetting();

class CAgeGuard
{
public:
    // Off.
    CAgeGuard() = default;
    // N hours back from nNowNs (nanoseconds since the epoch).
    CAgeGuard(int nHours, int64_t nNowNs);
    // N hours back from now; the program's setting from now.
    static CAgeGuard StartingNow(int nHours);

    bool IsOn() const { return m_nHours > 0; }
    int Hours() const { return m_nHours; }
    // True when the file is kept.
    bool Keeps(const CFileStat& stat) const;
    // A file whose times cannot be read is kept while the guard is on: its age is unknown.
    bool KeepsUnknown() const { return IsOn(); }

private:
    int m_nHours = 0;
    int64_t m_nSinceNs = 0; // changed after this: kept
};

constexpr int kMaxKeepHours = 8760; // a year
void SetKeepHoursSetting(int nHours);

// The note of a run that kept files: "%d file(s) changed in the last %d hour(s) were kept."
// In the user's language with a translator.
std::string KeptFilesNote(int64_t nKept, int nHours, CTextTranslator pfnTranslate = nullptr);
