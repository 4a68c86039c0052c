/*
 * PreviewExportText writes chosen preview files either as CSV rows or as bare path lines, using
 * LocalTime for the modified column and AppendQuoted for paths. FitPathLines tells whether a list
 * of bare paths would read back unchanged.
 */
#include "engine/preview_list.h"

#include <algorithm>
#include <ctime>

namespace
{
std::string LocalTime(int64_t nNs)
{
    const time_t t = time_t(nNs / 1000000000);
    struct tm local;
    // Stays empty when localtime_r fails, giving an empty field.
    char sz[32] = "";
    if (::localtime_r(&t, &local))
        ::strftime(sz, sizeof sz, "%Y-%m-%d %H:%M:%S", &local);
    return sz;
}

// RFC 4180: in quotes, a quote doubled.
void AppendQuoted(std::string& strOut, const std::string& strText)
{
    strOut += '"';
    for (const char c : strText) {
        // For example, a"b becomes "a""b".
        if (c == '"')
            strOut += '"';
        strOut += c;
    }
    strOut += '"';
}
} // namespace

std::string PreviewExportText(const CPreviewList& list, const std::vector<uint32_t>& files, ExportFormat nFormat)
{
    std::string strOut;
    if (nFormat == exportCsv)
        strOut = "path,size,modified,checked\n";
    for (const uint32_t n : files) {
        const CPreviewFile& file = list.m_files[n];
        if (nFormat == exportPaths) {
            strOut += list.Path(file);
            strOut += '\n';
            continue;
        }
        AppendQuoted(strOut, list.Path(file));
        strOut += ',';
        strOut += std::to_string(file.m_stat.m_nSize);
        strOut += ',';
        // A file without status leaves the modified field empty.
        if (file.m_bReachable)
            strOut += LocalTime(file.m_stat.m_nModifiedNs);
        strOut += file.m_bChecked ? ",yes\n" : ",no\n";
    }
    return strOut;
}

bool FitPathLines(const CPreviewList& list, const std::vector<uint32_t>& files)
{
    // A folder's name may hold one as well: the whole path is looked at.
    return std::none_of(files.begin(), files.end(), [&list](uint32_t n) {
        // Either break character would split one path into two lines.
        return list.Path(list.m_files[n]).find_first_of("\n\r") != std::string::npos;
    });
}
