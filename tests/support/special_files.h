#pragma once

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO for the tests of code that must never hang on one, removed with the object. Should anything still block
// on opening it for reading, a writer comes by every few seconds and lets that open go
// on: the test then fails on what it reads instead of hanging.
class CTempFifo
{
public:
    explicit CTempFifo(const std::string& strPath) : m_strPath(strPath)
    {
        m_bMade = ::mkfifo(strPath.c_str(), 0644) == 0;
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_bDone; })) {
                const int fd = ::open(m_strPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    }
    ~CTempFifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_cv.notify_all();
        m_thread.join();
        if (m_bMade)
            ::unlink(m_strPath.c_str());
    }
    bool IsMade() const { return m_bMade; }

private:
    std::string m_strPath;
    bool m_bMade = false;
    bool m_bDone = false;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
};

// A bind mount of a folder at a new folder while the object lives (root only).
class CBindMount
{
public:
    CBindMount(const std::string& strSource, const std::string& strTarget) : m_target(strTarget)
    {
        m_bMounted = ::mkdir(m_target.c_str(), 0755) == 0
                     && ::mount(strSource.c_str(), m_target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~CBindMount()
    {
        if (m_bMounted)
            ::umount2(m_target.c_str(), MNT_DETACH);
    }
    CBindMount(const CBindMount&) = delete;
    CBindMount& operator=(const CBindMount&) = delete;
    bool IsMounted() const { return m_bMounted; }

private:
    std::string m_target;
    bool m_bMounted = false;
};

// A small tmpfs mounted on an empty folder for the life of the object (root only; check
// IsMounted and skip where mounting is not allowed), to run a file system full, or as a
// file system of its own whose root is inode 1 like every fresh tmpfs root.
class CSmallTmpfs
{
public:
    CSmallTmpfs(const std::string& strFolder, int nKiB) : m_strFolder(strFolder)
    {
        const std::string strOptions = "size=" + std::to_string(nKiB) + "k";
        m_bMounted = ::mkdir(strFolder.c_str(), 0755) == 0 &&
                     ::mount("tmpfs", strFolder.c_str(), "tmpfs", 0, strOptions.c_str()) == 0;
    }
    ~CSmallTmpfs()
    {
        if (m_bMounted)
            ::umount2(m_strFolder.c_str(), MNT_DETACH);
    }
    bool IsMounted() const { return m_bMounted; }

    // Fills the file system with one file until no page is left, then gives nPages back.
    bool FillUp(int nPages) const
    {
        const std::string strFiller = m_strFolder + "/filler";
        const int fd = ::open(strFiller.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::string page(4096, 'f');
        off_t nSize = 0;
        for (ssize_t n; (n = ::write(fd, page.data(), page.size())) > 0;)
            nSize += n;
        const bool bOk = errno == ENOSPC && ::ftruncate(fd, nSize - off_t(nPages) * 4096) == 0;
        ::close(fd);
        return bOk;
    }

private:
    std::string m_strFolder;
    bool m_bMounted = false;
};
