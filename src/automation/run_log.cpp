#include "automation/run_log.h"

#include "kv_version.h"
#include "platform/program_folder.h"

#include <QDateTime>
#include <QLocale>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char g_szHeader[] = KV_APP_CAPTION " LOG file\n============================\n";

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Opens the log for appending; a new file gets the header first. Anything but a regular
// file (a FIFO would block the event) is refused. -1 when it cannot be opened nor made.
int OpenLog()
{
    const std::string strPath = LogFilePath();
    bool bNew = false;
    int fd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
        bNew = fd >= 0;
    }
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0 ||
        (bNew && !WriteAll(fd, g_szHeader))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string Now()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

} // namespace

std::string LogFilePath()
{
    return GetDataFolder() + "kv.log";
}

std::string LogEntry(LogKind nKind, const std::string& strText)
{
    switch (nKind) {
    case logStart:
        return "\nStart event:\t" + Now() + "\nSource:\t\t" + strText;
    case logComplete:
        return "\nComplete event:\t" + Now() + "\n---";
    default:
        return "\n" + strText;
    }
}

bool AppendLog(const std::string& strEntry)
{
    const int fd = OpenLog();
    if (fd < 0)
        return false;
    // One write per entry, so entries never interleave.
    const bool bOk = WriteAll(fd, strEntry);
    ::close(fd);
    return bOk;
}

bool WriteLog(LogKind nKind, const std::string& strText)
{
    return AppendLog(LogEntry(nKind, strText));
}

bool WriteLogAndEcho(LogKind nKind, const std::string& strText)
{
    const std::string strEntry = LogEntry(nKind, strText);
    const bool bLogged = AppendLog(strEntry);
    WriteAll(STDOUT_FILENO, strEntry.substr(1) + "\n");
    return bLogged;
}

bool MakeLogFile()
{
    const int fd = OpenLog();
    if (fd >= 0)
        ::close(fd);
    return ::access(LogFilePath().c_str(), F_OK) == 0;
}
