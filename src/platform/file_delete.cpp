#include "platform/file_delete.h"

#include "platform/folder_listing.h"
#include "platform/open_folder.h"
#include "platform/percent_code.h"
#include "platform/trash_cache.h"
#include "platform/trash_recorder.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// The file is moved by renameat2 from its open folder, so nothing is re-resolved from a
// path; what arrived in the trash is checked, as the entry can change in between.
namespace
{
// The longest name in files/, so that NAME.trashinfo fits in 255 bytes.
constexpr size_t kMaxTrashName = 255 - std::string_view(".trashinfo").size();
// A longer part after the last dot is no extension.
constexpr size_t kMaxExtension = 32;
// Tries with a new random tag before a free name is given up.
constexpr int kNameTries = 16;

bool IsFile(mode_t mode) { return S_ISREG(mode) || S_ISLNK(mode); }

// The type of the entry, refused with an error unless it is a file.
bool StatFile(int nFolderFd, const char* pszName, struct stat& st, int& nError)
{
    if (::fstatat(nFolderFd, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        nError = errno;
        return false;
    }
    if (IsFile(st.st_mode))
        return true;
    nError = S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
    return false;
}

// The name in files/: the name itself, else with the tag before its extension; a name too
// long for the trash is cut before its extension, never inside a UTF-8 sequence.
std::string TrashName(std::string_view name, std::string_view tag)
{
    size_t nDot = name.rfind('.');
    if (nDot == std::string_view::npos || nDot == 0 || name.size() - nDot > kMaxExtension)
        nDot = name.size();
    std::string_view stem = name.substr(0, nDot);
    const std::string_view ext = name.substr(nDot);
    const size_t nRoom = kMaxTrashName - tag.size() - ext.size();
    if (stem.size() > nRoom) {
        size_t n = nRoom;
        for (int i = 0; i < 3 && n > 0 && (static_cast<unsigned char>(stem[n]) & 0xC0) == 0x80; ++i)
            --n;
        stem = stem.substr(0, n);
    }
    std::string strName(stem);
    strName.append(tag).append(ext);
    return strName;
}

// A short tag no other process picks: random, so no name is probed twice.
std::string RandomTag()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string strTag = ".";
    for (uint64_t n = random(), i = 0; i < 8; ++i, n /= 36)
        strTag += kDigits[n % 36];
    return strTag;
}

// The Path= value, percent-encoded: relative to the volume's top folder in its own
// trash, else absolute.
std::string TrashInfoPath(const CTrashFolder& trash, const std::string& strPath)
{
    std::string_view stored = strPath;
    const std::string& top = trash.strTopDir;
    if (!top.empty()) {
        const std::string strPrefix = top == "/" ? "/" : top + "/";
        if (stored.substr(0, strPrefix.size()) == strPrefix)
            stored.remove_prefix(strPrefix.size());
    }
    return PercentEncode(stored);
}

std::string TrashInfo(const CTrashFolder& trash, const std::string& strPath)
{
    const time_t now = ::time(nullptr);
    struct tm local;
    char szDate[32] = "";
    if (::localtime_r(&now, &local))
        ::strftime(szDate, sizeof szDate, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + TrashInfoPath(trash, strPath) + "\nDeletionDate=" + szDate + "\n";
}

} // namespace

bool MoveNoReplace(int fromFd, const char* pszFrom, int toFd, const char* pszTo)
{
    if (::renameat2(fromFd, pszFrom, toFd, pszTo, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A file system without the flag: look first.
    struct stat st;
    if (::fstatat(toFd, pszTo, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromFd, pszFrom, toFd, pszTo) == 0;
}

namespace
{
enum class Moved
{
    yes,
    no,
    trashGone, // the trash folder was removed since it was found
};

// Claims a free name with its .trashinfo, then moves the entry checked as st there.
Moved MoveInto(const CTrashFolder& trash, int nFolderFd, const char* pszName, const std::string& strPath,
               const struct stat& st, int& nError)
{
    const std::string strInfo = TrashInfo(trash, strPath);
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        const std::string strName = TrashName(pszName, nTry == 0 ? std::string() : RandomTag());
        const std::string strInfoName = strName + ".trashinfo";
        const CUniqueFd info(::openat(trash.info.Get(), strInfoName.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (info.Get() < 0 && errno == EEXIST)
            continue;
        if (info.Get() < 0) {
            nError = errno;
            return errno == ENOENT ? Moved::trashGone : Moved::no;
        }
        if (::write(info.Get(), strInfo.data(), strInfo.size()) != ssize_t(strInfo.size())) {
            nError = errno ? errno : EIO;
            ::unlinkat(trash.info.Get(), strInfoName.c_str(), 0);
            return Moved::no;
        }
        if (!MoveNoReplace(nFolderFd, pszName, trash.files.Get(), strName.c_str())) {
            nError = errno;
            ::unlinkat(trash.info.Get(), strInfoName.c_str(), 0);
            if (nError == EEXIST)
                continue;
            return Moved::no;
        }
        struct stat arrived;
        if (::fstatat(trash.files.Get(), strName.c_str(), &arrived, AT_SYMLINK_NOFOLLOW) == 0
            && arrived.st_dev == st.st_dev && arrived.st_ino == st.st_ino
            && (arrived.st_mode & S_IFMT) == (st.st_mode & S_IFMT)) {
            CTrashRecorder::Add({trash.strDir, strName, strPath, int64_t(st.st_size), uint64_t(st.st_dev),
                                 uint64_t(st.st_ino), TimeNs(arrived.st_ctim)});
            return Moved::yes;
        }
        // Another entry took the name between the check and the move (a folder, say):
        // it goes back. Where it cannot, it stays in the trash with its .trashinfo, so it
        // can be restored.
        if (MoveNoReplace(trash.files.Get(), strName.c_str(), nFolderFd, pszName))
            ::unlinkat(trash.info.Get(), strInfoName.c_str(), 0);
        nError = EAGAIN;
        return Moved::no;
    }
    nError = EEXIST;
    return Moved::no;
}

// The trash folders of the calls that bring none: a worker thread lives for one run.
CTrashCache& ThreadCache()
{
    thread_local CTrashCache cache;
    return cache;
}
} // namespace

bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, CTrashCache& cache,
                   int& nError)
{
    struct stat st;
    if (!StatFile(nFolderFd, pszName, st, nError))
        return false;
    const CTrashFolder* pTrash = cache.Find(nFolderFd, nError);
    for (int nRound = 0; pTrash; ++nRound) {
        const Moved moved = MoveInto(*pTrash, nFolderFd, pszName, strPath, st, nError);
        if (moved == Moved::yes)
            return true;
        if (nRound > 0)
            return false;
        if (moved == Moved::trashGone) {
            cache.Forget();
            pTrash = cache.Find(nFolderFd, nError);
        } else if (nError == EXDEV && pTrash->strTopDir.empty()) {
            // The home trash lies on another mount after all: the volume's own trash.
            pTrash = cache.FindOnVolume(nFolderFd, nError);
        } else {
            return false;
        }
    }
    return false;
}

bool MoveToTrashAt(int nFolderFd, const char* pszName, const std::string& strPath, int& nError)
{
    return MoveToTrashAt(nFolderFd, pszName, strPath, ThreadCache(), nError);
}

bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError)
{
    // The trash takes its own look at the file; for good, the look comes first.
    struct stat st;
    return (bRecycle || StatFile(nFolderFd, pszName, st, nError))
           && RemoveFoundFileAt(nFolderFd, pszName, strPath, bRecycle, nError);
}

bool RemoveFoundFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                       int& nError)
{
    if (bRecycle)
        return MoveToTrashAt(nFolderFd, pszName, strPath, nError); // its own look gives the file's identity
    if (::unlinkat(nFolderFd, pszName, 0) == 0)
        return true;
    nError = errno;
    return false;
}

bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError)
{
    // The entry is taken relative to its folder, as during a walk.
    const char* pszName = nullptr;
    const CUniqueFd folder(OpenParentFolder(strPath, pszName, nError));
    if (folder.Get() < 0)
        return false;
    return RemoveFileAt(folder.Get(), pszName, strPath, bRecycle, nError);
}
