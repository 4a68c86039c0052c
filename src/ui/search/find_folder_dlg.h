#pragma once

#include "engine/worker.h"
#include "platform/volumes.h"
#include "ui/posting_sink.h"
#include "ui/search/listing_failures.h"
#include "ui/worker/busy_dialog.h"
#include "ui/worker/update_pacer.h"
#include "ui/worker/window_worker.h"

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
    bool IsBusy() const override { return m_worker.IsRunning(); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    class CSearchPoster;
    struct CSearchEvent;

    void OnDriveChosen(int nIndex);
    void SelectFirstFixed();
    void OnFind();
    void FinishSearch();
    void OnSearchEvent(const CSearchEvent& event);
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
    CStopFlag m_nStop{0};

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

    CListingFailures m_failures; // before the poster that feeds it
    // What the search reported and the window has not shown yet.
    std::vector<std::string> m_unshownFound;
    std::string m_strStatus;
    bool m_bNewStatus = false;
    CUpdatePacer m_pacer;
    std::unique_ptr<CPostingSink<CSearchEvent>> m_pSearchSink;
    std::unique_ptr<CSearchPoster> m_pSearchPoster;
    CWindowWorker m_worker; // after the sinks, so it ends before them
};
