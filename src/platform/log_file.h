#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Appends a block to a log file with one write, under an advisory lock on the file, so the
// blocks of runs at the same time never mix and a new file gets its header first, once.
// The path is resolved with the link-owner rule of OpenFolder, and the file itself is never
// reached through a link (O_NOFOLLOW), so a link planted in a folder another user may
// write cannot lead the log into another file. A log that has grown to nRotateBytes is
// renamed to its name plus ".old" (replacing an older one) first, and a new one begun. An
// empty block only makes the file with its header where it is missing. False when the log
// can be neither opened nor made, or the write failed.
bool AppendLogBlock(const std::string& strPath, std::string_view header, std::string_view block, int64_t nRotateBytes);
