/*
 * Reads a list file from a place resolved once and records in the caller's CListFile what was
 * found there. It checks who could replace the file, settles a save in place that was cut off, and
 * then reads the records through CKVArchive. Each stage maps its failure to one LoadListResult, so
 * a caller learns where reading stopped.
 */
#include "model/folder_list_file.h"

#include "model/kv_archive.h"
#include "platform/unique_fd.h"

#include <QFile>
#include <cerrno>

LoadListResult LoadFolderListFile(const std::string& strPath, CFolderList& list, CListFile& file, int& nError,
                                  ListOwnerRule nRule)
{
    CListFile found;
    if (!found.m_spot.Resolve(strPath, nError))
        return loadNotOpened;
    // The caller's file is replaced only after Resolve succeeds.
    file = std::move(found);
    return LoadFolderListFile(file, list, nError, nRule);
}

LoadListResult LoadFolderListFile(CListFile& file, CFolderList& list, int& nError, ListOwnerRule nRule)
{
    // Anything but a regular file (a FIFO would hang the reading) cannot be opened.
    int fd = OpenRegularFileAt(file.m_spot, file.m_stamp, nError);
    if (fd < 0)
        return loadNotOpened;
    CUniqueFd opened(fd);
    // The fault is stored even when reading goes on, so that a window can report it.
    file.m_ownerFault = CheckOwnerRule(file.m_spot.DirFd(), file.m_spot.Name(), fd);
    if (file.m_ownerFault && nRule == ownerOwnOnly)
        return loadNotOwn;
    // Only the running user's own file (or root's) is settled: a copy names its owner.
    file.m_nRecovery = SettleRecoveryCopy(file.m_spot, nError);
    if (file.m_nRecovery == recoveryFailed)
        return loadReadError;
    if (file.m_nRecovery == recoveryRestored) {
        // After a restore the place holds other content, so it is opened again and takes a new
        // stamp. opened then holds the new descriptor.
        opened.Reset(fd = OpenRegularFileAt(file.m_spot, file.m_stamp, nError));
        if (fd < 0)
            return loadNotOpened;
    }
    QFile qfile;
    // With DontCloseHandle, closing the descriptor stays with opened.
    if (!qfile.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        nError = EIO;
        return loadNotOpened;
    }
    // An empty file is an empty list, and list is left unchanged.
    if (qfile.size() == 0)
        return loadDone;
    CKVArchive ar(&qfile, CKVArchive::load);
    int32_t ok = 1;
    list.Load(ar, &ok);
    // A device error also stops the load and clears ok. It is checked first, so it reads as a read
    // error rather than as damage.
    if (ar.ReadFailed())
        return loadReadError;
    return ok ? loadDone : loadDamaged;
}
