/*
 * Judges by name alone whether a clean takes a file: a record's options become one extension list,
 * and each file's text after its last dot is matched against it without regard to case.
 */
#include "engine/selection_rules.h"

#include "platform/case_fold.h"
#include "model/folder_data.h"

std::string BuildExtensionList(const CFolderData& record, int32_t nCleanMode)
{
    std::string list;
    if (nCleanMode == 1) {
        if (record.m_bExcludeProgram)
            list = "exe,com,";
        if (record.m_bExcludeLibrary)
            list += "dll,lib,";
        if (record.m_bExcludeCustom)
            list += record.GetExcludeList();
    } else if (nCleanMode == 2) {
        if (record.m_bIncludeOnly)
            list = record.GetIncludeList();
    }
    return list;
}

std::string_view FileExtension(std::string_view name)
{
    const auto nDot = name.rfind('.');
    return nDot == std::string_view::npos ? std::string_view() : name.substr(nDot + 1);
}

// Pieces run between "," or ";"; an empty piece, from ",," or a leading separator, matches only a
// name without extension, while a trailing separator adds none.
bool ExtensionInList(std::string_view list, std::string_view ext)
{
    // Folding never makes or removes a "," or ";", so the raw list can be split first.
    if (list.find_first_of(",;") == std::string_view::npos)
        return EqualNoCase(list, ext);
    size_t nStart = 0;
    while (nStart < list.size()) {
        auto nEnd = list.find_first_of(",;", nStart);
        if (nEnd == std::string_view::npos)
            nEnd = list.size();
        if (EqualNoCase(list.substr(nStart, nEnd - nStart), ext))
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

bool IsFileTaken(std::string_view name, int32_t nCleanMode, std::string_view list, bool bNoExtSwitch)
{
    const std::string_view ext = FileExtension(name);
    // Mode 1 takes a file unless its extension is listed or it has none with the switch on; mode 2
    // takes it only when it is listed and, lacking an extension, the switch is on; other modes
    // take every file.
    if (nCleanMode == 1)
        return !(ExtensionInList(list, ext) || (ext.empty() && bNoExtSwitch));
    if (nCleanMode == 2)
        return !(!ExtensionInList(list, ext) || (ext.empty() && !bNoExtSwitch));
    return true;
}

bool NoExtensionSwitch(const CFolderData& record)
{
    return record.m_bExcludeNoExt || record.m_bIncludeNoExt;
}
