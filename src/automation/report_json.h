#pragma once

#include "automation/event_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CStreamedFile;
struct CHistoryRun;

// The JSON of the machine-readable reports (--report). Paths are bytes on Linux: a path
// that is valid UTF-8 is written as a JSON string; one that is not is written as a string
// with U+FFFD for each byte that is not UTF-8 (for people) and, beside it under the same
// key with "_base64" added, its exact bytes in base64 (RFC 4648), so every name comes back
// exactly.
namespace Json
{
// Each appends to out. The text as a JSON string (quoted and escaped); bytes that are not
// UTF-8 become U+FFFD.
void AppendString(std::string& out, std::string_view text);
// "key":"path", and "key_base64":"..." when the path is not valid UTF-8.
void AppendPathMember(std::string& out, std::string_view key, std::string_view path);
// A wall-clock time (nanoseconds since the epoch) in ISO 8601 with the local offset,
// "2026-12-13T19:04:05+01:00".
void AppendTime(std::string& out, int64_t nNs);
bool IsUtf8(std::string_view text);
} // namespace Json

inline constexpr int kReportFormat = 1;

// Writes an event's report as JSON while it runs: the head at Begin, one entry per file as
// the event meets it, the folders, totals and faults at End. Nothing but the bytes not yet
// written is held, so a run over a million files costs no memory.
class CJsonEventReport : public CEventReportSink
{
public:
    explicit CJsonEventReport(CStreamedFile& out) : m_out(out) {}
    void Begin(const CEventReport& report) override;
    void File(const CFileOutcome& file) override;
    void End(const CEventReport& report) override;

private:
    CStreamedFile& m_out;
    std::string m_entry;
    bool m_bFirst = true;
};

// One run of the clean history as --history lists it.
struct CHistoryListing
{
    const CHistoryRun* m_pRun = nullptr;
    int64_t m_nBytes = 0;   // of its files
    int64_t m_nInTrash = 0; // its files still in the trash
};
// The clean history as JSON: {"format":1,"runs":[...]} newest first.
std::string HistoryJson(const std::vector<CHistoryListing>& runs);
