#pragma once

#include "model/folder_list.h"
#include "platform/safe_file.h"

#include <string>

// A list file as it was read: where it lies (resolved once, when it was read) and which
// content was read there, so that it is written back to that place only while it still
// holds that content.
struct CListFile
{
    CFileSpot m_spot;
    CFileStamp m_stamp;
};

enum LoadListResult {
    loadDone,
    loadNotOpened, // no regular file could be opened there (nError)
    loadReadError, // the file could not be read to its end
    loadDamaged,   // the data is no whole list; the records before the damage are kept
};

// Reads the list file at strPath into list (appended), resolving the path once (a link put
// there by another user is not followed); file receives its place and stamp. A file of
// length 0 is an empty list.
LoadListResult LoadFolderListFile(const std::string& strPath, CFolderList& list, CListFile& file, int& nError);
// Reads the file again from the place that was resolved before, taking its new stamp.
LoadListResult LoadFolderListFile(CListFile& file, CFolderList& list, int& nError);

// A list that does not read whole and has a recovery copy (a save in place was cut off,
// see HasRecoveryCopy) can be restored.
bool CanRestoreFolderListFile(const CListFile& file);
// Puts the recovery copy back into the file and reads the list (emptied first) again.
LoadListResult RestoreFolderListFile(CListFile& file, CFolderList& list, int& nError);
