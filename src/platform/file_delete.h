#pragma once

#include <string>

// Deleting files, one at a time, each reporting success or failure (nError) and never
// showing a window. A link is removed itself, never its target.

// Removes the entry pszName of an open folder whose full path is strPath: into the
// user's trash with bRecycle, for good otherwise.
bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError);
// The same for a file known by its path alone.
bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError);
// Moves the file into the freedesktop.org trash (the home trash or the volume's own).
bool MoveToTrash(const std::string& strPath, int& nError);
