#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A file of whole lines that runs only append to, in the data folder (the space statistics).
// The file's folder is resolved with the link-owner rule of OpenFolder and the file itself is
// never reached through a link (O_NOFOLLOW), so a link planted at its name leads nowhere. Each append is
// one write of whole lines with O_APPEND under the file's lock, so runs of several programs
// at the same time never mix inside a line. A write cut short (a kill, a full disk) leaves
// a last line without its line break: readers leave it out, and the next append puts the
// line break after it, so it stays a damaged line of its own that readers skip.

// When the file is to lose its oldest lines: m_fnNeeded looks at the first line and the
// file's size after an append (cheap, every time); only where it says so is the whole text
// read and m_fnKeep gives the text that stays (none: all of it), which replaces the file in
// one rewrite.
struct CLineFileBound
{
    std::function<bool(std::string_view firstLine, int64_t nSize)> m_fnNeeded;
    std::function<std::optional<std::string>(std::string_view text)> m_fnKeep;
};

// Appends lines (whole lines, each ending in "\n"). False with nError when nothing could be
// written; a rewrite that fails loses nothing and waits for the next append.
bool AppendLines(const std::string& strFile, std::string_view lines, const CLineFileBound& bound, int& nError);

// The file's text up to its last line break; bDamagedTail when a last line without one
// (a write cut short) was left out. False with nError when it cannot be read (ENOENT for a
// missing file, ELOOP for a link in its place).
bool ReadLines(const std::string& strFile, std::string& strText, bool& bDamagedTail, int& nError);
