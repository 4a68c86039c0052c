#pragma once

#include "platform/volumes.h"
#include "search/folder_search.h"
#include "ui/search/listing_failures.h"
#include "ui/worker/busy_dialog.h"
#include "ui/worker/window_run.h"

#include <QIcon>
#include <memory>
#include <vector>

class CKVDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QPushButton;

// "Find folder": finds folders by name on one drive, on a worker, and adds chosen results
// to the document's list as new records.
class CFindFolderDlg : public CBusyDialog
{
    Q_OBJECT
public:
    CFindFolderDlg(CKVDoc* pDoc, std::vector<CVolume> volumes, QWidget* pParent = nullptr);
    ~CFindFolderDlg() override;

    // "Find and add": the dialog over the mounted volumes; "Error while adding the new
    // folder." when it did not run.
    static void Open(CKVDoc* pDoc, QWidget* pParent);
    bool IsBusy() const override { return m_run.IsRunning(); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnDriveChosen(int nIndex);
    void SelectFirstFixed();
    void OnFind();
    void FinishSearch();
    void OnSearchEvent(const CFolderSearchEvent& event);
    void ShowReports();
    void UpdateResultButtons();
    void OnRemove();
    void OnRemoveAll();
    void OnAddAll();
    void OnAddSelected();
    // Adds the row's folder unless the user declines a duplicate; true when added.
    bool AddRow(int nRow, const QString& caption);

    CKVDoc* const m_pDoc;
    std::vector<CVolume> m_volumes;
    const QIcon m_folderIcon; // every found row's

    QLineEdit* m_pName;
    QComboBox* m_pDrives;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pNoMatchCase;
    QPushButton* m_pFind;
    QPushButton* m_pStop;
    QLabel* m_pStatus1;
    QLabel* m_pStatus2;
    QTableWidget* m_pResults;
    QPushButton* m_pAddAll;
    QPushButton* m_pAddSelected;
    QPushButton* m_pRemove;
    QPushButton* m_pRemoveAll;
    QPushButton* m_pClose;

    CListingFailures m_failures; // before the run that feeds it
    // What the search reported and the window has not shown yet.
    std::vector<std::string> m_unshownFound;
    std::string m_strStatus;
    bool m_bNewStatus = false;
    CWindowRun<CFolderSearchEvent> m_run; // last: it ends its worker before the rest goes
};
