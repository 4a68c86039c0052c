#pragma once

#include <string>
#include <string_view>

// Reading and replacing small whole files (the folder lists) so that nothing can hang on
// them and no failed or interrupted save leaves a damaged file behind.

// Opens a regular file (a link is followed) for reading without ever waiting: anything
// else (a FIFO would block the open or the reads forever, a device may act on being
// opened) is refused before it is opened, with nError EINVAL. -1 with nError on failure.
int OpenRegularFile(const std::string& strPath, int& nError);
// Whether OpenRegularFile would open it.
bool CanOpenRegularFile(const std::string& strPath);

enum SaveResult {
    saveDone,
    // Nothing could be opened for writing (no such folder, no permission, not a regular
    // file, missing where it must exist): the old file was not touched.
    saveNotOpened,
    // The write failed (full disk, write error, ...): the old file is whole, as it was.
    saveFailed,
};

// Replaces the content of strPath with data, whole or not at all. A link is followed, so
// the link stays and its file changes. The file keeps its owner and mode. The new content
// is written to a temporary file beside it (synced), which then takes the name; where no
// temporary file can be made or filled there, or the owner could not be kept that way,
// the file is written in place after its old bytes are kept, and put back on any failure.
// bMustExist: a missing file is not created (saveNotOpened, ENOENT).
SaveResult SaveFileWhole(const std::string& strPath, std::string_view data, bool bMustExist, int& nError);
