#include "ui/clean_commands.h"

#include "model/folder_data.h"
#include "model/kv_doc.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/proc_msg_wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

CCleanCommands::CCleanCommands(CKVView* pView) : m_pView(pView)
{
    m_fnConfirm = [this](int* pbRecycle) {
        CCleanConfirmDlg dlg(pbRecycle, m_pView);
        return dlg.exec();
    };
}

CCleanCommands::~CCleanCommands()
{
    if (m_pThread) {
        // The worker finishes its current folder; its calls meanwhile land here and do
        // nothing. Waiting without serving them would leave it blocked forever.
        m_bClosing = true;
        m_nCancel = 1;
        while (!m_pThread->wait(QDeadlineTimer(20)))
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        delete m_pThread;
    }
}

void CCleanCommands::OnAnalyzeSelected() { StartRun(false); }
void CCleanCommands::OnCleanSelected() { StartRun(true); }

bool CCleanCommands::IsRunning() const
{
    return m_pThread && m_pThread->isRunning();
}

void CCleanCommands::StartRun(bool bClean)
{
    // A window closed early by its second click may leave a worker finishing its folder:
    // its window object and its list stay its own until it ends.
    if (IsRunning())
        return;
    CCleanRunParams params;
    const QList<int> rows = m_pView->GetSelectedRows();
    if (rows.isEmpty())
        return;
    params.m_rows.assign(rows.begin(), rows.end());
    params.m_bClean = bClean;
    if (bClean && m_fnConfirm(&m_bRecycle) != CCleanConfirmDlg::IDYES)
        return;
    params.m_bRecycle = m_bRecycle != 0;

    CMainFrame* pFrame = m_pView->GetMainFrame();
    pFrame->setEnabled(false);
    m_nCancel = 0;
    m_pProcMsgWnd.reset();
    delete m_pThread;
    m_pThread = nullptr;
    m_pProcMsgWnd = std::make_unique<CProcMsgWnd>();
    if (!m_pProcMsgWnd->Open(pFrame, bClean ? tr("Clean selected folders") : tr("Analyze selected folders"),
                             QString(), &m_nCancel)) {
        pFrame->setEnabled(true);
        return;
    }
    m_pProcMsgWnd->Show();

    m_pThread = QThread::create([this, params] { RunSelected(params, m_nCancel, *this); });
    connect(m_pThread, &QThread::finished, this, &CCleanCommands::RunFinished);
    m_pThread->start(QThread::NormalPriority);
    // No worker: the window keeps its "Cancel", and one click closes it.
    if (!m_pThread->isRunning() && !m_pThread->isFinished())
        m_nCancel = 1;
}

template <class F>
void CCleanCommands::OnInterfaceThread(F&& f)
{
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

void CCleanCommands::SetRange(int nLower, int nUpper, int nStep)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->SetRange(nLower, nUpper, nStep);
    });
}

void CCleanCommands::SetMessage(const std::string& text)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->SetMessage(QString::fromStdString(text));
    });
}

int CCleanCommands::StepIt()
{
    int nPos = 0;
    OnInterfaceThread([&] {
        if (!m_bClosing)
            nPos = m_pProcMsgWnd->StepIt();
    });
    return nPos;
}

void CCleanCommands::SetTitle(const std::string& text)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->SetTitle(QString::fromStdString(text));
    });
}

void CCleanCommands::HideBar()
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->HideBar();
    });
}

void CCleanCommands::SetDoneLook(bool bDone)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->SetDoneLook(bDone);
    });
}

void CCleanCommands::SetButtonText(const std::string& text)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->SetButtonText(QString::fromStdString(text));
    });
}

void CCleanCommands::ShowNote(const std::string& text, bool bSilent)
{
    OnInterfaceThread([&] {
        if (!m_bClosing)
            m_pProcMsgWnd->ShowNote(QString::fromStdString(text), bSilent);
    });
}

bool CCleanCommands::FetchRecord(int nRow, CFolderData& record)
{
    bool bOk = false;
    OnInterfaceThread([&] {
        // Once the window has closed the main window takes input again and the list may
        // change under the row numbers: no further folder is visited.
        if (m_bClosing || !m_pProcMsgWnd->GetWindow())
            return;
        const CFolderList& list = m_pView->GetDocument()->GetFolderList();
        if (nRow < 0 || nRow >= list.GetCount())
            return;
        record = *list.GetAt(nRow);
        bOk = true;
    });
    return bOk;
}

void CCleanCommands::StoreResult(int nRow, const std::string& strPath, const std::string& strResult,
                                 const CKVDateTime& dtClean)
{
    OnInterfaceThread([&] {
        if (m_bClosing)
            return;
        CFolderList& list = m_pView->GetDocument()->GetFolderList();
        if (nRow < 0 || nRow >= list.GetCount() || list.GetAt(nRow)->GetPath() != strPath)
            return;
        CFolderData* pRecord = list.GetAt(nRow);
        pRecord->SetLastResult(strResult);
        pRecord->SetLastClean(dtClean);
    });
}

void CCleanCommands::UnselectRow(int nRow)
{
    OnInterfaceThread([&] {
        if (!m_bClosing && nRow < m_pView->GetRowCount())
            m_pView->UnselectRow(nRow);
    });
}
