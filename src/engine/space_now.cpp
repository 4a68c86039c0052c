/*
 * Tallies the analyzed files by type and turns the folder and type tallies into chart bars, each
 * list ranked by bytes and cut to its top entries, with the rest summed into one others bar.
 */
#include "engine/space_now.h"

#include <algorithm>

std::string FileTypeOf(std::string_view name)
{
    const size_t nDot = name.rfind('.');
    if (nDot == std::string_view::npos || nDot == 0 || nDot + 1 == name.size())
        return {};
    std::string strType(name.substr(nDot + 1));
    // Only ASCII letters are lowered, so "A.TXT" and "a.txt" share the type "txt" while other
    // bytes pass unchanged.
    for (char& c : strType)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return strType;
}

void CSpaceNow::AddType(std::string_view name, int64_t nBytes)
{
    CSpaceAmount& amount = m_types[FileTypeOf(name)];
    ++amount.m_nFiles;
    amount.m_nBytes += nBytes;
}

std::vector<CSpaceBar> TopBars(std::vector<CSpaceBar> bars, size_t nTop)
{
    std::stable_sort(bars.begin(), bars.end(), [](const CSpaceBar& a, const CSpaceBar& b) {
        return a.m_nBytes != b.m_nBytes ? a.m_nBytes > b.m_nBytes : a.m_strName < b.m_strName;
    });
    if (bars.size() <= nTop)
        return bars;
    CSpaceBar others;
    others.m_bOthers = true;
    for (size_t i = nTop; i < bars.size(); ++i) {
        others.m_nFiles += bars[i].m_nFiles;
        others.m_nBytes += bars[i].m_nBytes;
    }
    // With 10 bars and nTop 8, the ninth and tenth after sorting are summed into a nameless others
    // bar with row -1, giving 9 bars.
    bars.resize(nTop);
    bars.push_back(others);
    return bars;
}

std::vector<CSpaceBar> NowFolderBars(const CSpaceNow& now)
{
    std::vector<CSpaceBar> bars;
    bars.reserve(now.m_folders.size());
    for (const CSpaceNowFolder& f : now.m_folders)
        bars.push_back({f.m_strPath, f.m_nRow, false, f.m_nFiles, f.m_nBytes});
    return TopBars(std::move(bars), kSpaceNowFolders);
}

std::vector<CSpaceBar> NowTypeBars(const CSpaceNow& now)
{
    std::vector<CSpaceBar> bars;
    bars.reserve(now.m_types.size());
    for (const auto& [strType, amount] : now.m_types)
        bars.push_back({strType, -1, false, amount.m_nFiles, amount.m_nBytes});
    return TopBars(std::move(bars), kSpaceNowTypes);
}
