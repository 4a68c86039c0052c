#include "model/kv_doc.h"

#include "kv_version.h"
#include "platform/user_io.h"
#include "model/kv_archive.h"
#include "platform/path_error.h"
#include "platform/program_folder.h"
#include "platform/volumes.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

QString AppCaption()
{
    return QStringLiteral(KV_APP_CAPTION);
}

} // namespace

CKVDoc::CKVDoc(QObject* pParent) : QObject(pParent) {}

CKVDoc::~CKVDoc() = default;

QStringList CKVDoc::FileFilters()
{
    return {tr("KV Files (*.kvl)"), tr("All Files (*)")};
}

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

bool CKVDoc::SaveModified()
{
    if (!m_bModified)
        return true;
    const int answer = CUserIO::Get().MessageBox(tr("Save changes to %1?").arg(GetTitle()), AppCaption(),
                                                  CUserIO::iconWarning, CUserIO::btnYesNoCancel);
    if (answer == CUserIO::ansYes)
        return OnFileSave();
    return answer == CUserIO::ansNo;
}

void CKVDoc::NewDocument()
{
    DeleteContents();
    m_nCurrent = 0;
    SetPathName(QString());
    SetModifiedFlag(false);
    emit CurrentShown();
}

void CKVDoc::OnFileNew()
{
    if (SaveModified())
        NewDocument();
}

QString CKVDoc::OwnerFaultText(const COwnerFault& fault)
{
    const QString path = QString::fromStdString(fault.m_strPath);
    switch (fault.m_nKind) {
    case COwnerFault::notOwned:
        return tr("It is owned by another user (%1).").arg(fault.m_uid);
    case COwnerFault::writable:
        return tr("Group or others may write it.");
    case COwnerFault::folderNotOwned:
        return tr("The folder %1 above it is owned by another user (%2).").arg(path).arg(fault.m_uid);
    case COwnerFault::folderWritable:
        return tr("The folder %1 above it may be written by other users.").arg(path);
    default:
        return tr("Its owner could not be checked.");
    }
}

void CKVDoc::OnFileOpen()
{
    if (!SaveModified())
        return;
    const QString path = CUserIO::Get().OpenFileName(tr("Open"), QFileInfo(m_strPathName).path(), FileFilters());
    if (!path.isEmpty())
        OpenDocument(path);
}

bool CKVDoc::OpenWithQuestion(const QString& path)
{
    return SaveModified() && OpenDocument(path);
}

bool CKVDoc::OpenDocument(const QString& path)
{
    // Others may read the file meanwhile; the list is read whole before anything else happens.
    // Anything but a regular file (a FIFO would hang the program) cannot be opened.
    CFolderList list;
    CListFile file;
    int nError = 0;
    const LoadListResult result = LoadFolderListFile(QFile::encodeName(path).toStdString(), list, file, nError);
    if (result == loadNotOpened) {
        const QString text = QFileInfo::exists(path)
            ? tr("Failed to open document.")
            : tr("%1\nCannot find this file.\nPlease verify that the correct path and file name are given.")
                  .arg(path);
        CUserIO::Get().MessageBox(text, AppCaption(), CUserIO::iconWarning);
        return false;
    }
    DeleteContents();
    if (result == loadReadError) {
        CUserIO::Get().MessageBox(tr("Failed to open document."), AppCaption(), CUserIO::iconWarning);
        NewDocument();
        return false;
    }
    m_listFile = std::move(file);
    if (result == loadDamaged) {
        const QString text = tr("Can't read data from %1\nFile is not accessible or corrupted.")
                                 .arg(QFileInfo(path).absoluteFilePath());
        m_bUnreadFile = true;
        CUserIO::Get().MessageBox(text, AppCaption(), CUserIO::iconWarning);
    } else {
        ReplaceList(std::move(list));
    }
    SetPathName(path);
    SetModifiedFlag(false);
    // A save in place that was cut off has been undone: the list is the one before it.
    if (m_listFile.m_nRecovery == recoveryRestored)
        CUserIO::Get().MessageBox(tr("%1\nThe list was damaged by a save that did not end.\nIt was restored from "
                                     "the copy kept before that save.")
                                      .arg(m_strPathName),
                                  AppCaption(), CUserIO::iconInformation);
    if (m_listFile.m_ownerFault)
        CUserIO::Get().MessageBox(tr("%1\n%2\nAnother user could replace this list, so an unattended event refuses "
                                     "to run it.")
                                      .arg(m_strPathName, OwnerFaultText(m_listFile.m_ownerFault)),
                                  AppCaption(), CUserIO::iconWarning);
    if (!m_bUnreadFile)
        emit FileUsed(m_strPathName);
    emit CurrentShown();
    return true;
}

bool CKVDoc::SaveDocument(const QString& path)
{
    // The open list goes back to the place it was read from; another name is resolved now.
    CListFile target;
    const bool bSameFile = m_listFile.m_spot.IsSet() && QFileInfo(path).absoluteFilePath() == m_strPathName;
    int nError = 0;
    if (bSameFile)
        target = m_listFile;
    else if (!target.m_spot.Resolve(QFile::encodeName(path).toStdString(), nError))
        target = {};
    // A list another user could replace is not written over without asking.
    if (bSameFile && target.m_ownerFault &&
        CUserIO::Get().MessageBox(tr("%1\n%2\nAnother user could replace this list. Do you want to save it there "
                                     "anyway?")
                                      .arg(m_strPathName, OwnerFaultText(target.m_ownerFault)),
                                  AppCaption(), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return false;
    SaveResult result = saveNotOpened;
    if (target.m_spot.IsSet()) {
        result = m_list.StoreToFile(target.m_spot, false, bSameFile ? &target.m_stamp : nullptr, &target.m_stamp, nError);
        // Another program saved the list since it was opened or saved here.
        if (result == saveChanged) {
            if (CUserIO::Get().MessageBox(tr("%1\nThe file has been changed by another program since it was opened "
                                             "or saved.\nDo you want to overwrite it?")
                                              .arg(m_strPathName),
                                          AppCaption(), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
                return false;
            result = m_list.StoreToFile(target.m_spot, false, nullptr, &target.m_stamp, nError);
        }
    }
    if (result != saveDone) {
        CUserIO::Get().MessageBox(result == saveNotOpened ? tr("Invalid filename.") : tr("Failed to save document."),
                                  AppCaption(), CUserIO::iconWarning);
        return false;
    }
    m_listFile = std::move(target);
    SetPathName(path);
    SetModifiedFlag(false);
    emit FileUsed(m_strPathName);
    return true;
}

bool CKVDoc::OnFileSave()
{
    // A file that could not be read is never written over without asking.
    if (m_strPathName.isEmpty() || m_bUnreadFile)
        return OnFileSaveAs();
    return SaveDocument(m_strPathName);
}

bool CKVDoc::OnFileSaveAs()
{
    const QString suggested = m_strPathName.isEmpty() ? GetTitle() + QStringLiteral(".kvl") : m_strPathName;
    const QString path = CUserIO::Get().SaveFileName(tr("Save As"), suggested, FileFilters(), QStringLiteral("kvl"));
    if (path.isEmpty() || !SaveDocument(path))
        return false;
    m_bUnreadFile = false;
    return true;
}

void CKVDoc::OnAddManually()
{
    CUserIO& io = CUserIO::Get();
    const std::string path = io.ChooseFolder(tr("Select folder:"), m_strLastChosen);
    if (path.empty())
        return;
    m_strLastChosen = path;
    if (IsProgramFolder(path)) {
        io.MessageBox(tr("You can not add Kelvane's folder."), tr("Attention"), CUserIO::iconWarning);
        return;
    }
    if (GetDriveType(path) != driveUnknown &&
        io.MessageBox(tr("This root directory. Using the root directory strongly not recommended.\n"
                         "Are You sure that want to clean the root directory?"),
                      tr("Attention"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return;
    BeginAdding();
    AddFolder(path, tr("\nAre You sure to continue anyway?"), tr("Add New Folder"), true);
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

bool CKVDoc::AddFolder(const std::string& strPath, const QString& continueQuestion, const QString& caption,
                       bool bMakeCurrent)
{
    if (!m_list.IsEmpty() && m_list.FindByPath(strPath) &&
        CUserIO::Get().MessageBox(tr("Folder already exist:\n") + QString::fromUtf8(strPath) + continueQuestion,
                                  caption, CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return false;
    CFolderData record;
    record.SetPath(strPath);
    AddRecord(std::move(record));
    if (bMakeCurrent)
        m_nCurrent = m_list.GetCount() - 1;
    emit CurrentShown();
    emit RecordsAdded(std::clamp(m_nFirstAdded, 0, m_list.GetCount() - 1), m_list.GetCount() - 1);
    return true;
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

void CKVDoc::OnRemoveAll()
{
    const int answer = CUserIO::Get().MessageBox(tr("All folders will be removed from folderlist.\nAre You Sure?"),
                                                 tr("Delete All Folders"), CUserIO::iconQuestion,
                                                 CUserIO::btnYesNo);
    if (answer != CUserIO::ansYes)
        return;
    ReplaceList({});
    SetModifiedFlag();
    emit CurrentShown();
}
