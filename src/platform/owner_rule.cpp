/*
 * Checks an entry and every folder above it against the owner rule, and returns the first fault as
 * a COwnerFault that carries the path for its message. The entry itself is tested first.
 * CheckFolders then climbs by ".." from the folder that holds it until a folder is its own parent,
 * which is "/". The path-based checks resolve the path under the link-owner rule first, so they
 * look at the entry that rule reaches.
 */
#include "platform/owner_rule.h"

#include "platform/c_format.h"
#include "platform/open_folder.h"
#include "platform/program_folder.h"
#include "platform/system_error.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsOwnOrRoot(uid_t uid)
{
    return uid == 0 || uid == ::geteuid();
}

std::string PathOf(int fd)
{
    // A descriptor that /proc cannot name still gets a path in messages: its /proc/self/fd entry.
    std::string strPath = DescriptorPath(fd);
    return strPath.empty() ? "/proc/self/fd/" + std::to_string(fd) : strPath;
}

COwnerFault Fault(COwnerFault::Kind nKind, std::string strPath, uid_t uid, int nError = 0)
{
    return {nKind, std::move(strPath), uid, nError};
}

// The folders from nDirFd up to "/"; stEntry is what lies below the first of them.
COwnerFault CheckFolders(int nDirFd, struct stat stEntry)
{
    // Opens the folder afresh as O_PATH, so the climb can replace it with its parent without
    // closing the caller's descriptor.
    CUniqueFd folder(::openat(nDirFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // At most 4096 levels are climbed; a deeper climb ends as notChecked with ELOOP.
    for (int nDepth = 0; nDepth < 4096; ++nDepth) {
        struct stat st;
        if (folder.Get() < 0 || ::fstat(folder.Get(), &st) != 0)
            return Fault(COwnerFault::notChecked, PathOf(nDirFd), 0, errno);
        if (!IsOwnOrRoot(st.st_uid))
            return Fault(COwnerFault::folderNotOwned, PathOf(folder.Get()), st.st_uid);
        // In a sticky folder only the entry's owner (and the folder's) may rename it.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !((st.st_mode & S_ISVTX) && IsOwnOrRoot(stEntry.st_uid)))
            return Fault(COwnerFault::folderWritable, PathOf(folder.Get()), st.st_uid);
        CUniqueFd parent(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat stParent;
        if (parent.Get() < 0 || ::fstat(parent.Get(), &stParent) != 0)
            return Fault(COwnerFault::notChecked, PathOf(folder.Get()), 0, errno);
        // Only "/" is its own parent, with the same device and inode.
        if (stParent.st_dev == st.st_dev && stParent.st_ino == st.st_ino)
            return {}; // "/"
        // The folder just checked becomes the entry whose owner the sticky test looks at one level
        // up.
        stEntry = st;
        folder = std::move(parent);
    }
    return Fault(COwnerFault::notChecked, PathOf(nDirFd), 0, ELOOP);
}
} // namespace

std::string COwnerFault::Text() const
{
    switch (m_nKind) {
    case none:
        return {};
    case notOwned:
        return FormatC("%s is owned by user %u, neither the running user nor root", m_strPath.c_str(), unsigned(m_uid));
    case writable:
        return m_strPath + " may be written by group or others";
    case folderNotOwned:
        return FormatC("the folder %s above it is owned by user %u, neither the running user nor root",
                       m_strPath.c_str(), unsigned(m_uid));
    case folderWritable:
        return "the folder " + m_strPath + " above it may be written by other users";
    case notChecked:
        break;
    }
    return m_strPath + " could not be checked: " + SystemErrorCause(m_nError);
}

COwnerFault CheckOwnerRule(int nDirFd, const std::string& strName, int nFileFd)
{
    const auto self = [&] {
        const std::string strFolder = PathOf(nDirFd);
        // Built only when a fault is made. It joins the folder's path and the name without
        // doubling a slash, so "/" and "x" give "/x".
        return strFolder + (strFolder.ends_with('/') ? "" : "/") + strName;
    };
    struct stat st;
    if (::fstat(nFileFd, &st) != 0)
        return Fault(COwnerFault::notChecked, self(), 0, errno);
    if (!IsOwnOrRoot(st.st_uid))
        return Fault(COwnerFault::notOwned, self(), st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return Fault(COwnerFault::writable, self(), st.st_uid);
    return CheckFolders(nDirFd, st);
}

COwnerFault CheckFolderOwnerRule(int nFolderFd)
{
    struct stat st;
    if (::fstat(nFolderFd, &st) != 0)
        return Fault(COwnerFault::notChecked, PathOf(nFolderFd), 0, errno);
    if (!IsOwnOrRoot(st.st_uid))
        return Fault(COwnerFault::notOwned, PathOf(nFolderFd), st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return Fault(COwnerFault::writable, PathOf(nFolderFd), st.st_uid);
    // The folder's parent starts the climb, with the folder itself as the entry below it for the
    // sticky test.
    const CUniqueFd parent(::openat(nFolderFd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat stParent;
    if (parent.Get() < 0 || ::fstat(parent.Get(), &stParent) != 0)
        return Fault(COwnerFault::notChecked, PathOf(nFolderFd), 0, errno);
    // The folder is "/" itself, with nothing above it to check.
    if (stParent.st_dev == st.st_dev && stParent.st_ino == st.st_ino)
        return {};
    return CheckFolders(parent.Get(), st);
}

COwnerFault CheckDataFolderOwnerRule()
{
    int nError = 0;
    const CUniqueFd folder(OpenFolder(GetDataFolder(), nError));
    if (folder.Get() < 0)
        return Fault(COwnerFault::notChecked, DataFolderPath(), 0, nError);
    return CheckFolderOwnerRule(folder.Get());
}

COwnerFault CheckFileOwnerRule(const std::string& strPath)
{
    std::string strName;
    int nError = 0;
    const CUniqueFd folder(OpenFileFolder(strPath, strName, nError));
    // Only another user's link on the way is a fault here; the reading that follows says
    // what else is wrong (a folder in the file's place, no right to look).
    if (folder.Get() < 0)
        return nError == EPERM ? Fault(COwnerFault::notChecked, strPath, 0, nError) : COwnerFault();
    // Opened with O_PATH | O_NOFOLLOW, so if a link stands at the name now, the link itself is
    // checked and not its target.
    const CUniqueFd file(::openat(folder.Get(), strName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT ? COwnerFault() : Fault(COwnerFault::notChecked, strPath, 0, errno);
    return CheckOwnerRule(folder.Get(), strName, file.Get());
}
