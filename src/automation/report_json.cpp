/*
 * Builds the JSON of the machine-readable reports by appending to strings. Small helpers write one
 * "key":value member each. Json::AppendString escapes text, AppendPathMember adds a base64 copy of
 * any path that is not UTF-8, and AppendTime writes a local ISO 8601 time. CJsonEventReport
 * streams one JSON object in three pieces to its CStreamedFile, so the calls must come in order:
 * Begin once, File for each file, then End once. Begin opens the object and its "files" array,
 * File adds an entry to that array, and End closes it and writes the rest. HistoryJson instead
 * builds its whole document in memory and returns it.
 */
#include "automation/report_json.h"

#include "automation/event_kind.h"
#include "platform/history_file.h"
#include "platform/streamed_file.h"
#include "platform/system_error.h"
#include "platform/trash_recorder.h"
#include "platform/volumes.h"

#include <QByteArray>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>

namespace
{

// The length of the UTF-8 sequence at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there does not begin one.
size_t Utf8Length(std::string_view text, size_t i)
{
    // Bytes are read as unsigned, so that comparing a byte with 0x80 and above works even where
    // char is signed.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    size_t n = 0;
    // lo and hi bound the second byte. They default to the continuation range, and are narrowed
    // for the lead bytes 0xe0, 0xed, 0xf0 and 0xf4.
    unsigned char lo = 0x80, hi = 0xbf;
    // 0xc0 and 0xc1 are left out because they could only give overlong two-byte forms of ASCII.
    // Lead bytes from 0xf5 up fall to the final else.
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        // After 0xe0, a second byte below 0xa0 would encode a value under U+0800, which two bytes
        // already hold. After 0xed, one above 0x9f would encode a surrogate (U+D800 and up).
        lo = c == 0xe0 ? 0xa0 : 0x80;
        hi = c == 0xed ? 0x9f : 0xbf;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        // After 0xf0, a second byte below 0x90 would be overlong. After 0xf4, one above 0x8f would
        // pass U+10FFFF.
        lo = c == 0xf0 ? 0x90 : 0x80;
        hi = c == 0xf4 ? 0x8f : 0xbf;
    } else
        return 0;
    // The length is checked before any byte past i is read, so the loop below stays inside the
    // text. A sequence cut off at the end of the text gives 0.
    if (i + n > text.size() || b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xbf)
            return 0;
    return n;
}

// "key":
void Key(std::string& out, std::string_view key)
{
    out += '"';
    out += key;
    out += "\":";
}

void AppendNumber(std::string& out, std::string_view key, int64_t n)
{
    Key(out, key);
    char sz[24];
    // An int64_t takes at most 20 characters with its sign, so the 24-byte buffer always holds the
    // number, and to_chars cannot fail here.
    out.append(sz, std::to_chars(sz, sz + sizeof sz, n).ptr);
}

void AppendBool(std::string& out, std::string_view key, bool b)
{
    Key(out, key);
    out += b ? "true" : "false";
}

void AppendText(std::string& out, std::string_view key, std::string_view text)
{
    Key(out, key);
    Json::AppendString(out, text);
}

// Whether every byte is printable ASCII that a JSON string holds as it is (most paths).
bool IsPlain(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\\')
            return false;
    return true;
}

// n (0 <= n < 10^nWidth) with leading zeros.
void AppendDigits(std::string& out, int n, int nWidth)
{
    // Digits are filled from the right, and the buffer holds at most four, so nWidth must be 4 or
    // less. Higher digits are dropped: 12345 at width 4 gives "2345".
    char sz[4];
    for (int i = nWidth - 1; i >= 0; --i, n /= 10)
        sz[i] = char('0' + n % 10);
    out.append(sz, size_t(nWidth));
}

const char* FaultName(EventFaultKind nKind)
{
    // faultListing, and any value with no case, falls through to "folder-not-listed".
    switch (nKind) {
    case faultListNotOpened:
        return "list-not-opened";
    case faultListNotRead:
        return "list-not-read";
    case faultListNotWritten:
        return "list-not-written";
    case faultListNotOwn:
        return "list-not-own";
    case faultListing:
        break;
    }
    return "folder-not-listed";
}

} // namespace

bool Json::IsUtf8(std::string_view text)
{
    // The text is walked one sequence at a time, and one bad byte makes it false. Empty text is
    // true.
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

void Json::AppendString(std::string& out, std::string_view text)
{
    out += '"';
    if (IsPlain(text)) {
        out += text;
        out += '"';
        return;
    }
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        // Each invalid byte becomes its own U+FFFD and the scan goes on at the next byte. A lone
        // 0xff followed by 'a' gives U+FFFD and then 'a'.
        if (n == 0) {
            out += "\xef\xbf\xbd"; // U+FFFD
            ++i;
            continue;
        }
        const char c = text[i];
        if (n > 1) {
            // Valid multibyte sequences are copied as they are, since a JSON string may hold raw
            // UTF-8.
            out.append(text.substr(i, n));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\u%04x", unsigned(c));
            out += sz;
        } else {
            out += c;
        }
        i += n;
    }
    out += '"';
}

void Json::AppendPathMember(std::string& out, std::string_view key, std::string_view path)
{
    AppendText(out, key, path);
    // The extra member is added only for bytes that are not UTF-8; the IsPlain test is just the
    // quick path for common names. A name holding byte 0xff gets "path" with U+FFFD in it, and
    // "path_base64" with its exact bytes.
    if (IsPlain(path) || IsUtf8(path))
        return;
    out += ",\"";
    out += key;
    out += "_base64\":\"";
    out += QByteArray::fromRawData(path.data(), qsizetype(path.size())).toBase64().toStdString();
    out += '"';
}

void Json::AppendTime(std::string& out, int64_t nNs)
{
    // The files of one folder often share their second: the last one is kept as written.
    thread_local int64_t nLastSeconds = INT64_MIN;
    // The cache is per thread, so threads writing reports at the same time do not share it.
    // INT64_MIN stands for "no second formatted yet".
    thread_local std::string strLast;
    // Integer division truncates: 1700000000500000000 ns gives second 1700000000.
    const int64_t nSeconds = nNs / 1000000000;
    if (nSeconds != nLastSeconds) {
        const time_t t = time_t(nSeconds);
        struct tm local;
        strLast.clear();
        // If localtime_r fails, or the year falls outside 0 to 9999 (which four digits cannot
        // hold), JSON null is written.
        if (!localtime_r(&t, &local) || local.tm_year + 1900 < 0 || local.tm_year + 1900 > 9999) {
            strLast = "null";
        } else {
            strLast += '"';
            AppendDigits(strLast, local.tm_year + 1900, 4);
            strLast += '-';
            AppendDigits(strLast, local.tm_mon + 1, 2);
            strLast += '-';
            AppendDigits(strLast, local.tm_mday, 2);
            strLast += 'T';
            AppendDigits(strLast, local.tm_hour, 2);
            strLast += ':';
            AppendDigits(strLast, local.tm_min, 2);
            strLast += ':';
            AppendDigits(strLast, local.tm_sec, 2);
            // tm_gmtoff is the offset east of UTC in seconds. 3600 gives "+01:00", and -19800
            // gives "-05:30" (19800/3600 = 5, and 19800/60 % 60 = 30).
            const long nOffset = local.tm_gmtoff;
            const long nAbs = nOffset < 0 ? -nOffset : nOffset;
            strLast += nOffset < 0 ? '-' : '+';
            AppendDigits(strLast, int(nAbs / 3600), 2);
            strLast += ':';
            AppendDigits(strLast, int(nAbs / 60 % 60), 2);
            strLast += '"';
        }
        // A "null" result is cached as well, so a failing second is not looked up again.
        nLastSeconds = nSeconds;
    }
    out += strLast;
}

void CJsonEventReport::Begin(const CEventReport& r)
{
    std::string head = "{";
    AppendNumber(head, "format", kReportFormat);
    head += ',';
    // An event with no kind gets an empty "kind" string.
    AppendText(head, "kind", r.m_pKind ? r.m_pKind->m_pszHistoryKind : "");
    head += ',';
    AppendBool(head, "dry_run", r.m_params.m_bDryRun);
    head += ',';
    AppendBool(head, "into_trash", r.m_params.m_bUseRecycleBin);
    head += ',';
    // A folder event names its list file. A file event names each root from the drive string, then
    // the mask, then match_case, which is the inverse of m_bNoMatchCase.
    if (r.m_params.m_nMode == modeAutoFolder) {
        Json::AppendPathMember(head, "list", r.m_params.m_strSource);
    } else {
        head += "\"roots\":[";
        bool bFirst = true;
        for (const std::string& strRoot : SplitDriveString(r.m_params.m_strDrives)) {
            head += bFirst ? "{" : ",{";
            Json::AppendPathMember(head, "path", strRoot);
            head += '}';
            bFirst = false;
        }
        head += "],";
        Json::AppendPathMember(head, "mask", r.m_params.m_strSource);
        head += ',';
        AppendBool(head, "match_case", !r.m_params.m_bNoMatchCase);
    }
    head += ',';
    AppendNumber(head, "keep_hours", r.m_params.m_nKeepHours);
    head += ',';
    Key(head, "start");
    Json::AppendTime(head, r.m_nStartNs);
    head += ",\"files\":[";
    m_out.Write(head);
}

// m_entry is cleared and reused rather than made anew, so it keeps its capacity from one file to
// the next. m_bFirst leaves the comma off the first entry, and every entry starts on its own line.
void CJsonEventReport::File(const CFileOutcome& file)
{
    m_entry.clear();
    m_entry += m_bFirst ? "\n{" : ",\n{";
    m_bFirst = false;
    Json::AppendPathMember(m_entry, "path", file.m_strPath);
    m_entry += ',';
    // A file that could not be stat'ed gets null for both size and modified.
    if (file.m_bStat) {
        AppendNumber(m_entry, "size", file.m_nSize);
        m_entry += ',';
        Key(m_entry, "modified");
        Json::AppendTime(m_entry, file.m_nModifiedNs);
    } else {
        m_entry += "\"size\":null,\"modified\":null";
    }
    m_entry += ",\"result\":\"";
    m_entry += FileOutcomeName(file.m_nOutcome);
    m_entry += '"';
    // A reason and an errno are added only for files that were not removed.
    if (file.m_nOutcome == fileNotRemoved) {
        m_entry += ',';
        AppendText(m_entry, "reason", SystemErrorCause(file.m_nError));
        m_entry += ',';
        AppendNumber(m_entry, "errno", file.m_nError);
    }
    // The trash folder and the name of the entry there are written only when the file was moved
    // into the trash.
    if (file.m_pTrashed) {
        m_entry += ',';
        Json::AppendPathMember(m_entry, "trash", file.m_pTrashed->m_strTrash);
        m_entry += ',';
        Json::AppendPathMember(m_entry, "trash_entry", file.m_pTrashed->m_strName);
    }
    m_entry += '}';
    m_out.Write(m_entry);
}

// The "files" array that Begin opened is closed first. The "folders" array follows only for folder
// events.
void CJsonEventReport::End(const CEventReport& r)
{
    std::string tail = "\n]";
    if (r.m_params.m_nMode == modeAutoFolder) {
        tail += ",\"folders\":[";
        bool bFirst = true;
        for (const CEventFolder& f : r.m_folders) {
            tail += bFirst ? "\n{" : ",\n{";
            bFirst = false;
            Json::AppendPathMember(tail, "path", f.m_strPath);
            tail += ',';
            AppendBool(tail, "listed", f.m_bListed);
            tail += ',';
            // A folder that could not be listed has a null result and a reason taken from its
            // error.
            if (f.m_bListed) {
                AppendText(tail, "result", f.m_strResult);
            } else {
                tail += "\"result\":null,";
                AppendText(tail, "reason", SystemErrorCause(f.m_nError));
            }
            tail += ',';
            AppendNumber(tail, "files", f.m_nFiles);
            tail += ',';
            AppendNumber(tail, "bytes", f.m_nBytes);
            tail += ',';
            AppendNumber(tail, "removed_files", f.m_nRemovedFiles);
            tail += ',';
            AppendNumber(tail, "removed_bytes", f.m_nRemovedBytes);
            tail += ',';
            AppendNumber(tail, "kept", f.m_nKeptFiles);
            tail += '}';
        }
        tail += "\n]";
    }
    tail += ",\"totals\":{";
    AppendNumber(tail, "files", r.m_nFoundFiles);
    tail += ',';
    AppendNumber(tail, "bytes", r.m_nFoundBytes);
    tail += ',';
    AppendNumber(tail, "removed_files", r.m_nRemovedFiles);
    tail += ',';
    AppendNumber(tail, "removed_bytes", r.m_nRemovedBytes);
    tail += ',';
    AppendNumber(tail, "kept", r.m_nKeptFiles);
    tail += ',';
    // Derived, not stored: 10 files found with 7 removed gives "not_removed":3.
    AppendNumber(tail, "not_removed", r.m_nFoundFiles - r.m_nRemovedFiles);
    tail += ',';
    AppendNumber(tail, "missing_folders", r.m_nMissing);
    tail += ',';
    AppendNumber(tail, "unreadable_folders", r.m_nUnreadable);
    if (r.m_params.m_nMode == modeAutoFolder) {
        tail += ',';
        AppendNumber(tail, "folders", r.m_nFolders);
    }
    // A listing fault carries its folder and a system error cause. A list-not-own fault carries,
    // as its reason, the text held in m_strFolder.
    tail += "},\"faults\":[";
    bool bFirst = true;
    for (const CEventFault& fault : r.m_faults) {
        tail += bFirst ? "{" : ",{";
        bFirst = false;
        AppendText(tail, "kind", FaultName(fault.m_nKind));
        if (fault.m_nKind == faultListing) {
            tail += ',';
            Json::AppendPathMember(tail, "folder", fault.m_strFolder);
            tail += ',';
            AppendText(tail, "reason", SystemErrorCause(fault.m_nError));
        } else if (fault.m_nKind == faultListNotOwn) {
            tail += ',';
            AppendText(tail, "reason", fault.m_strFolder);
        }
        tail += '}';
    }
    tail += "],";
    // When no history run id is stored, run_id is null.
    if (r.m_strHistoryId.empty())
        tail += "\"run_id\":null";
    else
        AppendText(tail, "run_id", r.m_strHistoryId);
    tail += ',';
    AppendNumber(tail, "history_files", r.m_nHistoryFiles);
    tail += ',';
    AppendBool(tail, "cancelled", r.m_bCancelled);
    tail += ',';
    AppendBool(tail, "failed", r.m_bFailed);
    tail += ',';
    Key(tail, "end");
    Json::AppendTime(tail, r.m_nEndNs);
    tail += "}\n";
    m_out.Write(tail);
}

// Runs are written in the order the vector gives them.
std::string HistoryJson(const std::vector<CHistoryListing>& runs)
{
    std::string out = "{";
    AppendNumber(out, "format", kReportFormat);
    out += ",\"runs\":[";
    bool bFirst = true;
    for (const CHistoryListing& listing : runs) {
        // Each listing must point at a run, since m_pRun is dereferenced without a check.
        const CHistoryRun& run = *listing.m_pRun;
        out += bFirst ? "\n{" : ",\n{";
        bFirst = false;
        AppendText(out, "id", run.m_strId);
        out += ',';
        AppendText(out, "time", run.m_strTime);
        out += ',';
        AppendText(out, "kind", run.m_strKind);
        out += ',';
        Json::AppendPathMember(out, "source", run.m_strSource);
        out += ',';
        AppendNumber(out, "files", int64_t(run.m_files.size()));
        out += ',';
        AppendNumber(out, "bytes", listing.m_nBytes);
        out += ',';
        AppendNumber(out, "in_trash", listing.m_nInTrash);
        out += ",\"file_list\":[";
        for (size_t i = 0; i < run.m_files.size(); ++i) {
            out += i ? ",{" : "{";
            Json::AppendPathMember(out, "path", run.m_files[i].m_strPath);
            out += ',';
            AppendNumber(out, "size", run.m_files[i].m_nSize);
            out += ',';
            // m_restored may be shorter than m_files, and an index past its end counts as not
            // restored.
            AppendBool(out, "restored", i < run.m_restored.size() && run.m_restored[i]);
            out += '}';
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}
