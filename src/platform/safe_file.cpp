#include "platform/safe_file.h"

#include "platform/open_folder.h"
#include "platform/owner_rule.h"
#include "platform/program_folder.h"
#include "platform/unique_fd.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int SyncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool IsNoRoom(int nError)
{
    return nError == ENOSPC || nError == EDQUOT;
}

bool SameFile(const struct stat& st, const CFileStamp& stamp)
{
    return st.st_dev == stamp.m_dev && st.st_ino == stamp.m_ino;
}

// A temporary file of a save that was killed holds no lock any more (every save locks
// its own before it has a name): it is removed. False while a running save holds it.
bool RemoveStaleTemp(int nDirFd, const char* pszTemp)
{
    int nError = 0;
    struct stat st, stNow;
    const CUniqueFd f(OpenRegularAt(nDirFd, pszTemp, O_RDONLY, nError, &st));
    if (f.Get() < 0)
        return nError == ENOENT;
    if (::flock(f.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    if (::fstatat(nDirFd, pszTemp, &stNow, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (stNow.st_dev != st.st_dev || stNow.st_ino != st.st_ino)
        return false;
    return ::unlinkat(nDirFd, pszTemp, 0) == 0 || errno == ENOENT;
}

// Runs claim (which makes the temporary name) until it succeeds or fails for another
// reason than the name being taken; a save still running beside us is waited for a while.
template <typename Claim>
int ClaimTempName(int nDirFd, const std::string& strTemp, Claim claim)
{
    for (int i = 0; !claim(); ++i) {
        if (errno != EEXIST)
            return errno;
        if (!RemoveStaleTemp(nDirFd, strTemp.c_str())) {
            if (i >= 200)
                return EEXIST;
            ::usleep(5000);
        }
    }
    return 0;
}

enum BesideResult {
    besideDone,
    besideFailed,
    besideNoTmpFile, // the file system makes no unnamed files (O_TMPFILE)
    besideNotCreated, // no temporary file could be made in the folder
    besideNoRoom,    // it could not be filled and named, or not given the old owner
    besideChanged,   // the name no longer held the file expected there
};

// Swaps the temporary file in for the name, then makes sure the name held the expected
// file (the same file as pOld, and the same content as pExpected); otherwise swaps back.
// Where the file system cannot swap, the name is checked and then replaced.
BesideResult SwapIn(int nDirFd, const std::string& strTemp, const std::string& strName, const struct stat& stOld,
                    const CFileStamp* pExpected, int& nError)
{
    const auto held = [&](const struct stat& st) {
        return pExpected ? StampOf(st) == *pExpected : SameFile(st, StampOf(stOld));
    };
    struct stat st;
    if (::renameat2(nDirFd, strTemp.c_str(), nDirFd, strName.c_str(), RENAME_EXCHANGE) == 0) {
        if (::fstatat(nDirFd, strTemp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && held(st)) {
            ::unlinkat(nDirFd, strTemp.c_str(), 0);
            return besideDone;
        }
        ::renameat2(nDirFd, strTemp.c_str(), nDirFd, strName.c_str(), RENAME_EXCHANGE);
        nError = EAGAIN;
        return besideChanged;
    }
    if (errno != EINVAL) {
        nError = errno;
        // A sticky folder lets only the owner replace the file.
        return nError == EPERM || IsNoRoom(nError) ? besideNoRoom : besideFailed;
    }
    if (::fstatat(nDirFd, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !held(st)) {
        nError = EAGAIN;
        return besideChanged;
    }
    if (::renameat(nDirFd, strTemp.c_str(), nDirFd, strName.c_str()) != 0) {
        nError = errno;
        return nError == EPERM || IsNoRoom(nError) ? besideNoRoom : besideFailed;
    }
    return besideDone;
}

// The new content in a temporary file of the folder, synced, then renamed over the name.
// bTmpFile: an unnamed file, which a kill leaves nowhere, named only just before the
// rename; otherwise a named one from the start. Every failure removes what it made.
BesideResult WriteBeside(int nDirFd, const std::string& strName, const struct stat* pOld,
                         const CFileStamp* pExpected, std::string_view data, bool bTmpFile, CFileStamp* pNew,
                         unsigned nAddMode, int& nError)
{
    const std::string strTemp = "." + strName + ".kvsave";
    CUniqueFd f;
    bool bNamed = false;
    // Whatever went wrong, a temporary name of ours is taken away again.
    struct CNameGuard
    {
        int nDirFd;
        const std::string& strTemp;
        const CUniqueFd& f;
        bool& bNamed;
        ~CNameGuard()
        {
            struct stat st, stNow;
            if (bNamed && ::fstat(f.Get(), &st) == 0 &&
                ::fstatat(nDirFd, strTemp.c_str(), &stNow, AT_SYMLINK_NOFOLLOW) == 0 &&
                st.st_dev == stNow.st_dev && st.st_ino == stNow.st_ino)
                ::unlinkat(nDirFd, strTemp.c_str(), 0);
        }
    } guard{nDirFd, strTemp, f, bNamed};

    if (bTmpFile) {
        f.Reset(::openat(nDirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
        if (f.Get() < 0) {
            nError = errno;
            return nError == EOPNOTSUPP || nError == EISDIR || nError == EINVAL ? besideNoTmpFile
                                                                                  : besideNotCreated;
        }
    } else {
        nError = ClaimTempName(nDirFd, strTemp, [&] {
            f.Reset(::openat(nDirFd, strTemp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666));
            return f.Get() >= 0;
        });
        if (nError)
            return nError == EEXIST ? besideFailed : besideNotCreated;
        bNamed = true;
    }
    ::flock(f.Get(), LOCK_EX);

    struct stat stTemp;
    if (::fstat(f.Get(), &stTemp) != 0) {
        nError = errno;
        return besideFailed;
    }
    if (pOld) {
        // Another user's file (or group) can keep its owner only where we may give it away.
        if ((stTemp.st_uid != pOld->st_uid || stTemp.st_gid != pOld->st_gid) &&
            ::fchown(f.Get(), pOld->st_uid, pOld->st_gid) != 0) {
            nError = errno;
            return besideNoRoom;
        }
        if (::fchmod(f.Get(), pOld->st_mode & 07777) != 0) {
            nError = errno;
            return besideFailed;
        }
    }
    if (nAddMode && ::fchmod(f.Get(), ((pOld ? pOld->st_mode : stTemp.st_mode) & 07777) | nAddMode) != 0) {
        nError = errno;
        return besideFailed;
    }
    if (!WriteAll(f.Get(), data, nError) || (nError = SyncFile(f.Get())) || (::fstat(f.Get(), &stTemp) != 0 && (nError = errno)))
        return IsNoRoom(nError) ? besideNoRoom : besideFailed;

    // A new file named at once already carries its name.
    bool bNameTaken = false;
    if (bTmpFile) {
        const std::string strProc = "/proc/self/fd/" + std::to_string(f.Get());
        const auto link = [&](const char* pszName) {
            return ::linkat(AT_FDCWD, strProc.c_str(), nDirFd, pszName, AT_SYMLINK_FOLLOW) == 0;
        };
        // An old file is replaced through the temporary name, held only for the moment
        // before the rename (a kill there leaves it for the next save to remove).
        bNameTaken = !pOld && link(strName.c_str());
        if (!bNameTaken) {
            if (pOld || errno == EEXIST)
                nError = ClaimTempName(nDirFd, strTemp, [&] { return link(strTemp.c_str()); });
            else
                nError = errno;
            if (nError == EEXIST)
                return besideFailed;
            if (nError)
                return IsNoRoom(nError) || nError == EMLINK ? besideNoRoom : besideNoTmpFile;
            bNamed = true;
        }
    }
    if (!bNameTaken) {
        // The name must still be ours: a save that took it for a leftover may have made
        // its own under it.
        struct stat stNow;
        if (::fstatat(nDirFd, strTemp.c_str(), &stNow, AT_SYMLINK_NOFOLLOW) != 0 ||
            stNow.st_dev != stTemp.st_dev || stNow.st_ino != stTemp.st_ino) {
            nError = EEXIST;
            return besideFailed;
        }
        if (!pOld) {
            // A new name: made by nobody else meanwhile, or left alone.
            if (::renameat2(nDirFd, strTemp.c_str(), nDirFd, strName.c_str(), RENAME_NOREPLACE) != 0) {
                nError = errno;
                return nError == EEXIST ? besideChanged : IsNoRoom(nError) ? besideNoRoom : besideFailed;
            }
        } else if (const BesideResult r = SwapIn(nDirFd, strTemp, strName, *pOld, pExpected, nError); r != besideDone) {
            return r;
        }
        bNamed = false;
    }
    if ((nError = SyncFile(nDirFd)))
        return besideFailed;
    if (pNew)
        *pNew = StampOf(stTemp);
    return besideDone;
}

// The recovery copy of a file written in place lies in the data folder, named by the
// file's device and inode, which a write in place keeps. Since a freed inode number is
// handed out again at once, the copy also names the file it belongs to (its path, owner
// and birth) and records what the save writes, so that the next reading can tell whether
// the save ended without asking whether the file happens to parse.
std::string RecoveryName(dev_t dev, ino_t ino)
{
    return "kv-recover-" + std::to_string(uint64_t(dev)) + "-" + std::to_string(uint64_t(ino));
}

constexpr std::string_view kCopyMagic = "KVRECOVER2\n";

// What a recovery copy records before the old bytes.
struct CCopyHeader
{
    uint64_t m_nDev = 0, m_nIno = 0;
    uint32_t m_nUid = 0;
    int64_t m_nSize = 0, m_nModSec = 0, m_nModNsec = 0, m_nChangeSec = 0, m_nChangeNsec = 0;
    int64_t m_nBirthSec = -1, m_nBirthNsec = 0; // -1: the file system tells no birth
    uint64_t m_nNewLength = 0;
    char m_newHash[32] = {};
    uint64_t m_nOldLength = 0;
    char m_oldHash[32] = {};
};

void Sha256(std::string_view data, char (&hash)[32])
{
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(data.data(), qsizetype(data.size())),
                                                       QCryptographicHash::Sha256);
    std::memcpy(hash, digest.constData(), sizeof hash);
}

// The file's birth time, where the file system keeps one.
void BirthOf(int fd, CCopyHeader& header)
{
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
        header.m_nBirthSec = stx.stx_btime.tv_sec;
        header.m_nBirthNsec = stx.stx_btime.tv_nsec;
    }
}

// The record of the file open at fd (st) at the start of a save in place.
CCopyHeader HeaderOf(int fd, const struct stat& st)
{
    CCopyHeader header;
    header.m_nDev = st.st_dev;
    header.m_nIno = st.st_ino;
    header.m_nUid = st.st_uid;
    header.m_nSize = st.st_size;
    header.m_nModSec = st.st_mtim.tv_sec;
    header.m_nModNsec = st.st_mtim.tv_nsec;
    header.m_nChangeSec = st.st_ctim.tv_sec;
    header.m_nChangeNsec = st.st_ctim.tv_nsec;
    BirthOf(fd, header);
    return header;
}

std::string FilePathAt(int nDirFd, const std::string& strName)
{
    const std::string strFolder = DescriptorPath(nDirFd);
    return strFolder.empty() ? std::string() : strFolder + (strFolder.ends_with('/') ? "" : "/") + strName;
}

// A copy that is whole and of the layout written below; false for anything else.
bool ParseCopy(std::string_view copy, CCopyHeader& header, std::string& strPath, std::string_view& old)
{
    if (!copy.starts_with(kCopyMagic))
        return false;
    copy.remove_prefix(kCopyMagic.size());
    uint64_t nPath = 0;
    if (copy.size() < sizeof nPath)
        return false;
    std::memcpy(&nPath, copy.data(), sizeof nPath);
    copy.remove_prefix(sizeof nPath);
    if (copy.size() < nPath || copy.size() - nPath < sizeof header)
        return false;
    strPath.assign(copy.data(), size_t(nPath));
    copy.remove_prefix(size_t(nPath));
    std::memcpy(&header, copy.data(), sizeof header);
    copy.remove_prefix(sizeof header);
    char hash[32];
    Sha256(copy, hash);
    if (copy.size() != header.m_nOldLength || std::memcmp(hash, header.m_oldHash, sizeof hash) != 0)
        return false;
    old = copy;
    return true;
}

// Opens the data folder where it qualifies under the owner rule: recovery copies another
// user could plant or replace are neither read nor written.
int OpenDataFolder()
{
    int nError = 0;
    const int fd = OpenFolder(GetDataFolder(), nError);
    if (fd >= 0 && CheckFolderOwnerRule(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Before the file is touched: the old bytes and what the save will write, in the recovery
// copy, synced and named; false when no copy could be made there.
bool KeepRecoveryCopy(int nFileFd, const struct stat& st, const std::string& strPath, std::string_view old,
                      std::string_view data)
{
    const CUniqueFd dir(OpenDataFolder());
    const std::string strName = RecoveryName(st.st_dev, st.st_ino), strTemp = strName + ".new";
    if (dir.Get() < 0 || strPath.empty())
        return false;
    CCopyHeader header = HeaderOf(nFileFd, st);
    header.m_nNewLength = data.size();
    Sha256(data, header.m_newHash);
    header.m_nOldLength = old.size();
    Sha256(old, header.m_oldHash);
    const uint64_t nPath = strPath.size();
    std::string copy(kCopyMagic);
    copy.append(reinterpret_cast<const char*>(&nPath), sizeof nPath);
    copy += strPath;
    copy.append(reinterpret_cast<const char*>(&header), sizeof header);
    copy += old;
    ::unlinkat(dir.Get(), strTemp.c_str(), 0);
    const CUniqueFd f(::openat(dir.Get(), strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    int nError = 0;
    if (f.Get() < 0 || !WriteAll(f.Get(), copy, nError) || SyncFile(f.Get()) != 0 ||
        ::renameat(dir.Get(), strTemp.c_str(), dir.Get(), strName.c_str()) != 0 || SyncFile(dir.Get()) != 0) {
        ::unlinkat(dir.Get(), strTemp.c_str(), 0);
        return false;
    }
    return true;
}

void DropCopy(dev_t dev, ino_t ino)
{
    const CUniqueFd dir(OpenDataFolder());
    if (dir.Get() >= 0)
        ::unlinkat(dir.Get(), RecoveryName(dev, ino).c_str(), 0);
}

// Where the next write in place stops as a kill would (tests only); -1: nowhere.
int64_t g_nCutAt = -1;

// The old bytes are kept first, in memory and in a recovery copy on disk, so that neither
// a failure nor a kill leaves a damaged file for good; every write and the final sync are
// checked, and on any failure the old bytes go back. (Where no copy can be made, the save
// goes on with the old bytes in memory alone.)
SaveResult WriteInPlace(int nDirFd, const std::string& strName, const struct stat& stOld, const CFileStamp* pExpected,
                        std::string_view data, CFileStamp* pNew, unsigned nAddMode, int& nError)
{
    struct stat st;
    const CUniqueFd f(OpenRegularAt(nDirFd, strName.c_str(), O_RDWR, nError, &st));
    if (f.Get() < 0)
        return nError == ELOOP ? saveChanged : saveNotOpened;
    if (pExpected ? StampOf(st) != *pExpected : !SameFile(st, StampOf(stOld))) {
        nError = EAGAIN;
        return saveChanged;
    }
    if (nAddMode && ::fchmod(f.Get(), (st.st_mode & 07777) | nAddMode) != 0) {
        nError = errno;
        return saveNotOpened;
    }
    std::string old;
    if (!ReadAll(f.Get(), old, nError))
        return saveNotOpened;
    nError = 0;
    const bool bCopy = KeepRecoveryCopy(f.Get(), st, FilePathAt(nDirFd, strName), old, data);
    if (const int64_t nCut = std::exchange(g_nCutAt, -1); nCut >= 0) {
        // Cut off as by a kill: the first bytes of the new content written, nothing else.
        WriteAll(f.Get(), data.substr(0, std::min(size_t(nCut), data.size())), nError, 0);
        nError = EINTR;
        return saveFailed;
    }
    // Room for the longer content is claimed before any old byte is overwritten.
    if (data.size() > old.size() && ::fallocate(f.Get(), FALLOC_FL_KEEP_SIZE, 0, off_t(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        nError = errno;
    if (!nError && WriteAll(f.Get(), data, nError, 0) && ::ftruncate(f.Get(), off_t(data.size())) != 0)
        nError = errno;
    if (!nError)
        nError = SyncFile(f.Get());
    if (!nError && ::fstat(f.Get(), &st) != 0)
        nError = errno;
    if (!nError) {
        if (pNew)
            *pNew = StampOf(st);
    } else {
        int nBackError = 0;
        WriteAll(f.Get(), old, nBackError, 0);
        (void)::ftruncate(f.Get(), off_t(old.size()));
        if (SyncFile(f.Get()) != 0)
            return saveFailed; // the copy stays for the next reading
    }
    if (bCopy)
        DropCopy(st.st_dev, st.st_ino);
    return nError ? saveFailed : saveDone;
}
} // namespace

SaveResult SaveFileWhole(const CFileSpot& spot, std::string_view data, bool bMustExist, const CFileStamp* pExpected,
                         CFileStamp* pNew, int& nError, unsigned nAddMode)
{
    const int nDirFd = spot.DirFd();
    const std::string& strName = spot.Name();
    struct stat stOld;
    const bool bExists = ::fstatat(nDirFd, strName.c_str(), &stOld, AT_SYMLINK_NOFOLLOW) == 0;
    if (!bExists && (errno != ENOENT || bMustExist)) {
        nError = errno;
        return pExpected && errno == ENOENT ? saveChanged : saveNotOpened;
    }
    if (pExpected && (!bExists || StampOf(stOld) != *pExpected)) {
        nError = EAGAIN;
        return saveChanged;
    }
    if (bExists && !S_ISREG(stOld.st_mode)) {
        nError = EINVAL;
        return saveNotOpened;
    }
    // A file we may not write is not replaced either, whatever the folder allows.
    if (bExists && ::faccessat(nDirFd, strName.c_str(), W_OK, AT_EACCESS) != 0) {
        nError = errno;
        return saveNotOpened;
    }
    const struct stat* pOld = bExists ? &stOld : nullptr;
    // A file with several names keeps them all only when written in place.
    BesideResult r = bExists && stOld.st_nlink > 1 ? besideNoRoom
                                                   : WriteBeside(nDirFd, strName, pOld, pExpected, data, true, pNew, nAddMode, nError);
    if (r == besideNoTmpFile)
        r = WriteBeside(nDirFd, strName, pOld, pExpected, data, false, pNew, nAddMode, nError);
    switch (r) {
    case besideDone:
        return saveDone;
    case besideFailed:
        return saveFailed;
    case besideChanged:
        return saveChanged;
    default:
        break;
    }
    if (!bExists)
        return r == besideNotCreated ? saveNotOpened : saveFailed;
    return WriteInPlace(nDirFd, strName, stOld, pExpected, data, pNew, nAddMode, nError);
}

SaveResult SaveFileWhole(const std::string& strPath, std::string_view data, bool bMustExist, int& nError,
                         unsigned nAddMode)
{
    CFileSpot spot;
    if (!spot.Resolve(strPath, nError))
        return saveNotOpened;
    return SaveFileWhole(spot, data, bMustExist, nullptr, nullptr, nError, nAddMode);
}

RecoveryResult SettleRecoveryCopy(const CFileSpot& spot, int& nError)
{
    struct stat st, stCopy;
    int nOpenError = 0;
    const CUniqueFd f(OpenRegularAt(spot.DirFd(), spot.Name().c_str(), O_RDONLY, nOpenError, &st));
    if (f.Get() < 0)
        return recoveryNone; // the reading that follows says what is wrong
    const CUniqueFd dir(OpenDataFolder());
    const CUniqueFd copy(dir.Get() < 0 ? -1
                                       : OpenRegularAt(dir.Get(), RecoveryName(st.st_dev, st.st_ino).c_str(), O_RDONLY,
                                                       nOpenError, &stCopy));
    if (copy.Get() < 0)
        return dir.Get() >= 0 && nOpenError == EINVAL ? recoveryForeign : recoveryNone;
    // A copy is ours only when nobody else could have written it, and it belongs to this
    // file only when it names it: its path, its owner, its birth, and a change no older
    // than the save's start.
    std::string strCopy, strPath, strFile;
    CCopyHeader header;
    std::string_view old;
    if ((stCopy.st_uid != 0 && stCopy.st_uid != ::geteuid()) || (stCopy.st_mode & (S_IWGRP | S_IWOTH)) ||
        !ReadAll(copy.Get(), strCopy, nOpenError) || !ParseCopy(strCopy, header, strPath, old))
        return recoveryForeign;
    CCopyHeader now = HeaderOf(f.Get(), st);
    const bool bSameBirth =
        header.m_nBirthSec < 0 || now.m_nBirthSec < 0 ||
        (header.m_nBirthSec == now.m_nBirthSec && header.m_nBirthNsec == now.m_nBirthNsec);
    if (strPath != FilePathAt(spot.DirFd(), spot.Name()) || header.m_nUid != st.st_uid || header.m_nDev != st.st_dev ||
        header.m_nIno != st.st_ino || !bSameBirth ||
        std::pair(now.m_nChangeSec, now.m_nChangeNsec) < std::pair(header.m_nChangeSec, header.m_nChangeNsec))
        return recoveryForeign;
    // The file is exactly what the save wrote: it ended, only the copy's removal was cut off.
    if (!ReadAll(f.Get(), strFile, nError))
        return recoveryFailed;
    char hash[32];
    Sha256(strFile, hash);
    if (strFile.size() == header.m_nNewLength && std::memcmp(hash, header.m_newHash, sizeof hash) == 0) {
        DropCopy(st.st_dev, st.st_ino);
        return recoveryEnded;
    }
    // Anything else is the old content or a mix of both: the old content goes back, written
    // in place like the save it undoes; the copy goes only once the bytes are back.
    struct stat stW;
    const CUniqueFd w(OpenRegularAt(spot.DirFd(), spot.Name().c_str(), O_WRONLY, nError, &stW));
    if (w.Get() < 0)
        return recoveryFailed;
    if (stW.st_dev != st.st_dev || stW.st_ino != st.st_ino) {
        nError = EAGAIN;
        return recoveryFailed;
    }
    if (!WriteAll(w.Get(), old, nError) || (::ftruncate(w.Get(), off_t(old.size())) != 0 && (nError = errno)) ||
        (nError = SyncFile(w.Get())))
        return recoveryFailed;
    DropCopy(st.st_dev, st.st_ino);
    return recoveryRestored;
}

void CutNextWriteInPlace(int64_t nAt)
{
    g_nCutAt = nAt;
}
