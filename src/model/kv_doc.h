#pragma once

#include "model/folder_list.h"
#include "model/folder_list_file.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

// The open folder list of the full-mode window: the records, the file they belong to,
// the unsaved-changes flag and the changes of the list as a whole. It asks the user
// nothing: each open, save and add returns what happened, and the window's file commands
// (ui/file_commands.h) turn that into their boxes and questions. It reaches the windows
// only through its signals, so it runs without any window at all.
class CKVDoc : public QObject
{
    Q_OBJECT
public:
    explicit CKVDoc(QObject* pParent = nullptr);
    ~CKVDoc() override;

    // The records are changed only through the methods below, each of which tells the
    // views with the signals of a model (about to change, changed) around the change.
    const CFolderList& GetFolderList() const { return m_list; }
    int GetCurrentIndex() const { return m_nCurrent; }
    // The row the view made current; -1 (a change of every row at once) is ignored.
    void SetCurrentIndex(int i);
    // Makes record i the current one: the views select its row and bring it into sight
    // (the last row where the list is shorter).
    void ShowCurrent(int i);
    // Removes and destroys record i; the current index goes down by one.
    void RemoveAt(int i);
    // Removes and destroys the records at these ascending indexes in one pass and with one
    // pair of signals however many they are, leaving the current index to the caller.
    void RemoveRecords(const QList<int>& rows);
    // Reports the record position (RecordStatus) for the windows to show.
    void ShowRecordStatus();
    // 0 when the folder of record i is there (a link counts), else the system's error.
    int FolderError(int i) const;

    void SetModifiedFlag(bool bModified = true);
    bool IsModified() const { return m_bModified; }
    // Empty for an untitled list.
    QString GetPathName() const { return m_strPathName; }
    // The file name, or "Untitled".
    QString GetTitle() const;

    // What an open did. The list is unchanged after openNotFound and openNotOpened; it is
    // a new untitled one after openReadError.
    enum OpenOutcome {
        openNotFound,  // no file by that name
        openNotOpened, // no regular file could be opened there (a FIFO is never waited on)
        openReadError, // the file could not be read to its end
        openDamaged,   // no whole list: an empty list under its name, which Save never writes over
        openDone,
    };
    struct COpenResult
    {
        OpenOutcome m_nOutcome = openNotOpened;
        // A save in place that was cut off has been undone: the list is the one before it.
        bool m_bRestored = false;
        // Why another user could replace the list; none when nobody could.
        COwnerFault m_ownerFault;
        // The list now holds the file (openDamaged counts: the file is the open one).
        bool Opened() const { return m_nOutcome == openDamaged || m_nOutcome == openDone; }
    };
    // What a save did. A save that would write over a list another user could replace, or
    // over one another program saved since, stops before writing unless allowed.
    enum SaveOutcome {
        saveDocDone,
        saveDocInvalidName, // no list can be written under that name
        saveDocFailed,      // writing failed: the old file is kept whole
        saveDocOwnerFault,  // the open list's file could be replaced by another user (GetOwnerFault)
        saveDocChanged,     // another program saved the file since it was opened or saved here
    };
    // What SaveDocument may write over (an answer to its question): flags.
    enum { saveOverOwnerFault = 1, saveOverChanged = 2 };

    // A new untitled list.
    void NewDocument();
    // Reads the list at path whole; the document asks nothing (the file commands do).
    COpenResult OpenDocument(const QString& path);
    // Writes the list atomically under path, within what nAllowed (saveOver...) allows.
    SaveOutcome SaveDocument(const QString& path, int nAllowed = 0);
    // Save must ask for a name: the list is untitled, or its file could not be read.
    bool NeedsName() const { return m_strPathName.isEmpty() || m_bUnreadFile; }
    // Why another user could replace the open list's file; none when nobody could.
    const COwnerFault& GetOwnerFault() const { return m_listFile.m_ownerFault; }

    // Changes of the list. Each marks the document modified.
    // Appends the record as it is.
    void AddRecord(CFolderData record);
    // Appends these records as they are, in one change however many they are.
    void AddRecords(std::vector<CFolderData> records);
    enum AddOutcome { addDone, addListedAlready };
    // Adds a record for the folder, unless the list holds it already and not bEvenIfListed.
    // The new record becomes the current one when bMakeCurrent.
    AddOutcome AddFolder(const std::string& strPath, bool bMakeCurrent, bool bEvenIfListed = false);
    // Every record leaves the list.
    void RemoveAll();
    // The records added from now on are one batch (a "Find and add" session): the views
    // select the batch alone, so no row selected before goes into the next command.
    void BeginAdding() { m_nFirstAdded = m_list.GetCount(); }
    // Copies the clean options of the record to the records of these ascending rows, calling
    // step after each.
    void SetCleanOptions(const QList<int>& rows, const CFolderData& options, const std::function<void()>& step);
    // Record i becomes this one (its clean options as a dialog left them).
    void SetRecord(int i, CFolderData record);

    // A run's result for its row (FolderResultApplied): the one way a run's result reaches
    // an open list. It does not mark the document modified: the run changed no option.
    FolderResultApplied ApplyResult(const CFolderResult& result, bool bClean);

signals:
    // The model's signals, in its order: every "about to" signal comes while the records
    // are as before, its partner once they have changed.
    // Every record is replaced (a new or opened list, Remove all).
    void AboutToReset();
    void ResetDone();
    // Records nFirst..nLast come in (are) at these indexes.
    void RowsAboutToBeInserted(int nFirst, int nLast);
    void RowsInserted(int nFirst, int nLast);
    // The records at these ascending indexes (of the list before the removal) go (went).
    void RowsAboutToBeRemoved(const QList<int>& rows);
    void RowsRemoved(const QList<int>& rows);
    // Records nFirst..nLast changed in place.
    void RowsChanged(int nFirst, int nLast);

    // The views select the current record and bring it into sight.
    void CurrentShown();
    // These records were added, the last just now: views select them and no other row.
    void RecordsAdded(int nFirst, int nLast);
    // The path or the modified flag changed.
    void TitleChanged();
    // The current record's index and the record count.
    void RecordStatus(int nCurrent, int nCount);
    // A file was opened or saved under this path (for the recent-file list).
    void FileUsed(const QString& path);

private:
    void DeleteContents();
    // The list becomes this one, with the reset signals around.
    void ReplaceList(CFolderList list);
    void SetPathName(const QString& path);

    CFolderList m_list;
    // Where the open list was read or last saved, and what was there then.
    CListFile m_listFile;
    int m_nCurrent = 0;
    bool m_bModified = false;
    QString m_strPathName;
    // The open file could not be read: its list is empty, and Save asks for a name.
    bool m_bUnreadFile = false;
    int m_nFirstAdded = 0;       // the first record of the current batch of adds
};
