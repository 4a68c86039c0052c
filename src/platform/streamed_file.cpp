#include "platform/streamed_file.h"

#include "platform/open_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t kBufferBytes = 1 << 16;
constexpr off_t kWriteOutBytes = 8 << 20;
} // namespace

CStreamedFile::~CStreamedFile()
{
    if (!m_strTemp.empty())
        ::unlinkat(m_dir.Get(), m_strTemp.c_str(), 0);
}

bool CStreamedFile::Open(const std::string& strPath, int& nError)
{
    if (strPath == "-") {
        m_fd = STDOUT_FILENO;
        return true;
    }
    // A relative name is the current folder's; a folder (also one a link names) is no report.
    std::string strFull = strPath;
    if (strFull.empty() || strFull.front() != '/') {
        char szCwd[PATH_MAX];
        if (!::getcwd(szCwd, sizeof szCwd)) {
            nError = errno;
            return false;
        }
        strFull = std::string(szCwd) + "/" + strFull;
    }
    struct stat st;
    if (::stat(strFull.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        nError = EISDIR;
        return false;
    }
    m_dir.Reset(OpenFileFolder(strFull, m_strName, nError));
    if (m_dir.Get() < 0)
        return false;
    const bool bExists = ::fstatat(m_dir.Get(), m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!bExists && errno != ENOENT) {
        nError = errno;
        return false;
    }
    if (bExists && S_ISDIR(st.st_mode)) {
        nError = EISDIR;
        return false;
    }
    if (bExists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        m_own.Reset(::openat(m_dir.Get(), m_strName.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
        if (m_own.Get() < 0) {
            nError = errno;
            return false;
        }
        m_fd = m_own.Get();
        return true;
    }
    if (bExists && !S_ISREG(st.st_mode)) {
        nError = EINVAL;
        return false;
    }
    // A new file beside the name, which nobody else can have made or linked.
    std::random_device random;
    for (int nTry = 0; nTry < 100; ++nTry) {
        char szTag[16];
        std::snprintf(szTag, sizeof szTag, "%08x", unsigned(random()));
        std::string strTemp = "." + m_strName.substr(0, 200) + "." + szTag + ".part";
        const int fd = ::openat(m_dir.Get(), strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            nError = errno;
            return false;
        }
        m_own.Reset(fd);
        m_fd = fd;
        m_strTemp = std::move(strTemp);
        // A file replaced keeps its permissions.
        if (bExists)
            ::fchmod(fd, st.st_mode & 07777);
        return true;
    }
    nError = EEXIST;
    return false;
}

void CStreamedFile::Write(std::string_view data)
{
    if (m_nError != 0)
        return;
    m_buffer.append(data);
    if (m_buffer.size() >= kBufferBytes)
        Flush();
}

bool CStreamedFile::Flush()
{
    for (size_t nDone = 0; nDone < m_buffer.size() && m_nError == 0;) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + nDone, m_buffer.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_nError = n < 0 ? errno : EIO;
        else
            nDone += size_t(n);
    }
    m_nWritten += int64_t(m_buffer.size());
    m_buffer.clear();
    // A file written beside its name starts going to the disk piece by piece, so the sync at
    // Commit, and every journal commit of a run's deletions meanwhile, has little to wait for.
    if (m_nError == 0 && !m_strTemp.empty()) {
        if (m_nWritten - m_nWrittenOut >= kWriteOutBytes) {
            ::sync_file_range(m_fd, m_nWrittenOut, m_nWritten - m_nWrittenOut, SYNC_FILE_RANGE_WRITE);
            m_nWrittenOut = m_nWritten;
        }
    }
    return m_nError == 0;
}

bool CStreamedFile::Commit(int& nError)
{
    if (m_fd < 0) {
        nError = EBADF;
        return false;
    }
    Flush();
    if (m_nError == 0 && !m_strTemp.empty()) {
        if (::fsync(m_fd) != 0 || ::renameat(m_dir.Get(), m_strTemp.c_str(), m_dir.Get(), m_strName.c_str()) != 0)
            m_nError = errno;
        else
            m_strTemp.clear();
    }
    nError = m_nError;
    return m_nError == 0;
}
