#include "model/kv_doc.h"

#include "model/kv_archive.h"
#include "platform/path_error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

CKVDoc::CKVDoc(QObject* pParent) : QObject(pParent) {}

CKVDoc::~CKVDoc() = default;

void CKVDoc::SetCurrentIndex(int i)
{
    if (i != -1)
        m_nCurrent = i;
}

void CKVDoc::ShowCurrent(int i)
{
    m_nCurrent = i;
    emit CurrentShown();
}

void CKVDoc::RemoveAt(int i)
{
    // A view's current row may follow the removal; the index goes down from where it was.
    const int nCurrent = m_nCurrent;
    RemoveRecords({i});
    m_nCurrent = std::max(nCurrent - 1, 0);
}

void CKVDoc::RemoveRecords(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    emit RowsAboutToBeRemoved(rows);
    m_list.RemoveRecords({rows.constData(), size_t(rows.size())});
    emit RowsRemoved(rows);
    SetModifiedFlag();
}

void CKVDoc::ShowRecordStatus()
{
    emit RecordStatus(m_nCurrent, m_list.GetCount());
}

int CKVDoc::FolderError(int i) const
{
    return PathError(std::string(m_list.GetAt(i)->GetPath()), checkEntry);
}

void CKVDoc::SetModifiedFlag(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit TitleChanged();
}

QString CKVDoc::GetTitle() const
{
    return m_strPathName.isEmpty() ? tr("Untitled") : QFileInfo(m_strPathName).fileName();
}

void CKVDoc::SetPathName(const QString& path)
{
    m_strPathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    emit TitleChanged();
}

void CKVDoc::DeleteContents()
{
    m_bUnreadFile = false;
    m_listFile = {};
    ReplaceList({});
}

void CKVDoc::ReplaceList(CFolderList list)
{
    emit AboutToReset();
    m_list = std::move(list);
    emit ResetDone();
}

void CKVDoc::NewDocument()
{
    DeleteContents();
    m_nCurrent = 0;
    SetPathName(QString());
    SetModifiedFlag(false);
    emit CurrentShown();
}

CKVDoc::COpenResult CKVDoc::OpenDocument(const QString& path)
{
    // Others may read the file meanwhile; the list is read whole before anything else happens.
    // Anything but a regular file (a FIFO would hang the program) cannot be opened.
    CFolderList list;
    CListFile file;
    int nError = 0;
    COpenResult opened;
    const LoadListResult result = LoadFolderListFile(QFile::encodeName(path).toStdString(), list, file, nError);
    if (result == loadNotOpened) {
        opened.m_nOutcome = QFileInfo::exists(path) ? openNotOpened : openNotFound;
        return opened;
    }
    DeleteContents();
    if (result == loadReadError) {
        NewDocument();
        opened.m_nOutcome = openReadError;
        return opened;
    }
    m_listFile = std::move(file);
    if (result == loadDamaged) {
        m_bUnreadFile = true;
        opened.m_nOutcome = openDamaged;
    } else {
        ReplaceList(std::move(list));
        opened.m_nOutcome = openDone;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    opened.m_bRestored = m_listFile.m_nRecovery == recoveryRestored;
    opened.m_ownerFault = m_listFile.m_ownerFault;
    if (!m_bUnreadFile)
        emit FileUsed(m_strPathName);
    emit CurrentShown();
    return opened;
}

CKVDoc::SaveOutcome CKVDoc::SaveDocument(const QString& path, int nAllowed)
{
    // The open list goes back to the place it was read from; another name is resolved now.
    CListFile target;
    const bool bSameFile = m_listFile.m_spot.IsSet() && QFileInfo(path).absoluteFilePath() == m_strPathName;
    int nError = 0;
    if (bSameFile)
        target = m_listFile;
    else if (!target.m_spot.Resolve(QFile::encodeName(path).toStdString(), nError))
        target = {};
    // A list another user could replace is not written over unless allowed.
    if (bSameFile && target.m_ownerFault && !(nAllowed & saveOverOwnerFault))
        return saveDocOwnerFault;
    if (!target.m_spot.IsSet())
        return saveDocInvalidName;
    // Unless allowed, the file must still be the one opened or saved here.
    const CFileStamp* pExpected = bSameFile && !(nAllowed & saveOverChanged) ? &target.m_stamp : nullptr;
    switch (m_list.StoreToFile(target.m_spot, false, pExpected, &target.m_stamp, nError)) {
    case saveDone:
        break;
    case saveChanged:
        return saveDocChanged;
    case saveNotOpened:
        return saveDocInvalidName;
    default:
        return saveDocFailed;
    }
    m_listFile = std::move(target);
    // The list now in the file is the one written here.
    m_bUnreadFile = false;
    SetPathName(path);
    SetModifiedFlag(false);
    emit FileUsed(m_strPathName);
    return saveDocDone;
}

void CKVDoc::AddRecord(CFolderData record)
{
    std::vector<CFolderData> records;
    records.push_back(std::move(record));
    AddRecords(std::move(records));
}

void CKVDoc::AddRecords(std::vector<CFolderData> records)
{
    if (records.empty())
        return;
    const int n = m_list.GetCount();
    emit RowsAboutToBeInserted(n, n + int(records.size()) - 1);
    for (CFolderData& record : records)
        m_list.Add(std::move(record));
    emit RowsInserted(n, m_list.GetCount() - 1);
    SetModifiedFlag();
}

CKVDoc::AddOutcome CKVDoc::AddFolder(const std::string& strPath, bool bMakeCurrent, bool bEvenIfListed)
{
    if (!bEvenIfListed && !m_list.IsEmpty() && m_list.FindByPath(strPath))
        return addListedAlready;
    CFolderData record;
    record.SetPath(strPath);
    AddRecord(std::move(record));
    if (bMakeCurrent)
        m_nCurrent = m_list.GetCount() - 1;
    emit CurrentShown();
    emit RecordsAdded(std::clamp(m_nFirstAdded, 0, m_list.GetCount() - 1), m_list.GetCount() - 1);
    return addDone;
}

void CKVDoc::SetCleanOptions(const QList<int>& rows, const CFolderData& options, const std::function<void()>& step)
{
    // One "now" for the command: the clock is read once, not per folder.
    const CKVDateTime now = CKVDateTime::Now();
    for (int nRow : rows) {
        // A list is copied even when its option is off, so it becomes empty then.
        m_list.GetAt(nRow)->CopyCleanOptions(options, now);
        step();
    }
    if (!rows.isEmpty())
        emit RowsChanged(rows.first(), rows.last());
    SetModifiedFlag();
    emit CurrentShown();
}

void CKVDoc::SetRecord(int i, CFolderData record)
{
    *m_list.GetAt(i) = std::move(record);
    SetModifiedFlag();
    emit RowsChanged(i, i);
}

FolderResultApplied CKVDoc::ApplyResult(const CFolderResult& result, bool bClean)
{
    const FolderResultApplied applied = m_list.ApplyResult(result, bClean);
    if (applied == resultRecorded)
        emit RowsChanged(result.m_nRow, result.m_nRow);
    return applied;
}

void CKVDoc::RemoveAll()
{
    ReplaceList({});
    SetModifiedFlag();
    emit CurrentShown();
}
