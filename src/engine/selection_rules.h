#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CFolderData;

// Which files of a folder a clean takes, judged by name alone.
std::string BuildExtensionList(const CFolderData& record, int32_t nCleanMode);
std::string_view FileExtension(std::string_view name);
bool ExtensionInList(std::string_view list, std::string_view ext);
bool IsFileTaken(std::string_view name, int32_t nCleanMode, std::string_view list, bool bNoExtSwitch);
// The no-extension switch of a record: on when either no-extension option is set.
bool NoExtensionSwitch(const CFolderData& record);
