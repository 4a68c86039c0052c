#pragma once

#include "model/folder_list.h"
#include "platform/owner_rule.h"
#include "platform/safe_file.h"

#include <string>

// A list file as it was read: where it lies (resolved once, when it was read) and which
// content was read there, so that it is written back to that place only while it still
// holds that content.
struct CListFile
{
    CFileSpot m_spot;
    CFileStamp m_stamp;
    // What the last reading found of a save in place that did not end.
    RecoveryResult m_nRecovery = recoveryNone;
    // Why another user could replace the list (its owner, its mode, a folder above it);
    // none when only the running user or root could.
    COwnerFault m_ownerFault;
};

enum LoadListResult {
    loadDone,
    loadNotOpened, // no regular file could be opened there (nError)
    loadReadError, // the file could not be read to its end, or a cut save not settled
    loadDamaged,   // the data is no whole list; the records before the damage are kept
    loadNotOwn,    // refused unread: another user could replace it (m_ownerFault)
};

// Whether a list another user could replace is read (a window, which says so) or refused
// unread (an unattended event, which may run as root).
enum ListOwnerRule { ownerAnyReadable, ownerOwnOnly };

// Reads the list file at strPath into list (appended), resolving the path once (a link put
// there by another user is not followed); file receives its place and stamp. A save in
// place that was cut off is settled first (SettleRecoveryCopy), so the list read is
// exactly the old or the new one. A file of length 0 is an empty list.
LoadListResult LoadFolderListFile(const std::string& strPath, CFolderList& list, CListFile& file, int& nError,
                                  ListOwnerRule nRule = ownerAnyReadable);
// Reads the file again from the place that was resolved before, taking its new stamp.
LoadListResult LoadFolderListFile(CListFile& file, CFolderList& list, int& nError,
                                  ListOwnerRule nRule = ownerAnyReadable);
