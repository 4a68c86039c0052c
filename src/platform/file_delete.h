#pragma once

#include <string>

// Deleting files, one at a time, each reporting success or failure (nError) and never
// showing a window. A link is removed itself, never its target.

// Removes the entry pszName of an open folder whose full path is strPath: into the
// user's trash with bRecycle, for good otherwise.
bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError);
// The same for a file known by its full path (taken relative to its folder).
bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError);
// Moves the entry (a file or a link, never a folder) of an open folder into the
// freedesktop.org trash: the home trash, or the volume's own trash.
bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, int& nError);
