#include "platform/path_error.h"

#include <cerrno>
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
    case checkReadable:
        nResult = ::access(strPath.c_str(), R_OK);
        break;
    }
    return nResult == 0 ? 0 : errno;
}
