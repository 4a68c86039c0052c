#pragma once

#include "platform/unique_fd.h"

#include <cstdint>
#include <string>
#include <string_view>

// A file the program writes as a stream, too large to hold whole (an event's report):
// "-" is standard output; a pipe (a FIFO) or a character device at the path is written
// straight, as a stream; a regular file, or nothing yet, is written into a new file beside
// it that takes the name only at Commit, so the name holds the old file or the whole new
// one, never a part. The path is resolved with OpenFileFolder's link-owner rule, so a link
// another user put there is never written through.
class CStreamedFile
{
public:
    CStreamedFile() = default;
    // A file never committed is removed; the name keeps what it held.
    ~CStreamedFile();
    CStreamedFile(const CStreamedFile&) = delete;
    CStreamedFile& operator=(const CStreamedFile&) = delete;

    // False with nError: EISDIR for a folder, EINVAL for another kind of entry (a socket, a
    // block device), or the error of resolving or opening the path.
    bool Open(const std::string& strPath, int& nError);
    // Buffered; after a failed write the rest is dropped and Commit fails.
    void Write(std::string_view data);
    // Writes out what is buffered; a file beside the name is synced and takes it. False
    // with nError when anything could not be written.
    bool Commit(int& nError);

private:
    bool Flush();

    CUniqueFd m_dir;     // the folder of a file written beside its name
    CUniqueFd m_own;     // the descriptor opened here
    int m_fd = -1;       // where the bytes go (m_own, or standard output)
    std::string m_strName, m_strTemp; // the name, and the new file beside it ("" when streamed)
    std::string m_buffer;
    int m_nError = 0;
    int64_t m_nWritten = 0;    // bytes written so far
    int64_t m_nWrittenOut = 0; // where the file's start-of-writeback stands
};
