#pragma once

#include <string>

class CTrashCache;

// Deleting files, one at a time, each reporting success or failure (nError) and never
// showing a window. Only a file is taken: a regular file or a symbolic link (removed
// itself, never its target); folders, FIFOs, sockets and device nodes are refused.

// Removes the entry pszName of an open folder whose full path is strPath: into the
// user's trash with bRecycle, for good otherwise.
bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError);
// The same for a file the caller has just looked at in this thread and found to be a file
// (CFolderListing::EntrySize): for good, that look stands for the type check, so a file
// costs one unlinkat (which refuses a folder by itself).
bool RemoveFoundFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                       int& nError);
// The same for a file known by its full path (taken relative to its folder).
bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError);
// Moves the file of an open folder into the freedesktop.org trash: the home trash, or
// the volume's own trash. The trash folders found stay open in cache; the calls without
// one keep one per thread, open until the thread ends (a worker thread lives for one
// run), so a long-lived thread that trashes brings its own cache for each run.
bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, int& nError);
bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, CTrashCache& cache,
                   int& nError);
// renameat that never replaces an existing target (EEXIST), also where the file system
// has no RENAME_NOREPLACE; errno on failure.
bool MoveNoReplace(int fromFd, const char* pszFrom, int toFd, const char* pszTo);
