#pragma once

#include "engine/clean_run.h"
#include "engine/preview_clean.h"
#include "ui/worker/window_run.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class CKVView;
class CPreviewDlg;
class CProcMsgWnd;

// "Analyzing selected", "Preview selected" and "Cleaning selected" of the folder list view,
// and the preview's "Clean checked": the confirmation, the progress window and the worker
// over copies of the selected records. A preview is an analyze that lists what it counts;
// at its end the preview window opens in place of the result. The preview's clean is a
// clean of the checked files, with the clean's progress, result and record stamps. The worker's
// events come back here in order; each is counted and applied to its record at once (a
// result lands on a record only where its row still holds the same folder), while the
// progress window, the unselected rows and the redrawn rows follow a few times a second,
// as fast as a person can read, however fast the folders go by.
class CCleanCommands : public QObject
{
    Q_OBJECT
public:
    explicit CCleanCommands(CKVView* pView);
    ~CCleanCommands() override;

    void OnAnalyzeSelected();
    void OnPreviewSelected();
    void OnCleanSelected();
    // True from the start of a run until its worker has ended and its last event has been
    // handled. No run starts meanwhile, even when its progress window was closed early.
    bool IsRunning() const { return m_bRunning; }
    // The selected rows, in list order, with copies of their records.
    CCleanRunParams SelectedItems() const;
    // What the last run, when it was an analyze or a preview, found per folder and file
    // type; none after any other run, and while a run goes on.
    const CSpaceNow* GetSpaceNow() const { return m_bNowReady ? &m_now : nullptr; }

    // The progress window of the last run, or none before the first.
    CProcMsgWnd* GetProcMsgWnd() const { return m_pProcMsgWnd.get(); }
    // The preview window of the last preview while it is open.
    CPreviewDlg* GetPreviewDlg() const;

signals:
    // A run has begun: its commands are refused until RunFinished.
    void RunStarted();
    // The worker of the last run has ended and all its events have been handled.
    void RunFinished();

private:
    enum RunKind { runAnalyze, runPreview, runClean, runPreviewClean };
    void StartRun(RunKind nKind);
    // The question before a clean; false when the user does not go on.
    static bool AskToClean(bool& bRecycle);
    // "Clean checked" of the open preview: its question, then a clean of its checked files.
    void OnCleanChecked();
    // The clean history's record of a run that may delete, as its parameters name it.
    CRunHistory History(std::string strSpaceKind = {}) const;
    // Opens the progress window and starts body on the worker; false when nothing started.
    bool BeginRun(RunKind nKind, int nItems, std::function<void(CWorkerSink<CCleanRunEvent>*)> body);
    void OnEvent(const CCleanRunEvent& event);
    void OnFolderDone(const CFolderDone& done);
    void OnRunFinished(const CRunFinished& finished);
    void OnWorkerEnded();
    void ShowProgress();

    CKVView* m_pView;
    std::unique_ptr<CProcMsgWnd> m_pProcMsgWnd;
    std::string m_strRunId; // the run's record in the clean history, as its end reported it
    bool m_bRunning = false;
    RunKind m_nKind = runAnalyze;
    bool m_bClean = false;
    int m_nItems = 0;
    CPreviewList m_preview;         // written by a preview's worker, read after its end
    std::vector<uint8_t> m_removed; // written by a preview clean's worker, read after its end
    CSpaceNow m_now;                // written by an analyze's or a preview's worker, read after its end
    bool m_bNowReady = false;
    bool m_bPreviewReady = false;   // a preview ran to its end: its window opens next
    QString m_previewKeptNote;      // the note on the files its age guard kept
    QPointer<CPreviewDlg> m_pPreviewDlg;

    // What the next update shows.
    std::string m_strFolder; // the folder started last
    int m_nDone = 0;         // folders done
    int m_nShownDone = 0;    // folders done that the bar shows
    QList<int> m_unselect;   // rows of folders found missing, ascending

    // Its stop flag is 0 while a run goes on; 1 once a stop was asked for or the run has
    // ended (or could not start): the worker stops before its next folder, and the progress
    // window's button closes the window instead of asking to stop. Last: it stops and waits
    // for the worker before the rest goes.
    CWindowRun<CCleanRunEvent> m_run;
};
