#pragma once

#include "platform/regular_file.h"

#include <string>
#include <string_view>

// Replacing small whole files (the folder lists) so that no failed or interrupted save leaves
// a damaged file behind.

enum SaveResult {
    saveDone,
    // Nothing could be opened for writing (no such folder, no permission, not a regular
    // file, missing where it must exist): the old file was not touched.
    saveNotOpened,
    // The write failed (full disk, write error, ...): the old file is whole, as it was.
    saveFailed,
    // The name no longer holds the file that was read (pExpected): another program replaced
    // or wrote it meanwhile. Nothing was written.
    saveChanged,
};

// Replaces the content of the file at the spot with data, whole or not at all. The file keeps its owner and mode. The new content
// is written to a temporary file beside it (synced), which then takes the name; where no
// temporary file can be made or filled there, or the owner could not be kept that way,
// the file is written in place after its old bytes are kept (in memory and in a recovery
// copy, see SettleRecoveryCopy), and put back on any failure.
// bMustExist: a missing file is not created (saveNotOpened, ENOENT). pExpected: the file
// is replaced or written only while it is still the one this stamp describes (the name is
// swapped atomically and checked, and swapped back if it held another file). pNew, when
// given, receives the stamp of the file written. nAddMode: permission bits the file gets in
// addition to its own (a launcher's execute bit).
SaveResult SaveFileWhole(const CFileSpot& spot, std::string_view data, bool bMustExist,
                         const CFileStamp* pExpected, CFileStamp* pNew, int& nError, unsigned nAddMode = 0);
// The same for a path, resolved first (CFileSpot): a link there, the last one included, is
// followed only where it belongs to root or to the running user.
SaveResult SaveFileWhole(const std::string& strPath, std::string_view data, bool bMustExist, int& nError,
                         unsigned nAddMode = 0);

// A write in place keeps the old bytes in a recovery copy in the data folder until the new
// ones are synced, recording which file it belongs to (path, owner, birth) and what the
// save writes (length and hash); a copy that is still there means that write was cut off
// (a kill, a power loss).
enum RecoveryResult {
    recoveryNone,     // no copy of this file: nothing was cut off
    recoveryEnded,    // the file holds the new content whole: the save ended; the copy went
    recoveryRestored, // the file held the old content or a mix: the old content is back
    recoveryForeign,  // a copy under the file's identity belongs to another file (an inode
                      // handed out again) or is not ours: left alone
    recoveryFailed,   // the old content could not be written back (nError): the file may be
                      // a mix and must not be read
};
// Settles a save in place of the file at the spot that did not end, so that the file
// becomes exactly the old or the new content, never a mix.
RecoveryResult SettleRecoveryCopy(const CFileSpot& spot, int& nError);
// For tests: the next write in place stops as a kill would after nAt bytes of the new
// content (past the new length: written whole but not yet cut to its length).
void CutNextWriteInPlace(int64_t nAt);
