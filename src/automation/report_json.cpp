#include "automation/report_json.h"

#include "automation/event_kind.h"
#include "platform/history_file.h"
#include "platform/streamed_file.h"
#include "platform/system_error.h"
#include "platform/trash_recorder.h"
#include "platform/volumes.h"

#include <QByteArray>
#include <cstdio>
#include <ctime>

namespace
{

// The length of the UTF-8 sequence at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there does not begin one.
size_t Utf8Length(std::string_view text, size_t i)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80)
        return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        lo = c == 0xe0 ? 0xa0 : 0x80;
        hi = c == 0xed ? 0x9f : 0xbf;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        lo = c == 0xf0 ? 0x90 : 0x80;
        hi = c == 0xf4 ? 0x8f : 0xbf;
    } else
        return 0;
    if (i + n > text.size() || b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xbf)
            return 0;
    return n;
}

void AppendNumber(std::string& out, std::string_view key, int64_t n)
{
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(n);
}

const char* FaultName(EventFaultKind nKind)
{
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
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string Json::String(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xef\xbf\xbd"; // U+FFFD
            ++i;
            continue;
        }
        const char c = text[i];
        if (n > 1) {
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
    return out;
}

std::string Json::PathMember(std::string_view key, std::string_view path)
{
    std::string out = "\"" + std::string(key) + "\":" + String(path);
    if (!IsUtf8(path))
        out += ",\"" + std::string(key) + "_base64\":\"" +
               QByteArray(path.data(), qsizetype(path.size())).toBase64().toStdString() + "\"";
    return out;
}

std::string Json::Time(int64_t nNs)
{
    const time_t t = time_t(nNs / 1000000000);
    struct tm local;
    if (!localtime_r(&t, &local))
        return "null";
    char sz[40];
    const size_t n = std::strftime(sz, sizeof sz, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s(sz, n);
    if (s.size() >= 5)
        s.insert(s.size() - 2, ":"); // +0100 -> +01:00
    return "\"" + s + "\"";
}

void CJsonEventReport::Begin(const CEventReport& r)
{
    std::string head = "{";
    AppendNumber(head, "format", kReportFormat);
    head += ",\"kind\":" + Json::String(r.m_pKind ? r.m_pKind->m_pszHistoryKind : "");
    head += std::string(",\"dry_run\":") + (r.m_params.m_bDryRun ? "true" : "false");
    head += std::string(",\"into_trash\":") + (r.m_params.m_bUseRecycleBin ? "true" : "false");
    if (r.m_params.m_nMode == modeAutoFolder) {
        head += "," + Json::PathMember("list", r.m_params.m_strSource);
    } else {
        head += ",\"roots\":[";
        bool bFirst = true;
        for (const std::string& strRoot : SplitDriveString(r.m_params.m_strDrives)) {
            head += (bFirst ? "{" : ",{") + Json::PathMember("path", strRoot) + "}";
            bFirst = false;
        }
        head += "]," + Json::PathMember("mask", r.m_params.m_strSource);
        head += std::string(",\"match_case\":") + (r.m_params.m_bNoMatchCase ? "false" : "true");
    }
    head += ",";
    AppendNumber(head, "keep_hours", r.m_params.m_nKeepHours);
    head += ",\"start\":" + Json::Time(r.m_nStartNs);
    head += ",\"files\":[";
    m_out.Write(head);
}

void CJsonEventReport::File(const CFileOutcome& file)
{
    m_entry.clear();
    m_entry += m_bFirst ? "\n{" : ",\n{";
    m_bFirst = false;
    m_entry += Json::PathMember("path", file.m_strPath);
    m_entry += ',';
    if (file.m_bStat) {
        AppendNumber(m_entry, "size", file.m_nSize);
        m_entry += ",\"modified\":" + Json::Time(file.m_nModifiedNs);
    } else {
        m_entry += "\"size\":null,\"modified\":null";
    }
    m_entry += ",\"result\":\"";
    m_entry += FileOutcomeName(file.m_nOutcome);
    m_entry += '"';
    if (file.m_nOutcome == fileNotRemoved) {
        m_entry += ",\"reason\":" + Json::String(SystemErrorCause(file.m_nError)) + ",";
        AppendNumber(m_entry, "errno", file.m_nError);
    }
    if (file.m_pTrashed) {
        m_entry += ',' + Json::PathMember("trash", file.m_pTrashed->m_strTrash);
        m_entry += ',' + Json::PathMember("trash_entry", file.m_pTrashed->m_strName);
    }
    m_entry += '}';
    m_out.Write(m_entry);
}

void CJsonEventReport::End(const CEventReport& r)
{
    std::string tail = "\n]";
    if (r.m_params.m_nMode == modeAutoFolder) {
        tail += ",\"folders\":[";
        bool bFirst = true;
        for (const CEventFolder& f : r.m_folders) {
            tail += bFirst ? "\n{" : ",\n{";
            bFirst = false;
            tail += Json::PathMember("path", f.m_strPath);
            tail += std::string(",\"listed\":") + (f.m_bListed ? "true" : "false");
            if (f.m_bListed)
                tail += ",\"result\":" + Json::String(f.m_strResult);
            else
                tail += ",\"result\":null,\"reason\":" + Json::String(SystemErrorCause(f.m_nError));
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
    AppendNumber(tail, "not_removed", r.m_nFoundFiles - r.m_nRemovedFiles);
    tail += ',';
    AppendNumber(tail, "missing_folders", r.m_nMissing);
    tail += ',';
    AppendNumber(tail, "unreadable_folders", r.m_nUnreadable);
    if (r.m_params.m_nMode == modeAutoFolder) {
        tail += ',';
        AppendNumber(tail, "folders", r.m_nFolders);
    }
    tail += "},\"faults\":[";
    bool bFirst = true;
    for (const CEventFault& fault : r.m_faults) {
        tail += bFirst ? "{" : ",{";
        bFirst = false;
        tail += "\"kind\":\"" + std::string(FaultName(fault.m_nKind)) + "\"";
        if (fault.m_nKind == faultListing)
            tail += "," + Json::PathMember("folder", fault.m_strFolder) +
                    ",\"reason\":" + Json::String(SystemErrorCause(fault.m_nError));
        else if (fault.m_nKind == faultListNotOwn)
            tail += ",\"reason\":" + Json::String(fault.m_strFolder);
        tail += '}';
    }
    tail += "],\"run_id\":" + (r.m_strHistoryId.empty() ? std::string("null") : Json::String(r.m_strHistoryId));
    tail += ',';
    AppendNumber(tail, "history_files", r.m_nHistoryFiles);
    tail += std::string(",\"cancelled\":") + (r.m_bCancelled ? "true" : "false");
    tail += std::string(",\"failed\":") + (r.m_bFailed ? "true" : "false");
    tail += ",\"end\":" + Json::Time(r.m_nEndNs) + "}\n";
    m_out.Write(tail);
}

std::string HistoryJson(const std::vector<CHistoryListing>& runs)
{
    std::string out = "{";
    AppendNumber(out, "format", kReportFormat);
    out += ",\"runs\":[";
    bool bFirst = true;
    for (const CHistoryListing& listing : runs) {
        const CHistoryRun& run = *listing.m_pRun;
        out += bFirst ? "\n{" : ",\n{";
        bFirst = false;
        out += "\"id\":" + Json::String(run.m_strId);
        out += ",\"time\":" + Json::String(run.m_strTime);
        out += ",\"kind\":" + Json::String(run.m_strKind);
        out += "," + Json::PathMember("source", run.m_strSource) + ",";
        AppendNumber(out, "files", int64_t(run.m_files.size()));
        out += ',';
        AppendNumber(out, "bytes", listing.m_nBytes);
        out += ',';
        AppendNumber(out, "in_trash", listing.m_nInTrash);
        out += ",\"file_list\":[";
        for (size_t i = 0; i < run.m_files.size(); ++i) {
            out += i ? ",{" : "{";
            out += Json::PathMember("path", run.m_files[i].m_strPath) + ",";
            AppendNumber(out, "size", run.m_files[i].m_nSize);
            out += std::string(",\"restored\":") +
                   (i < run.m_restored.size() && run.m_restored[i] ? "true" : "false") + "}";
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}
