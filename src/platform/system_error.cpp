#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorCause(int nError)
{
    char buf[256];
    // The GNU strerror_r may return a static text instead of filling buf.
    return strerror_r(nError, buf, sizeof buf);
}

std::string SystemErrorText(int nError)
{
    return SystemErrorCause(nError) + ".\n";
}

bool FolderIsGone(int nError)
{
    return nError == ENOENT || nError == ENOTDIR;
}
