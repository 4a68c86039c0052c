#pragma once

#include "engine/clean_run.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class CKVView;
class CProcMsgWnd;
class QThread;

// "Analyzing selected" and "Cleaning selected" of the folder list view: the confirmation,
// the progress window and the worker over the selected rows. The worker reaches the
// progress window, the rows and the records only through synchronous calls onto the
// interface thread, so the view never reads a record while it is being written.
class CCleanCommands : public QObject, private CCleanRunSink
{
    Q_OBJECT
public:
    // Runs the clean confirmation with the address of the Recycle Bin choice; 6 for "Yes".
    using ConfirmFn = std::function<int(int* pbRecycle)>;

    explicit CCleanCommands(CKVView* pView);
    ~CCleanCommands() override;

    void OnAnalyzeSelected(); // 32777
    void OnCleanSelected();   // 32783
    // True while a worker of an earlier run has not finished. No run starts meanwhile,
    // even when its progress window was closed early.
    bool IsRunning() const;

    // The confirmation is the "Clean selected" dialog unless replaced (tests answer here).
    void SetConfirm(ConfirmFn fnConfirm) { m_fnConfirm = std::move(fnConfirm); }
    int GetRecycle() const { return m_bRecycle; }
    // The progress window of the last run, or none before the first.
    CProcMsgWnd* GetProcMsgWnd() const { return m_pProcMsgWnd.get(); }

signals:
    // The worker of the last run has ended.
    void RunFinished();

private:
    void StartRun(bool bClean);

    // The worker's calls, each carried out on the interface thread.
    template <class F>
    void OnInterfaceThread(F&& f);
    void SetRange(int nLower, int nUpper, int nStep) override;
    void SetMessage(const std::string& text) override;
    int StepIt() override;
    void SetTitle(const std::string& text) override;
    void HideBar() override;
    void SetDoneLook(bool bDone) override;
    void SetButtonText(const std::string& text) override;
    void ShowNote(const std::string& text, bool bSilent) override;
    bool FetchRecord(int nRow, CFolderData& record) override;
    void StoreResult(int nRow, const std::string& strPath, const std::string& strResult,
                     const CKVDateTime& dtClean) override;
    void UnselectRow(int nRow) override;

    CKVView* m_pView;
    std::unique_ptr<CProcMsgWnd> m_pProcMsgWnd;
    std::atomic<int> m_nCancel{0};
    int m_bRecycle = 0;
    ConfirmFn m_fnConfirm;
    QThread* m_pThread = nullptr;
    // Set once the owner is going away: the worker's calls then do nothing.
    bool m_bClosing = false;
};
