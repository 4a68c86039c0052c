#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

class CUniqueFd;
struct stat;

// The program's own files (the folder lists, the history, the run log, the statistics) are
// opened, read and written only through these: nothing can hang on them, and none is
// reached through a link planted at its name.

// Opens the regular file pszName of the folder nDirFd with nFlags (O_CREAT makes it with
// nMode): never through a link there (ELOOP) and never waiting, since anything but a
// regular file (a FIFO would block the open or the reads forever, a device may act on being
// opened) is refused with EINVAL and closed unread. The descriptor then reads and writes as
// usual; pSt, when given, receives the file's status. -1 with nError, the open's own error
// otherwise.
int OpenRegularAt(int nDirFd, const char* pszName, int nFlags, int& nError, struct stat* pSt = nullptr,
                  mode_t nMode = 0600);
// Opens a regular file named by a path for reading, a link followed, as OpenRegularAt does:
// anything else is refused before it is opened.
int OpenRegularFile(const std::string& strPath, int& nError);
// Whether OpenRegularFile would open it.
bool CanOpenRegularFile(const std::string& strPath);

// Reads the file from its start and hands it to fnChunk a piece at a time, until its end or
// until fnChunk returns false; the descriptor's offset stays. False with nError.
bool ReadChunks(int fd, const std::function<bool(std::string_view chunk)>& fnChunk, int& nError);
// The same onto the end of strText, at most nMax bytes.
bool ReadAll(int fd, std::string& strText, int& nError, size_t nMax = SIZE_MAX);
// Writes all of data at the descriptor's offset (its end, for O_APPEND), or from nAt when
// given; a write that stops short without an error is EIO. False with nError.
bool WriteAll(int fd, std::string_view data, int& nError, off_t nAt = -1);

// What tells one content of a file from another: the file (device and inode), its size
// and modification time. A file replaced or written since it was read differs in one.
struct CFileStamp
{
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    int64_t m_nSize = -1;
    int64_t m_nModSec = 0;
    int64_t m_nModNsec = 0;
    bool operator==(const CFileStamp&) const = default;
};
CFileStamp StampOf(const struct stat& st);

// Where a file lies: its folder, held open, and its name there. What is read and written
// through it stays in that folder under that name, whatever is done to the path meanwhile;
// a link put in the file's place is never followed.
class CFileSpot
{
public:
    // Resolved with the link-owner rule of OpenFolder, the file's own name included
    // (OpenFileFolder).
    bool Resolve(const std::string& strPath, int& nError);
    // The same for the folder alone (OpenParentFolder): a link at the name is the entry
    // itself, so the file is never written through one.
    bool ResolveParent(const std::string& strPath, int& nError);
    bool IsSet() const { return m_pDir != nullptr; }
    int DirFd() const;
    const std::string& Name() const { return m_strName; }

private:
    std::shared_ptr<CUniqueFd> m_pDir;
    std::string m_strName;
};

// Opens the regular file at the spot for reading (OpenRegularAt), a link there refused with
// EPERM; stamp describes what was opened. -1 with nError on failure.
int OpenRegularFileAt(const CFileSpot& spot, CFileStamp& stamp, int& nError);

// An append to a file that several programs may write at the same time: one write under
// the file's lock, after the name was checked to still hold the file locked (a rotation or a
// trim may give it a new file while we wait for the lock).
struct CLockedAppend
{
    mode_t m_nMode = 0600; // of a file made by the append
    // A last line without its line break (a write cut short) gets one first, so it stays a
    // damaged line of its own and the new text starts on a line of its own.
    bool m_bWholeLines = false;
    // A file grown to this size is renamed to its name plus ".old" (replacing an older one)
    // before text is appended, and a new one begun; -1: never.
    int64_t m_nRotateBytes = -1;
    // The text to append, made from the locked file (its descriptor and size); empty:
    // nothing is written.
    std::function<std::string(int fd, int64_t nSize)> m_fnText;
    // After the write, from the locked file: the text the file is to keep (none: all of it).
    // It replaces the file whole, only while the name still holds the file locked and read;
    // a replacement that fails loses nothing.
    std::function<std::optional<std::string>(int fd, int64_t nSize)> m_fnKeep;
};
// False with nError when the file could be neither opened nor made, or the write failed.
bool AppendLocked(const CFileSpot& spot, const CLockedAppend& append, int& nError);
