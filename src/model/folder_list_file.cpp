#include "model/folder_list_file.h"

#include "model/kv_archive.h"
#include "platform/unique_fd.h"

#include <QFile>
#include <cerrno>

LoadListResult LoadFolderListFile(const std::string& strPath, CFolderList& list, CListFile& file, int& nError)
{
    CListFile found;
    if (!found.m_spot.Resolve(strPath, nError))
        return loadNotOpened;
    file = std::move(found);
    return LoadFolderListFile(file, list, nError);
}

LoadListResult LoadFolderListFile(CListFile& file, CFolderList& list, int& nError)
{
    // Anything but a regular file (a FIFO would hang the reading) cannot be opened.
    const int fd = OpenRegularFileAt(file.m_spot, file.m_stamp, nError);
    QFile qfile;
    if (fd < 0)
        return loadNotOpened;
    if (!qfile.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        CUniqueFd unopened(fd);
        nError = EIO;
        return loadNotOpened;
    }
    if (qfile.size() == 0)
        return loadDone; // no save in place writes an empty file: it has no recovery copy
    CKVArchive ar(&qfile, CKVArchive::load);
    int32_t ok = 1;
    list.Load(ar, &ok);
    if (ar.ReadFailed())
        return loadReadError;
    if (!ok)
        return loadDamaged;
    // A save in place cut off after its write, or before it, leaves a copy no longer needed.
    if (HasRecoveryCopy(file.m_stamp))
        DropRecoveryCopy(file.m_stamp);
    return loadDone;
}

bool CanRestoreFolderListFile(const CListFile& file)
{
    return file.m_spot.IsSet() && HasRecoveryCopy(file.m_stamp);
}

LoadListResult RestoreFolderListFile(CListFile& file, CFolderList& list, int& nError)
{
    if (!RestoreRecoveryCopy(file.m_spot, nError))
        return loadNotOpened;
    list.DeleteAll();
    return LoadFolderListFile(file, list, nError);
}
