/*
 * The File Clean dialog: the user types a mask, checks drives and either finds matching files into
 * a list or finds and deletes them. In the expanded form the found list can be pruned, and its
 * chosen files deleted by a second worker. Both workers post events to the dialog's thread.
 * OnSearchEvent and OnDeleteEvent record rows and status, and ShowReports paints them at
 * intervals. FinishSearch and OnDeleteEnded restore the controls and show a summary built from
 * m_counters. EnableForSearch and UpdateListButtons derive enablement from IsBusy and the row
 * count after each change.
 */
#include "ui/search/file_clean_dlg.h"

#include "platform/system_error.h"
#include "search/file_clean_run.h"
#include "search/mask_rules.h"
#include "ui/preferences_dlg.h"
#include "ui/qt_text.h"
#include "ui/search/drive_checklist.h"
#include "ui/search/found_file_view.h"
#include "ui/search/short_mode_menu.h"
#include "ui/user_io.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// m_failures formats an error number as a "Cause:" line under the warning caption; the search and
// delete members both repaint through ShowReports at kSearchShowIntervalMs and hand their events
// to OnSearchEvent and OnDeleteEvent.
CFileCleanDlg::CFileCleanDlg(std::vector<CVolume> volumes, bool bShortMode, QWidget* pParent)
    : CBusyDialog(pParent), m_pAnimation(new CSearchAnimation(this)),
      m_failures(
          this,
          [](int nError) { return tr("Cause: ") + QString::fromStdString(SystemErrorText(nError)); },
          tr("Can't execute operation"), CUserIO::iconWarning),
      m_search(
          this, kSearchShowIntervalMs, [this](const CSearchEvent& event) { OnSearchEvent(event); },
          [this] { ShowReports(); }),
      m_delete(
          this, kSearchShowIntervalMs, [this](const CChosenFileEvent& event) { OnDeleteEvent(event); },
          [this] { ShowReports(); })
{
    // Entering a folder and deleting a file only set the status line, so they share one
    // gate: the latest is all it shows. A folder that cannot be listed stops the animation
    // (before the box comes up) and goes to the listing failures (the first one a box, asked
    // from the worker).
    m_search.SetLatestOnly([](const CSearchEvent& event) {
        return std::holds_alternative<CSearchEntering>(event) || std::holds_alternative<CSearchDeleting>(event);
    });
    m_search.SetAskedOnWorker([this](const CSearchEvent& event) {
        // This lambda runs on the worker's thread, so the animation, a widget of the dialog's
        // thread, is stopped through a queued call.
        if (std::holds_alternative<CSearchListingFailed>(event))
            QMetaObject::invokeMethod(m_pAnimation, &CSearchAnimation::Stop, Qt::QueuedConnection);
        return m_failures.Take(event, m_search.StopFlag());
    });
    setWindowTitle(tr("File Clean"));
    setObjectName(QStringLiteral("fileCleanDlg"));
    // Sets the object name and returns the pointer with its own type, so a widget can be made,
    // named and stored in one expression.
    const auto named = [](auto* p, const char* name) {
        p->setObjectName(QLatin1String(name));
        return p;
    };
    const auto button = [&](const QString& text, const char* name) { return named(new QPushButton(text, this), name); };

    // Made in the order the form shows them, which Tab follows: the mask and its options,
    // the drives, the buttons.
    m_pMask = named(new QLineEdit(this), "mask");
    m_pNoMatchCase = named(new QCheckBox(tr("No match case"), this), "noMatchCase");
    m_pRecycle = named(new QCheckBox(tr("Use Recycle Bin"), this), "recycle");
    m_pDrives = new CDriveChecklist(volumes, this);
    m_pAdvanced = button(tr("Advanced >>"), "advanced");
    m_pDelete = button(tr("Delete"), "delete");
    m_pStop = button(tr("Stop"), "stop");
    m_pClose = button(tr("Close"), "close");
    m_pFind = button(tr("Find"), "find");
    m_pStatus1 = named(new QLabel(this), "status1");
    m_pStatus2 = named(new QLabel(this), "status2");
    // A long path must not widen the window; a summary takes a second line where it needs one.
    m_pStatus2->setMinimumWidth(1);
    m_pStatus2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pStatus2->setWordWrap(true);
    m_pStatus2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines are reserved from the start, so a summary of up to two lines does not make the
    // fixed-size dialog grow.
    m_pStatus2->setMinimumHeight(m_pStatus2->fontMetrics().lineSpacing() * 2);

    // The found list and its buttons: the expanded form's lower part.
    m_pExpanded = new QWidget(this);
    m_pFound = new CFoundFileView(&m_model, m_pExpanded);
    m_pSelectAll = button(tr("Select All"), "selectAll");
    m_pRemove = button(tr("Remove"), "remove");
    m_pDeleteFile = button(tr("Delete file"), "deleteFile");
    m_pClearFind = button(tr("Clear find"), "clearFind");
    m_pCount = named(new QLabel(m_pExpanded), "count");
    auto* pListButtons = new QVBoxLayout;
    // The buttons were made with the dialog as parent; moving them into m_pExpanded hides them
    // with it in the compact form.
    for (QPushButton* p : {m_pSelectAll, m_pRemove, m_pDeleteFile, m_pClearFind}) {
        p->setParent(m_pExpanded);
        pListButtons->addWidget(p);
    }
    pListButtons->addStretch();
    auto* pExpandedGrid = new QGridLayout(m_pExpanded);
    pExpandedGrid->setContentsMargins(0, 0, 0, 0);
    pExpandedGrid->addWidget(m_pFound, 0, 0);
    pExpandedGrid->addLayout(pListButtons, 0, 1);
    pExpandedGrid->addWidget(m_pCount, 1, 0, 1, 2);

    auto* pOptions = new QGroupBox(this);
    auto* pOptionsLayout = new QVBoxLayout(pOptions);
    pOptionsLayout->addWidget(m_pNoMatchCase);
    pOptionsLayout->addWidget(m_pRecycle);
    auto* pLeft = new QVBoxLayout;
    auto* pMaskLabel = new QLabel(tr("&Search for:"), this);
    pMaskLabel->setBuddy(m_pMask);
    pLeft->addWidget(pMaskLabel);
    pLeft->addWidget(m_pMask);
    pLeft->addWidget(pOptions);
    pLeft->addWidget(m_pAnimation, 0, Qt::AlignHCenter);
    pLeft->addStretch();
    m_pButtons = new QVBoxLayout;
    m_pButtons->addWidget(m_pAdvanced);
    m_pButtons->addWidget(m_pDelete);
    m_pButtons->addWidget(m_pStop);
    m_pButtons->addWidget(m_pClose);
    m_pButtons->addWidget(m_pFind);
    m_pButtons->addStretch();
    // Short mode adds one more button, from ShortModeMenuButton, at the foot of the column.
    if (bShortMode)
        m_pButtons->addWidget(ShortModeMenuButton(this, kContinueFullMode));
    auto* pTop = new QGridLayout;
    pTop->addLayout(pLeft, 0, 0);
    pTop->addWidget(m_pDrives, 0, 1);
    pTop->addLayout(m_pButtons, 0, 2);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    pMain->addWidget(m_pStatus1);
    auto* pStatus2Row = new QHBoxLayout;
    pStatus2Row->addWidget(m_pStatus2, 1);
    pStatus2Row->addWidget(m_failures.DetailsButton(), 0, Qt::AlignTop);
    pMain->addLayout(pStatus2Row);
    pMain->addWidget(m_pExpanded);
    // The dialog keeps the size of its form: compact down to the status lines, expanded
    // down to the found list's buttons.
    pMain->setSizeConstraint(QLayout::SetFixedSize);

    // Both options start checked; Stop stays off until a worker runs, and the list until it has
    // rows.
    m_pNoMatchCase->setChecked(true);
    m_pRecycle->setChecked(true);
    m_pStop->setEnabled(false);
    m_pFound->setEnabled(false);
    UpdateListButtons();
    // The dialog is not visible yet, so SetAdvanced only lays out the compact form; showEvent fits
    // it to the screen.
    SetAdvanced(false);

    // Find only lists matches; Delete runs the same search with deletion turned on.
    connect(m_pFind, &QPushButton::clicked, this, [this] { StartSearch(false); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { StartSearch(true); });
    connect(m_pStop, &QPushButton::clicked, this, &CFileCleanDlg::OnStop);
    connect(m_pClose, &QPushButton::clicked, this, &CFileCleanDlg::reject);
    connect(m_pAdvanced, &QPushButton::clicked, this, [this] { SetAdvanced(!m_bAdvanced); });
    connect(m_pSelectAll, &QPushButton::clicked, this, &CFileCleanDlg::OnSelectAll);
    connect(m_pRemove, &QPushButton::clicked, this, &CFileCleanDlg::OnRemove);
    connect(m_pDeleteFile, &QPushButton::clicked, this, &CFileCleanDlg::OnDeleteFile);
    connect(m_pClearFind, &QPushButton::clicked, this, &CFileCleanDlg::OnClearFind);
}

CFileCleanDlg::~CFileCleanDlg() = default;

void CFileCleanDlg::Open(QWidget* pParent)
{
    // Volumes are read once here, so drives mounted while the dialog is open are not listed.
    CFileCleanDlg dlg(GetMountedVolumes(), false, pParent);
    dlg.exec();
}

void CFileCleanDlg::SetAdvanced(bool bAdvanced)
{
    m_bAdvanced = bAdvanced;
    // "Find" takes the place of "Close" in the expanded form; "Close" goes below it.
    m_pButtons->removeWidget(m_pFind);
    // Index + 0 puts Find above Close; index + 1 puts it below Close, where it is hidden in the
    // compact form.
    m_pButtons->insertWidget(m_pButtons->indexOf(m_pClose) + (bAdvanced ? 0 : 1), m_pFind);
    m_pFind->setVisible(bAdvanced);
    m_pExpanded->setVisible(bAdvanced);
    m_pAdvanced->setText(bAdvanced ? tr("Advanced <<") : tr("Advanced >>"));
    // Enter runs Find in the expanded form and Delete in the compact one; Delete is disabled while
    // expanded and while a worker runs.
    m_pFind->setDefault(bAdvanced);
    m_pDelete->setDefault(!bAdvanced);
    m_pDelete->setEnabled(!bAdvanced && !IsBusy());
    if (isVisible())
        m_pFound->FitDialogToScreen(this, m_bAdvanced);
}

void CFileCleanDlg::showEvent(QShowEvent* pEvent)
{
    CBusyDialog::showEvent(pEvent);
    m_pFound->FitDialogToScreen(this, m_bAdvanced);
}

void CFileCleanDlg::StartSearch(bool bDelete)
{
    CUserIO& io = CUserIO::Get();
    m_bDelete = bDelete;
    m_counters = {};
    m_failures.Begin();
    // Only Find asks before discarding a previous list; Delete clears it without asking. Answering
    // No keeps the list and ends through FinishSearch(true), which resets the status and buttons
    // without a summary or sound.
    if (m_model.rowCount() > 0 && !bDelete &&
        io.MessageBox(tr("The result of previous search will be deleted.\nContinue any way?"),
                      tr("Previous result"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return FinishSearch(true);
    m_model.Clear();
    m_pFound->setEnabled(false);
    std::vector<std::string> roots = m_pDrives->CheckedRoots();
    const std::string strMask = m_pMask->text().toStdString();
    std::string strExplain;
    QString refusal;
    // Checked in this order, so only the first problem is reported: no drive, then an empty mask,
    // then a mask ValidateMask rejects, whose explanation is looked up as a translation key in the
    // CheckTexts context.
    if (roots.empty())
        refusal = tr("Cause: No drive were selected.\nExplaining: You must select drive(s) first.");
    else if (strMask.empty())
        refusal = tr("Cause: Filename is absent.\nExplaining: You must type a filename");
    else if (!ValidateMask(strMask, strExplain))
        refusal = QCoreApplication::translate("CheckTexts", strExplain.c_str());
    if (!refusal.isEmpty()) {
        io.MessageBox(refusal, tr("Start data is incorrect"), CUserIO::iconWarning);
        return FinishSearch(true);
    }
    // The confirmation repeats the mask as typed; No puts focus back on Delete.
    if (bDelete &&
        io.MessageBox(tr("All data contains in file(s) like ' %1 '  will be lost!\nContinue the operation?")
                          .arg(m_pMask->text()),
                      tr("Find and delete file(s)"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes) {
        m_pDelete->setFocus();
        return FinishSearch(true);
    }
    UpdateListButtons();
    m_pStatus1->setText(tr("Search in:"));
    m_pStatus2->clear();
    EnableForSearch(true);
    m_pStop->setFocus();
    m_pAnimation->Play();
    CFileSearchParams params;
    params.m_strMask = strMask;
    params.m_bNoMatchCase = m_pNoMatchCase->isChecked();
    params.m_bDelete = bDelete;
    params.m_bRecycle = m_pRecycle->isChecked();
    params.m_guard = CPreferencesDlg::Guard();
    // The kept-files period is taken now, so the end summary names the period this run used.
    m_nKeptHours = params.m_guard.Hours();
    // The run history records kHistoryFileClean and the checked roots joined by JoinedRoots.
    params.m_history = {kHistoryFileClean, JoinedRoots(roots), {}};
    // The worker works on its own copies; the counters are read only after it ended.
    m_search.Start(
        [this, roots = std::move(roots), params = std::move(params)](CWorkerSink<CSearchEvent>* pSink) {
            SearchRoots(roots, params, m_search.StopFlag(), m_counters, pSink);
        },
        [this] {
            // The end handler restores the form through FinishSearch, then emits WorkerEnded.
            FinishSearch(false);
            emit WorkerEnded();
        });
}

void CFileCleanDlg::OnSearchEvent(const CSearchEvent& event)
{
    // Found files are queued in the model and only appear at the next AppendAdded in ShowReports;
    // status events just record the latest path.
    if (const auto* pFound = std::get_if<CFoundFile>(&event))
        m_model.Add(*pFound);
    else if (const auto* pEntering = std::get_if<CSearchEntering>(&event))
        SetStatus(false, pEntering->m_strPath);
    else if (const auto* pDeleting = std::get_if<CSearchDeleting>(&event))
        SetStatus(true, pDeleting->m_strPath);
    // Every event asks for a repaint soon rather than repainting at once.
    m_search.ShowSoon();
}

void CFileCleanDlg::SetStatus(bool bDeleting, const std::string& strPath)
{
    // m_bNewStatus lets ShowReports touch the labels only when a path arrived since the last
    // paint.
    m_bDeleting = bDeleting;
    m_strStatus = strPath;
    m_bNewStatus = true;
}

void CFileCleanDlg::ShowReports()
{
    if (m_bNewStatus) {
        m_bNewStatus = false;
        m_pStatus1->setText(m_bDeleting ? tr("Delete") : tr("Search in:"));
        m_pStatus2->setText(QString::fromUtf8(m_strStatus));
    }
    m_model.AppendAdded();
    // During a run the list is enabled once it holds two rows; FinishSearch enables it for any
    // non-empty result.
    if (m_model.rowCount() > 1)
        m_pFound->setEnabled(true);
}

void CFileCleanDlg::FinishSearch(bool bRefused)
{
    m_pStatus1->setText(tr("Found:"));
    // std::exchange reads the run's kind and clears it, so a later refusal or find does not count
    // as a delete run.
    const bool bDeleteRun = std::exchange(m_bDelete, false);
    QString summary;
    // A refused start has no summary, no sound and no animation to stop, since the animation only
    // plays after every check has passed.
    if (!bRefused) {
        // Built from the worker's counters, the kept period and the search's stopped state,
        // followed by any listing failures m_failures collected.
        summary = QString::fromStdString(
                      EndedSummary(m_counters, bDeleteRun, m_nKeptHours, m_search.Stopped(), InWindowLanguage)) +
                  m_failures.End();
        CUserIO::Get().Beep(CUserIO::iconInformation);
        m_pAnimation->Stop();
    }
    ShowSummary(summary);
    EnableForSearch(false);
    UpdateListButtons();
    if (bRefused)
        return;
    // Focus after a run: Delete after a delete run, otherwise the first found row, or Find when
    // nothing was found.
    if (bDeleteRun)
        m_pDelete->setFocus();
    else if (m_model.rowCount() > 0) {
        m_pFound->setEnabled(true);
        m_pFound->SelectRow(0);
        m_pFound->setFocus();
    } else {
        m_pFind->setFocus();
    }
}

void CFileCleanDlg::ShowSummary(const QString& summary)
{
    // The summary shows whole: the line takes the height its text needs at this width.
    m_pStatus2->setText(summary);
    // With a 16-pixel line spacing the floor is 32; a summary that needs three lines at this width
    // raises it to the height heightForWidth reports, and the fixed-size layout grows with it.
    m_pStatus2->setMinimumHeight(
        std::max(m_pStatus2->fontMetrics().lineSpacing() * 2, m_pStatus2->heightForWidth(m_pStatus2->width())));
}

void CFileCleanDlg::EnableForSearch(bool bBusy)
{
    // Everything that could start or end another run is off while a worker runs; the drive list
    // also stays off when there are no drives.
    for (QWidget* p : std::initializer_list<QWidget*>{m_pFind, m_pClose, m_pNoMatchCase, m_pRecycle, m_pMask})
        p->setEnabled(!bBusy);
    m_pDrives->setEnabled(!bBusy && m_pDrives->HasDrives());
    m_pDelete->setEnabled(!bBusy && !m_bAdvanced);
    m_pStop->setEnabled(bBusy);
}

void CFileCleanDlg::UpdateListButtons()
{
    const int nRows = m_model.rowCount();
    for (QPushButton* p : {m_pSelectAll, m_pRemove, m_pClearFind})
        p->setEnabled(nRows > 0);
    // One worker at a time: a deletion is not started beside another.
    m_pDeleteFile->setEnabled(nRows > 0 && !IsBusy());
    if (nRows == 0)
        m_pFound->setEnabled(false);
    m_pCount->setText(nRows > 0 ? tr("List contains %1 file(s)").arg(nRows) : QString());
}

void CFileCleanDlg::OnStop()
{
    // The one that runs stops; the other's flag is cleared when it starts.
    m_search.StopFlag() = 1;
    m_delete.StopFlag() = 1;
}

void CFileCleanDlg::OnSelectAll()
{
    if (m_model.rowCount() == 0)
        return;
    m_pFound->selectAll();
    m_pFound->setFocus();
}

void CFileCleanDlg::OnRemove()
{
    const QList<int> rows = m_pFound->SelectedRows();
    if (rows.isEmpty()) {
        CUserIO::Get().MessageBox(tr("No file(s) were selected."), tr("Remove selected from list"),
                                  CUserIO::iconInformation);
        return;
    }
    // With rows 2, 5 and 7 selected, nLastPos is 7 - 3 + 1 = 5: the old row 8, which follows the
    // last removed row, becomes row 5.
    const int nLastPos = rows.last() - int(rows.size()) + 1;
    // RemoveCounted also takes the removed rows out of m_counters, so the summary describes what
    // is left.
    m_model.RemoveCounted(rows, m_counters);
    ShowSummary(QString::fromStdString(RemainingSummary(m_counters, InWindowLanguage)));
    UpdateListButtons();
    if (m_model.rowCount() > 0) {
        m_pFound->selectionModel()->clearSelection();
        // A single remaining row is always selected; otherwise the row after the removed block if
        // one exists, else nothing.
        if (m_model.rowCount() == 1)
            m_pFound->SelectRow(0);
        else if (nLastPos < m_model.rowCount())
            m_pFound->SelectRow(nLastPos);
        m_pFound->setFocus();
    } else {
        m_pFind->setFocus();
    }
}

void CFileCleanDlg::OnClearFind()
{
    m_model.Clear();
    m_pFound->setEnabled(false);
    // The summary line shows "0" for the cleared list.
    m_pStatus2->setText(QStringLiteral("0"));
    UpdateListButtons();
    m_pFind->setFocus();
}

void CFileCleanDlg::OnDeleteFile()
{
    // The Delete file button is already off while busy; this check also keeps a second deletion
    // from starting through a direct call.
    if (IsBusy())
        return;
    const QList<int> rows = m_pFound->SelectedRows();
    CUserIO& io = CUserIO::Get();
    if (rows.isEmpty()) {
        io.MessageBox(tr("No file(s) were selected."), tr("Delete selected file(s)"), CUserIO::iconInformation);
        return;
    }
    if (io.MessageBox(tr("You has selected %1 file(s) for delete.\nAll data contains in this file(s) will be "
                         "lost!\nContinue?")
                          .arg(rows.size()),
                      tr("Delete selected file(s)"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes) {
        m_pFound->setFocus();
        return;
    }
    // The worker gets its own copies of the chosen rows, so later list edits do not reach it.
    std::vector<CChosenFile> files = m_model.Chosen(rows);
    const bool bRecycle = m_pRecycle->isChecked();
    const CAgeGuard guard = CPreferencesDlg::Guard();
    // The note speaks of this run alone: its kept files under its own period.
    m_nKeptHours = guard.Hours();
    // Only the kept-files count restarts; the other counters go on describing the list, which
    // OnDeleteEvent updates per file.
    m_counters.m_nKeptFiles = 0;
    // -1 means no file has been handled yet; OnDeleteEnded clamps it into range.
    m_nLastHandled = -1;
    EnableForSearch(true);
    UpdateListButtons();
    m_pStop->setFocus();
    m_pStatus1->setText(tr("Delete"));
    m_pStatus2->clear();
    // The history records kHistoryFileCleanRows and the drives checked now, which may differ from
    // those the list was found on.
    m_delete.Start(
        [this, files = std::move(files), bRecycle, guard,
         history = CRunHistory{kHistoryFileCleanRows, JoinedRoots(m_pDrives->CheckedRoots()), {}}](
            CWorkerSink<CChosenFileEvent>* pSink) {
            // A file that cannot be deleted: the person says whether the delete goes on.
            const auto goOn = [](int nError) {
                // goOn runs on the worker's thread, where CQtUserIO asks the question on the
                // interface thread while the worker waits; it returns true only for Yes.
                const QString text = QString::fromStdString(SystemErrorText(nError)) + tr("\nContinue the operation?");
                return CUserIO::Get().MessageBox(text, tr("Error"), CUserIO::iconWarning, CUserIO::btnYesNo) ==
                       CUserIO::ansYes;
            };
            DeleteChosenFiles(files, bRecycle, m_delete.StopFlag(), goOn, pSink, guard, history);
        },
        [this] {
            OnDeleteEnded();
            emit WorkerEnded();
        });
}

void CFileCleanDlg::OnDeleteEvent(const CChosenFileEvent& event)
{
    // Events with a path announce the file being deleted and only feed the status line; events
    // without one carry a file's result.
    if (!event.m_strPath.empty()) {
        SetStatus(true, event.m_strPath);
        m_delete.ShowSoon();
        return;
    }
    // The row may have been removed from the list meanwhile; the counts hold all the same.
    if (const int nRow = m_model.ApplyDeleted(event, m_counters); nRow >= 0)
        m_nLastHandled = nRow;
}

void CFileCleanDlg::OnDeleteEnded()
{
    // Ends like FinishSearch but always as a delete run, using the delete member's stopped state.
    m_pStatus1->setText(tr("Found"));
    ShowSummary(QString::fromStdString(
        EndedSummary(m_counters, true, m_nKeptHours, m_delete.Stopped(), InWindowLanguage)));
    EnableForSearch(false);
    UpdateListButtons();
    const int nRows = m_model.rowCount();
    if (nRows > 0) {
        // With 5 rows left, a last handled row of 9 clamps to 4, and -1 (nothing handled) clamps
        // to 0.
        m_pFound->SelectRow(nRows == 1 ? 0 : std::clamp(m_nLastHandled, 0, nRows - 1));
        m_pFound->setFocus();
        // The sound only plays when rows remain; an emptied list ends silently with focus on Find.
        CUserIO::Get().Beep(CUserIO::iconInformation);
    } else {
        m_pFind->setFocus();
    }
}
