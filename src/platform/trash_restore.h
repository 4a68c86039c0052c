#pragma once

#include "platform/trash_cache.h"
#include "platform/trash_recorder.h"

#include <map>
#include <string>

// How putting one trashed file back ended. Nothing is ever overwritten: every case but
// restoreDone leaves the file where it is.
enum RestoreOutcome {
    restoreDone,
    restoreExists,     // something now exists at the original path
    restoreFolderGone, // the original folder is gone
    restoreNotInTrash, // the entry is no longer in the trash (emptied, restored by another tool)
    restoreFailed,     // another error (nError), such as a folder now on another file system
    restoreBefore,     // restored from the clean history before: not tried again
};

// Puts files the trash took back where they were. The entry in files/ must still be the
// one the trash took (device, inode and change time); it is moved with renameat2(RENAME_NOREPLACE) from
// the trash's open folder into its original folder, opened with OpenFolder's link-owner
// rule, and only then is its .trashinfo removed: a kill in between leaves the file back
// in place, never lost. The trash folders met stay open while the object lives.
class CTrashRestorer
{
public:
    RestoreOutcome Restore(const CTrashedFile& file, int& nError);
    // Whether the entry the trash took is still there.
    bool IsInTrash(const CTrashedFile& file);

private:
    // The open trash folder strDir, or none (nError) where it is gone or cannot be opened.
    const CTrashFolder* Trash(const std::string& strDir, int& nError);
    // The original folder strFolder, opened with the link-owner rule; the last one stays
    // open, as the files of a run lie together. -1 with nError.
    int Folder(const std::string& strFolder, int& nError);

    struct COpened
    {
        CTrashFolder m_trash;
        int m_nError = 0; // why it could not be opened; 0 when open
    };
    std::map<std::string, COpened> m_trashes;
    std::string m_strFolder;
    CUniqueFd m_folder;
};
