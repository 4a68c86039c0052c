#pragma once

#include "engine/clean_run.h"
#include "ui/posting_sink.h"
#include "ui/worker/update_pacer.h"
#include "ui/worker/window_worker.h"

#include <QList>
#include <QObject>
#include <memory>

class CKVView;
class CProcMsgWnd;

// "Analyzing selected" and "Cleaning selected" of the folder list view: the confirmation,
// the progress window and the worker over copies of the selected records. The worker's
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
    void OnCleanSelected();
    // True from the start of a run until its worker has ended and its last event has been
    // handled. No run starts meanwhile, even when its progress window was closed early.
    bool IsRunning() const { return m_bRunning; }

    // The progress window of the last run, or none before the first.
    CProcMsgWnd* GetProcMsgWnd() const { return m_pProcMsgWnd.get(); }

signals:
    // A run has begun: its commands are refused until RunFinished.
    void RunStarted();
    // The worker of the last run has ended and all its events have been handled.
    void RunFinished();

private:
    void StartRun(bool bClean);
    void OnEvent(const CCleanRunEvent& event);
    void OnFolderDone(const CFolderDone& done);
    void OnRunFinished(const CRunFinished& finished);
    void OnWorkerEnded();
    void ShowProgress();

    CKVView* m_pView;
    std::unique_ptr<CProcMsgWnd> m_pProcMsgWnd;
    CStopFlag m_nCancel{0};
    CPostingSink<CCleanRunEvent> m_sink;
    std::string m_strRunId; // the run's record in the clean history, written by the worker
    bool m_bRunning = false;
    bool m_bClean = false;
    int m_nItems = 0;

    // What the next update shows.
    CUpdatePacer m_pacer;
    std::string m_strFolder; // the folder started last
    int m_nDone = 0;         // folders done
    int m_nShownDone = 0;    // folders done that the bar shows
    QList<int> m_unselect;   // rows of folders found missing, ascending
    int m_nFirstChanged = 0; // rows whose records took a result: first to last
    int m_nLastChanged = -1;

    CWindowWorker m_worker; // last: it stops and waits for the worker before the rest goes
};
