#pragma once

#include "platform/volumes.h"
#include "search/file_clean_run.h"
#include "search/search_folder_tree.h"
#include "ui/search/found_file_model.h"
#include "ui/search/listing_failures.h"
#include "ui/search/search_animation.h"
#include "ui/worker/busy_dialog.h"
#include "ui/worker/window_run.h"

#include <vector>

class CDriveChecklist;
class CFoundFileView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// "File Clean": finds files by a mask on the marked drives and deletes them, at once
// ("Delete", compact form) or after a review ("Find", then "Delete file" on chosen rows,
// expanded form). Searches and deletions run on one worker at a time; "Stop" ends them.
class CFileCleanDlg : public CBusyDialog
{
    Q_OBJECT
public:
    // The result of "Continue with KV full mode" in short mode.
    static constexpr int kContinueFullMode = 9;

    // The drive list shows the volumes given (the mounted ones, for the program).
    // bShortMode: the dialog is the program's only window and offers the short-mode menu.
    CFileCleanDlg(std::vector<CVolume> volumes, bool bShortMode, QWidget* pParent = nullptr);
    ~CFileCleanDlg() override;

    // "File clean" of the main window: the dialog over the mounted volumes.
    static void Open(QWidget* pParent);
    // True while a search or a deletion runs.
    bool IsBusy() const override { return m_search.IsRunning() || m_delete.IsRunning(); }

private:
    void showEvent(QShowEvent* pEvent) override;
    void SetAdvanced(bool bAdvanced);
    void StartSearch(bool bDelete);
    void FinishSearch(bool bRefused);
    void EnableForSearch(bool bBusy);
    void UpdateListButtons();
    void OnSearchEvent(const CSearchEvent& event);
    // The status line of the next show: the folder searched, or the file deleted.
    void SetStatus(bool bDeleting, const std::string& strPath);
    void ShowReports();
    void OnStop();
    void OnSelectAll();
    void OnRemove();
    void OnDeleteFile();
    void OnDeleteEvent(const CChosenFileEvent& event);
    void OnDeleteEnded();
    void OnClearFind();
    void ShowSummary(const QString& summary);

    bool m_bAdvanced = false;
    bool m_bDelete = false;
    CSearchCounters m_counters;
    int m_nKeptHours = 0; // the age guard's period of the last search or deletion
    int m_nLastHandled = -1; // position of the last row a deletion handled

    CDriveChecklist* m_pDrives;
    QLineEdit* m_pMask;
    QCheckBox* m_pNoMatchCase;
    QCheckBox* m_pRecycle;
    QPushButton* m_pAdvanced;
    QPushButton* m_pDelete;
    QPushButton* m_pStop;
    QPushButton* m_pClose;
    QPushButton* m_pFind;
    QVBoxLayout* m_pButtons;
    QLabel* m_pStatus1;
    QLabel* m_pStatus2;
    QWidget* m_pExpanded;
    CFoundFileView* m_pFound;
    QPushButton* m_pSelectAll;
    QPushButton* m_pRemove;
    QPushButton* m_pDeleteFile;
    QPushButton* m_pClearFind;
    QLabel* m_pCount;
    CSearchAnimation* m_pAnimation;

    CFoundFileModel m_model;
    CListingFailures m_failures; // before the run that feeds it
    // What SetStatus gave.
    bool m_bNewStatus = false;
    bool m_bDeleting = false;
    std::string m_strStatus;
    // One worker at a time: a search ("Find", "Delete") or a deletion of chosen rows ("Delete
    // file"). Last: each ends its worker before the rest goes.
    CWindowRun<CSearchEvent> m_search;
    CWindowRun<CChosenFileEvent> m_delete;
};
