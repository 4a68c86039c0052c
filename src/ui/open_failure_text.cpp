#include "ui/open_failure_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
QString Text(const char* psz)
{
    return QCoreApplication::translate("OpenFailureText", psz);
}
} // namespace

QString OpenFailureText(const std::string& strPath)
{
    // O_NONBLOCK: a FIFO must not hang the window.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return Text("The file name association is incomplete or invalid.");
    }
    switch (errno) {
    case EACCES:
    case EPERM:
        return Text("The operating system denied access to the specified file.");
    case ENOMEM:
        return Text("There was not enough memory to complete the operation.");
    case EMFILE:
    case ENFILE:
        return Text("The operating system is out of memory or resources.");
    case ETXTBSY:
        return Text("A sharing violation occurred.");
    default:
        return Text("Unknown system error.");
    }
}
