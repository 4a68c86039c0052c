/*
 * Moves entries the trash took back to their original paths and names how each attempt ended. Each
 * trash folder path is opened once and kept in m_trashes, a failed open included with its error;
 * the last original folder stays open in m_folder for the next file. Restore goes in order: open
 * the trash, confirm the entry by device, inode and change time, split the original path, open its
 * folder, move without replacing, and only then delete the .trashinfo.
 */
#include "platform/trash_restore.h"

#include "platform/file_delete.h"
#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
bool SameEntry(const struct stat& st, const CTrashedFile& file)
{
    return uint64_t(st.st_dev) == file.m_nDevice && uint64_t(st.st_ino) == file.m_nInode
           && TimeNs(st.st_ctim) == file.m_nChanged;
}

// The file's own entry in files/: still there and still the one the trash took.
bool EntryThere(const CTrashFolder& trash, const CTrashedFile& file)
{
    struct stat st;
    // AT_SYMLINK_NOFOLLOW looks at the entry itself, so a trashed link is matched as a link; a
    // missing entry gives false.
    return ::fstatat(trash.files.Get(), file.m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(st, file);
}
} // namespace

const CTrashFolder* CTrashRestorer::Trash(const std::string& strDir, int& nError)
{
    // A failed open is stored too, so a missing trash is not tried again while the object lives
    // and every call gives the same error.
    auto it = m_trashes.find(strDir);
    if (it == m_trashes.end()) {
        COpened opened;
        OpenTrashFolder(strDir, opened.m_trash, opened.m_nError); // a failure always gives its error
        it = m_trashes.emplace(strDir, std::move(opened)).first;
    }
    nError = it->second.m_nError;
    return nError == 0 ? &it->second.m_trash : nullptr;
}

int CTrashRestorer::Folder(const std::string& strFolder, int& nError)
{
    // Reopened only for another path or after a failed open; a failure clears m_strFolder so the
    // next call tries again.
    if (m_folder.Get() < 0 || strFolder != m_strFolder) {
        m_folder = CUniqueFd(OpenFolder(strFolder, nError));
        m_strFolder = m_folder.Get() < 0 ? std::string() : strFolder;
    }
    return m_folder.Get();
}

bool CTrashRestorer::IsInTrash(const CTrashedFile& file)
{
    int nError = 0;
    const CTrashFolder* pTrash = Trash(file.m_strTrash, nError);
    return pTrash && EntryThere(*pTrash, file);
}

RestoreOutcome CTrashRestorer::Restore(const CTrashedFile& file, int& nError)
{
    nError = 0;
    const CTrashFolder* pTrash = Trash(file.m_strTrash, nError);
    if (!pTrash)
        return nError == ENOENT || nError == ENOTDIR ? restoreNotInTrash : restoreFailed;
    if (!EntryThere(*pTrash, file))
        return restoreNotInTrash;
    std::string strFolder;
    const char* pszName = SplitFilePath(file.m_strPath, strFolder);
    if (!pszName) {
        nError = EINVAL;
        return restoreFailed;
    }
    const int nFolderFd = Folder(strFolder, nError);
    if (nFolderFd < 0)
        return nError == ENOENT || nError == ENOTDIR ? restoreFolderGone : restoreFailed;
    if (!MoveNoReplace(pTrash->files.Get(), file.m_strName.c_str(), nFolderFd, pszName)) {
        nError = errno;
        if (nError == EEXIST)
            return restoreExists;
        if (nError == ENOENT) // the folder went after it was opened, or the entry did
            return EntryThere(*pTrash, file) ? restoreFolderGone : restoreNotInTrash;
        return restoreFailed;
    }
    // Only now: until here the entry was whole in the trash.
    ::unlinkat(pTrash->info.Get(), (file.m_strName + ".trashinfo").c_str(), 0);
    // Cleared so restoreDone never comes with an error left by an earlier step.
    nError = 0;
    return restoreDone;
}
