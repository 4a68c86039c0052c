#include "platform/file_delete.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool MoveToTrash(const std::string& strPath, int& nError)
{
    // Without its data folder Qt would put the home trash into the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    errno = 0;
    if (QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(strPath))))
        return true;
    nError = errno != 0 ? errno : EPERM;
    return false;
}

bool RemoveFileAt(int nFolderFd, const char* pszName, const std::string& strPath, bool bRecycle,
                  int& nError)
{
    if (bRecycle)
        return MoveToTrash(strPath, nError);
    if (::unlinkat(nFolderFd, pszName, 0) == 0)
        return true;
    nError = errno;
    return false;
}

bool RemoveFile(const std::string& strPath, bool bRecycle, int& nError)
{
    return RemoveFileAt(AT_FDCWD, strPath.c_str(), strPath, bRecycle, nError);
}
