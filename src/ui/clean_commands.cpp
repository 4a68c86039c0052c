#include "ui/clean_commands.h"

#include "model/kv_doc.h"
#include "platform/user_io.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/preview/preview_dlg.h"
#include "ui/proc_msg_wnd.h"

#include <QThread>
#include <QTimer>

namespace {
// How often the progress window follows the worker: about as often as a person can read.
constexpr int kShowIntervalMs = 100;
} // namespace

CCleanCommands::CCleanCommands(CKVView* pView)
    : m_pView(pView), m_sink(this, [this](const CCleanRunEvent& event) { OnEvent(event); }),
      m_pShowTimer(new QTimer(this))
{
    m_pShowTimer->setSingleShot(true);
    m_pShowTimer->setInterval(kShowIntervalMs);
    // The update falls due: show what came meanwhile, then wait another interval.
    connect(m_pShowTimer, &QTimer::timeout, this, [this] {
        if (m_bUnshown) {
            ShowProgress();
            m_pShowTimer->start();
        }
    });
}

CCleanCommands::~CCleanCommands()
{
    if (m_pThread) {
        // The worker finishes its current folder; it never waits for this thread, and its
        // events still queued go with this object.
        m_nCancel = 1;
        m_pThread->wait();
        // Pairs with the worker's last store: what it did, posting its events included,
        // is seen here before those events go with this object.
        m_nWorkerEnded.load(std::memory_order_acquire);
        delete m_pThread;
    }
}

CPreviewDlg* CCleanCommands::GetPreviewDlg() const
{
    return m_pPreviewDlg;
}

void CCleanCommands::OnAnalyzeSelected() { StartRun(runAnalyze); }
void CCleanCommands::OnPreviewSelected() { StartRun(runPreview); }
void CCleanCommands::OnCleanSelected() { StartRun(runClean); }

void CCleanCommands::StartRun(RunKind nKind)
{
    // A window closed early by its second click may leave a worker finishing its folder.
    if (m_bRunning)
        return;
    const QList<int> rows = m_pView->GetSelectedRows();
    if (rows.isEmpty())
        return;
    CCleanRunParams params;
    params.m_bClean = nKind == runClean;
    if (params.m_bClean) {
        const CUserIO::CCleanConfirm confirm = CUserIO::Get().ConfirmClean();
        if (confirm.m_nAnswer != CUserIO::ansYes)
            return;
        params.m_bRecycle = confirm.m_bRecycle;
    }
    // After the question: the period counts back from the start of the run.
    params.m_guard = CAgeGuard::FromSettings();
    const CFolderList& list = m_pView->GetDocument()->GetFolderList();
    params.m_items.reserve(size_t(rows.size()));
    for (int nRow : rows)
        params.m_items.push_back({nRow, *list.GetAt(nRow)});
    const int nItems = int(params.m_items.size());
    CPreviewList* pPreview = nKind == runPreview ? &m_preview : nullptr;
    BeginRun(nKind, nItems, [this, params = std::move(params), pPreview] {
        RunSelected(params, m_nCancel, &m_sink, pPreview);
    });
}

bool CCleanCommands::StartPreviewClean(CPreviewCleanParams params)
{
    if (m_bRunning)
        return false;
    const int nItems = CheckedFolderCount(params.m_list);
    return BeginRun(runPreviewClean, nItems, [this, params = std::move(params)] {
        RunPreviewClean(params, m_nCancel, &m_sink, &m_removed);
    });
}

bool CCleanCommands::BeginRun(RunKind nKind, int nItems, std::function<void()> body)
{
    CMainFrame* pFrame = m_pView->GetMainFrame();
    pFrame->setEnabled(false);
    m_nCancel = 0;
    m_pProcMsgWnd.reset();
    delete m_pThread;
    m_pThread = nullptr;
    m_nKind = nKind;
    m_bClean = nKind == runClean || nKind == runPreviewClean;
    const QString title = m_bClean ? tr("Clean selected folders")
                          : nKind == runPreview ? tr("Preview selected folders")
                                                : tr("Analyze selected folders");
    m_pProcMsgWnd = std::make_unique<CProcMsgWnd>();
    if (!m_pProcMsgWnd->Open(pFrame, title, QString(), &m_nCancel)) {
        pFrame->setEnabled(true);
        return false;
    }
    m_nItems = nItems;
    m_pProcMsgWnd->SetRange(0, m_nItems, 1);
    m_pProcMsgWnd->Show();
    m_bUnshown = false;
    m_strFolder.clear();
    m_nDone = m_nShownDone = 0;
    m_unselect.clear();
    m_nFirstChanged = 0;
    m_nLastChanged = -1;
    m_preview = {};
    m_removed.clear();
    m_bPreviewReady = false;

    m_bRunning = true;
    emit RunStarted();
    m_nWorkerEnded = 0;
    m_pThread = QThread::create([this, body = std::move(body)] {
        body();
        m_nWorkerEnded.store(1, std::memory_order_release);
    });
    connect(m_pThread, &QThread::finished, this, &CCleanCommands::OnWorkerEnded);
    m_pThread->start(QThread::NormalPriority);
    return true;
}

void CCleanCommands::OnWorkerEnded()
{
    // Pairs with the worker's last store: what it wrote is seen here.
    m_nWorkerEnded.load(std::memory_order_acquire);
    m_sink.HandleRest();
    m_bRunning = false;
    m_pShowTimer->stop();
    // A preview that ran to its end opens in place of its result.
    if (m_bPreviewReady) {
        m_bPreviewReady = false;
        m_pProcMsgWnd->Close();
        if (m_pPreviewDlg)
            m_pPreviewDlg->close();
        m_pPreviewDlg = new CPreviewDlg(this, std::move(m_preview), m_previewKeptNote, m_pView->GetMainFrame());
        m_pPreviewDlg->show();
    }
    emit RunFinished();
}

void CCleanCommands::OnEvent(const CCleanRunEvent& event)
{
    if (const auto* pStarted = std::get_if<CFolderStarted>(&event)) {
        m_strFolder = pStarted->m_strPath;
        ShowSoon();
    } else if (const auto* pDone = std::get_if<CFolderDone>(&event)) {
        OnFolderDone(*pDone);
        ShowSoon();
    } else {
        ShowProgress();
        OnRunFinished(std::get<CRunFinished>(event));
    }
}

void CCleanCommands::OnFolderDone(const CFolderDone& done)
{
    ++m_nDone;
    // The list may have changed since the run started (the window can be closed early):
    // a result belongs to the row only while it holds the same folder.
    CFolderList& list = m_pView->GetDocument()->GetFolderList();
    if (done.m_nRow >= list.GetCount() || list.GetAt(done.m_nRow)->GetPath() != done.m_strPath)
        return;
    if (!done.m_bListed) {
        m_unselect.append(done.m_nRow);
    } else if (m_bClean) {
        CFolderData* pRecord = list.GetAt(done.m_nRow);
        pRecord->SetLastResult(done.m_strResult);
        pRecord->SetLastClean(done.m_dtClean);
        if (m_nFirstChanged > m_nLastChanged)
            m_nFirstChanged = done.m_nRow;
        m_nLastChanged = done.m_nRow;
    }
}

void CCleanCommands::ShowSoon()
{
    m_bUnshown = true;
    // The first news after a quiet interval is shown at once; the rest waits for it to pass.
    if (!m_pShowTimer->isActive()) {
        ShowProgress();
        m_pShowTimer->start();
    }
}

void CCleanCommands::ShowProgress()
{
    if (!m_bUnshown)
        return;
    m_bUnshown = false;
    const QString path = QString::fromUtf8(m_strFolder);
    m_pProcMsgWnd->SetMessage((m_bClean ? tr("Clean folder:\n%1") : tr("Scan folder:\n%1")).arg(path));
    if (m_nDone > m_nShownDone) {
        m_pProcMsgWnd->StepIt(m_nDone - m_nShownDone);
        m_nShownDone = m_nDone;
        // The per cent of the bar's position before the last folder's step.
        const int nPercent = int(int64_t(m_nDone - 1) * 100 / m_nItems);
        m_pProcMsgWnd->SetTitle((m_bClean                ? tr("Clean selected: %1%")
                                 : m_nKind == runPreview ? tr("Preview selected: %1%")
                                                         : tr("Analyze selected: %1%"))
                                    .arg(nPercent));
    }
    if (!m_unselect.isEmpty()) {
        m_pView->UnselectRows(m_unselect);
        m_unselect.clear();
    }
    if (m_nFirstChanged <= m_nLastChanged) {
        m_pView->UpdateRows(m_nFirstChanged, m_nLastChanged);
        m_nFirstChanged = 0;
        m_nLastChanged = -1;
    }
}

void CCleanCommands::OnRunFinished(const CRunFinished& finished)
{
    const CCleanResultTexts texts = CleanResultTexts(finished.m_totals);
    // From here the window's button closes it.
    m_nCancel = 1;
    if (m_nKind == runPreview && !finished.m_totals.m_bUserBreak) {
        m_bPreviewReady = true; // the preview window shows the result once the worker has ended
        // A missing folder is a row of the preview; the guard's note goes with it.
        m_previewKeptNote = QString::fromStdString(KeptNoteLine(finished.m_totals));
        return;
    }
    m_pProcMsgWnd->HideBar();
    m_pProcMsgWnd->SetDoneLook(true);
    m_pProcMsgWnd->SetTitle(QString::fromStdString(texts.m_strTitle));
    m_pProcMsgWnd->SetMessage(QString::fromStdString(texts.m_strText));
    m_pProcMsgWnd->SetButtonText(tr("Close"));
    m_pProcMsgWnd->ShowNote(QString::fromStdString(texts.m_strNote), false);
}
