#include "ui/clean_commands.h"

#include "model/kv_doc.h"
#include "ui/clean_history_dlg.h"
#include "ui/kv_view.h"
#include "ui/preferences_dlg.h"
#include "ui/preview/preview_dlg.h"
#include "ui/proc_msg_wnd.h"
#include "ui/qt_text.h"
#include "ui/user_io.h"

namespace
{
// How often the progress window follows the worker: about as often as a person can read.
constexpr int kShowIntervalMs = 100;
} // namespace

CCleanCommands::CCleanCommands(CKVView* pView)
    : m_pView(pView), m_run(
                          this, kShowIntervalMs, [this](const CCleanRunEvent& event) { OnEvent(event); },
                          [this] { ShowProgress(); })
{
}

// The worker (a member) is stopped and waited for: it finishes its current folder, and its
// events still queued go with this object.
CCleanCommands::~CCleanCommands() = default;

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
    CCleanRunParams params = SelectedItems();
    if (params.m_items.empty())
        return;
    params.m_bClean = nKind == runClean;
    if (params.m_bClean && !AskToClean(params.m_bRecycle))
        return;
    // After the question: the period counts back from the start of the run.
    params.m_guard = CPreferencesDlg::Guard();
    if (params.m_bClean)
        params.m_history = History();
    const int nItems = int(params.m_items.size());
    CPreviewList* pPreview = nKind == runPreview ? &m_preview : nullptr;
    CSpaceNow* pNow = nKind == runClean ? nullptr : &m_now;
    BeginRun(nKind, nItems, [this, params = std::move(params), pPreview, pNow](CWorkerSink<CCleanRunEvent>* pSink) {
        RunSelected(params, m_run.StopFlag(), pSink, pPreview, pNow);
    });
}

CCleanRunParams CCleanCommands::SelectedItems() const
{
    CCleanRunParams params;
    const QList<int> rows = m_pView->GetSelectedRows();
    const CFolderList& list = m_pView->GetDocument()->GetFolderList();
    params.m_items.reserve(size_t(rows.size()));
    for (int nRow : rows)
        params.m_items.push_back({nRow, *list.GetAt(nRow)});
    return params;
}

bool CCleanCommands::AskToClean(bool& bRecycle)
{
    const CUserIO::CCleanConfirm confirm = CUserIO::Get().ConfirmClean();
    bRecycle = confirm.m_bRecycle;
    return confirm.m_nAnswer == CUserIO::ansYes;
}

void CCleanCommands::OnCleanChecked()
{
    if (m_bRunning || !m_pPreviewDlg)
        return;
    CPreviewCleanParams params;
    if (!AskToClean(params.m_bRecycle))
        return;
    // After the question, as for the clean of the selected folders.
    params.m_list = m_pPreviewDlg->Model().CheckedListed();
    params.m_guard = CPreferencesDlg::Guard();
    params.m_history = History(kSpacePreviewClean);
    const int nItems = CheckedFolderCount(params.m_list);
    if (BeginRun(runPreviewClean, nItems, [this, params = std::move(params)](CWorkerSink<CCleanRunEvent>* pSink) {
            RunPreviewClean(params, m_run.StopFlag(), pSink, &m_removed);
        }))
        m_pPreviewDlg->CleanStarted();
}

CRunHistory CCleanCommands::History(std::string strSpaceKind) const
{
    // What the run moves into the trash is kept in the clean history under the list's name,
    // what it frees in the space statistics.
    return {kHistoryClean, m_pView->GetDocument()->GetPathName().toStdString(), std::move(strSpaceKind)};
}

bool CCleanCommands::BeginRun(RunKind nKind, int nItems, std::function<void(CWorkerSink<CCleanRunEvent>*)> body)
{
    // The main window takes no input while the run goes on.
    QWidget* pFrame = m_pView->window();
    pFrame->setEnabled(false);
    m_run.StopFlag() = 0;
    m_pProcMsgWnd.reset();
    m_nKind = nKind;
    m_bClean = nKind == runClean || nKind == runPreviewClean;
    const QString title = m_bClean ? tr("Clean selected folders")
                          : nKind == runPreview ? tr("Preview selected folders")
                                                : tr("Analyze selected folders");
    m_pProcMsgWnd = std::make_unique<CProcMsgWnd>();
    if (!m_pProcMsgWnd->Open(pFrame, title, QString(), &m_run.StopFlag())) {
        pFrame->setEnabled(true);
        return false;
    }
    m_nItems = nItems;
    m_pProcMsgWnd->SetRange(0, m_nItems, 1);
    m_pProcMsgWnd->Show();
    m_strFolder.clear();
    m_nDone = m_nShownDone = 0;
    m_unselect.clear();
    m_preview = {};
    m_removed.clear();
    m_bPreviewReady = false;
    m_now = {};
    m_bNowReady = false;

    m_bRunning = true;
    emit RunStarted();
    m_strRunId.clear();
    // A thread the system refuses leaves the window with its "Cancel" (the flag is set),
    // which closes it at the first click.
    m_run.Start(std::move(body), [this] { OnWorkerEnded(); });
    return true;
}

void CCleanCommands::OnWorkerEnded()
{
    m_bRunning = false;
    m_bNowReady = m_nKind == runAnalyze || m_nKind == runPreview;
    // What went into the trash can come back at once.
    if (!m_strRunId.empty())
        m_pProcMsgWnd->OfferAction(tr("Undo"), [strId = m_strRunId] { CCleanHistoryDlg::Undo(strId); });
    // A preview that ran to its end opens in place of its result.
    if (m_bPreviewReady) {
        m_bPreviewReady = false;
        m_pProcMsgWnd->Close();
        if (m_pPreviewDlg)
            m_pPreviewDlg->close();
        m_pPreviewDlg = new CPreviewDlg(std::move(m_preview), m_previewKeptNote, m_pView->window());
        connect(m_pPreviewDlg, &CPreviewDlg::CleanCheckedAsked, this, &CCleanCommands::OnCleanChecked);
        m_pPreviewDlg->show();
    } else if (m_nKind == runPreviewClean && m_pPreviewDlg) {
        m_pPreviewDlg->CleanEnded(m_removed);
    }
    emit RunFinished();
}

void CCleanCommands::OnEvent(const CCleanRunEvent& event)
{
    if (const auto* pStarted = std::get_if<CFolderStarted>(&event)) {
        m_strFolder = pStarted->m_strPath;
        m_run.ShowSoon();
    } else if (const auto* pDone = std::get_if<CFolderDone>(&event)) {
        OnFolderDone(*pDone);
        m_run.ShowSoon();
    } else {
        m_run.ShowNow();
        OnRunFinished(std::get<CRunFinished>(event));
    }
}

void CCleanCommands::OnFolderDone(const CFolderDone& done)
{
    ++m_nDone;
    // The list may have changed since the run started (the window can be closed early).
    if (m_pView->GetDocument()->ApplyResult(done, m_bClean) == resultMissing)
        m_unselect.append(done.m_nRow);
}

void CCleanCommands::ShowProgress()
{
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
}

void CCleanCommands::OnRunFinished(const CRunFinished& finished)
{
    const CCleanResultTexts texts = CleanResultTexts(finished.m_totals, InWindowLanguage);
    m_strRunId = finished.m_totals.m_kept.m_strId;
    // From here the window's button closes it.
    m_run.StopFlag() = 1;
    if (m_nKind == runPreview && !finished.m_totals.m_bUserBreak) {
        m_bPreviewReady = true; // the preview window shows the result once the worker has ended
        // A missing folder is a row of the preview; the guard's note goes with it.
        m_previewKeptNote = QString::fromStdString(KeptNoteLine(finished.m_totals, InWindowLanguage));
        return;
    }
    m_pProcMsgWnd->HideBar();
    m_pProcMsgWnd->SetDoneLook(true);
    m_pProcMsgWnd->SetTitle(QString::fromStdString(texts.m_strTitle));
    m_pProcMsgWnd->SetMessage(QString::fromStdString(texts.m_strText));
    m_pProcMsgWnd->SetButtonText(tr("Close"));
    m_pProcMsgWnd->ShowNote(QString::fromStdString(texts.m_strNote), false);
}
