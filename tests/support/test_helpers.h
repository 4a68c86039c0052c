#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A file's content byte for byte: the path may hold bytes that are not UTF-8. Empty for what
// is no file.
inline std::string ReadText(const std::string& strPath)
{
    struct stat st;
    if (::stat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The inode of a path (links followed) or of an open descriptor; 0 where there is none.
inline ino_t InodeOf(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 ? st.st_ino : 0;
}

inline ino_t InodeOf(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

inline bool WriteText(const std::string& strPath, const std::string& strText)
{
    std::ofstream out(strPath, std::ios::binary);
    out << strText;
    return bool(out.flush());
}

// Sets an environment variable (unsets it for nullptr) for one scope.
class CScopedEnv
{
public:
    CScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName)
    {
        if (const char* psz = std::getenv(pszName))
            m_old = psz;
        if (pszValue)
            ::setenv(pszName, pszValue, 1);
        else
            ::unsetenv(pszName);
    }
    CScopedEnv(const char* pszName, const std::string& strValue) : CScopedEnv(pszName, strValue.c_str()) {}
    ~CScopedEnv()
    {
        if (m_old)
            ::setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

// The program's settings in a temporary XDG_CONFIG_HOME while the object lives: New() is
// the file the program keeps, Old() the name the first versions used.
class CTempSettings
{
public:
    CTempSettings() : m_env("XDG_CONFIG_HOME", m_dir.path().toStdString()) { QDir().mkpath(Folder()); }
    QString Folder() const { return m_dir.filePath("Quenstra"); }
    std::string New() const { return (Folder() + "/Kelvane.conf").toStdString(); }
    std::string Old() const { return (Folder() + "/Kelvane v2.0.conf").toStdString(); }

private:
    QTemporaryDir m_dir;
    CScopedEnv m_env;
};

// The user's trash in a temporary home: HOME and XDG_DATA_HOME point into a temporary
// folder while the object lives.
class CTempTrashHome
{
public:
    CTempTrashHome()
    {
        Save("HOME", m_home);
        Save("XDG_DATA_HOME", m_dataHome);
        ::setenv("HOME", m_dir.path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    }
    ~CTempTrashHome()
    {
        Restore("HOME", m_home);
        Restore("XDG_DATA_HOME", m_dataHome);
    }
    std::string DataHome() const { return m_dir.path().toStdString() + "/.local/share"; }
    std::string TrashFiles() const { return DataHome() + "/Trash/files/"; }
    std::string TrashInfo() const { return DataHome() + "/Trash/info/"; }

private:
    static void Save(const char* pszName, std::optional<std::string>& value)
    {
        if (const char* psz = std::getenv(pszName))
            value = psz;
    }
    static void Restore(const char* pszName, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(pszName, value->c_str(), 1);
        else
            ::unsetenv(pszName);
    }

    QTemporaryDir m_dir;
    std::optional<std::string> m_home;
    std::optional<std::string> m_dataHome;
};

// What RunUnprivileged gives when root's rights cannot be dropped here.
inline const std::string kNoUnprivilegedRun = "no unprivileged run possible";

// Runs fn without the rights of root, whose permission checks always pass: when the tests
// run as root, fn runs in a child process as the user nobody, on a tree handed to nobody
// first (strTree); its text result comes back through a pipe.
inline std::string RunUnprivileged(const std::string& strTree, const std::function<std::string()>& fn)
{
    if (::geteuid() != 0)
        return fn();
    const std::string cmd = "chown -R 65534:65534 '" + strTree + "'";
    if (std::system(cmd.c_str()) != 0)
        return kNoUnprivilegedRun;
    int fds[2];
    if (::pipe(fds) != 0)
        return kNoUnprivilegedRun;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result = kNoUnprivilegedRun;
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
            result = fn();
        const ssize_t n = ::write(fds[1], result.data(), result.size());
        ::_exit(n == ssize_t(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        result.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return result;
}

// The entries that are neither files nor folders: a FIFO, a socket, a device node.
enum class SpecialFile { fifo, socket, device };

// Makes one at strPath; false where it cannot be made here (a device needs root).
inline bool MakeSpecialFile(const std::string& strPath, SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::fifo:
        return ::mkfifo(strPath.c_str(), 0644) == 0;
    case SpecialFile::device:
        return ::mknod(strPath.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    case SpecialFile::socket: {
        struct sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        if (strPath.size() >= sizeof addr.sun_path)
            return false;
        strPath.copy(addr.sun_path, strPath.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bMade = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        return bMade;
    }
    }
    return false;
}

// A link owned by somebody else (the user nobody), as another user could plant it;
// false where ownership cannot be given (not root).
inline bool MakeForeignLink(const std::string& strTarget, const std::string& strLink)
{
    return ::symlink(strTarget.c_str(), strLink.c_str()) == 0 &&
           ::lchown(strLink.c_str(), 65534, 65534) == 0;
}

// Makes the file undeletable for this process: a folder without write permission stops a
// normal user; root needs the immutable flag, which this guard takes off again.
class CUndeletable
{
public:
    explicit CUndeletable(const std::string& strFile) : m_strFile(strFile)
    {
        m_strDir = strFile.substr(0, strFile.rfind('/'));
        if (geteuid() != 0) {
            m_bDone = ::chmod(m_strDir.c_str(), 0555) == 0;
            m_bChmod = m_bDone;
            return;
        }
        const int fd = ::open(strFile.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bDone = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~CUndeletable()
    {
        if (m_bChmod) {
            ::chmod(m_strDir.c_str(), 0755);
        } else if (m_bDone) {
            const int fd = ::open(m_strFile.c_str(), O_RDONLY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
    bool IsDone() const { return m_bDone; }

private:
    std::string m_strFile;
    std::string m_strDir;
    bool m_bDone = false;
    bool m_bChmod = false;
};
