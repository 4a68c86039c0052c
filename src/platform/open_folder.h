#pragma once

#include <string>

// Opens a folder named by a full path for reading, resolving it one component at a time
// with O_NOFOLLOW, so a link that somebody else planted in the path cannot lead a clean
// or a search into another folder. A link on the way is followed only when it belongs to
// root or to the user running the program (a user's own ~/Downloads link keeps working);
// any other link refuses the path with EPERM, unless nothing is found at the path at all
// (ENOENT or ENOTDIR). A path holding a NUL byte never reaches the file system (ENOENT).
// Returns the descriptor, or -1 with nError.
int OpenFolder(const std::string& strPath, int& nError);
