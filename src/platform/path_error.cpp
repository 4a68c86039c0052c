/*
 * Tests a path by lstat, stat or a real open, and returns errno straight away.
 */
#include "platform/path_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PathError(const std::string& strPath, PathCheck nCheck)
{
    struct stat st;
    int nResult = 0;
    switch (nCheck) {
    case checkEntry:
        nResult = ::lstat(strPath.c_str(), &st);
        break;
    case checkTarget:
        nResult = ::stat(strPath.c_str(), &st);
        break;
    case checkReadable: {
        // O_NONBLOCK keeps a FIFO with no writer from blocking the open; O_NOCTTY keeps a terminal
        // from becoming the controlling one.
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return errno;
        ::close(fd);
        break;
    }
    }
    return nResult == 0 ? 0 : errno;
}
