#include "ui/search/file_clean_dlg.h"

#include "automation/run_record.h"
#include "platform/system_error.h"
#include "search/file_clean_run.h"
#include "search/mask_rules.h"
#include "ui/about_dlg.h"
#include "ui/clean_history_dlg.h"
#include "ui/desktop_rules.h"
#include "ui/help_contents.h"
#include "ui/preferences_dlg.h"
#include "ui/qt_text.h"
#include "ui/search/drive_icon.h"
#include "ui/search/file_popup.h"
#include "ui/user_io.h"
#include "ui/worker/report_gate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kRootRole = Qt::UserRole;
// The found list's size in the expanded form, where the screen has room for it.
constexpr QSize kFoundSize(570, 180);

// The roots as the clean history names them, joined as in a Drive string.
std::string JoinedRoots(const std::vector<std::string>& roots)
{
    std::string strJoined;
    for (const std::string& strRoot : roots)
        strJoined += (strJoined.empty() ? "" : ":") + strRoot;
    return strJoined;
}
} // namespace

// A search's report: a found file, or the folder it is in (entering it or deleting a file).
struct CFileCleanDlg::CSearchEvent
{
    enum Kind { kindFound, kindEntering, kindDeleting };
    Kind m_nKind = kindFound;
    std::string m_strPath;
    CFoundRow m_row;
};

// The search's reports go to the dialog's thread in order; a folder that cannot be listed
// goes to the dialog's listing failures (the first one a box, asked from the worker).
class CFileCleanDlg::CSearchPoster : public CSearchSink
{
public:
    CSearchPoster(CWorkerSink<CSearchEvent>& sink, CSearchAnimation* pAnimation, CListingFailures& failures,
                  CStopFlag& nStop)
        : m_sink(sink), m_pAnimation(pAnimation), m_failures(failures), m_nStop(nStop)
    {
    }

    // Both only set the status line, so they share one gate: the latest is all it shows.
    void EnteringSubfolder(const std::string& strPath) override
    {
        if (m_status.TryPass())
            m_sink.Post({CSearchEvent::kindEntering, strPath, {}});
    }
    void Deleting(const std::string& strPath) override
    {
        if (m_status.TryPass())
            m_sink.Post({CSearchEvent::kindDeleting, strPath, {}});
    }
    void StatusTaken() { m_status.Taken(); }
    void ListingFailed(const std::string& strFolder, int nError) override
    {
        // Still from here on, before the box comes up.
        QMetaObject::invokeMethod(m_pAnimation, &CSearchAnimation::Stop, Qt::QueuedConnection);
        m_failures.Failed(strFolder, nError, m_nStop);
    }
    void Found(const CFoundFile& file) override
    {
        m_sink.Post({CSearchEvent::kindFound,
                     {},
                     {0, std::string(file.m_strName), std::string(file.m_strFolder), file.m_nSize,
                      file.m_bReachable}});
    }

private:
    CWorkerSink<CSearchEvent>& m_sink;
    CSearchAnimation* const m_pAnimation;
    CListingFailures& m_failures;
    CStopFlag& m_nStop;
    CReportGate m_status;
};

CFileCleanDlg::CFileCleanDlg(std::vector<CVolume> volumes, bool bShortMode, QWidget* pParent)
    : CBusyDialog(pParent), m_pAnimation(new CSearchAnimation(this)),
      m_failures(
          this,
          [](int nError) { return tr("Cause: ") + QString::fromStdString(SystemErrorText(nError)); },
          tr("Can't execute operation"), CUserIO::iconWarning),
      m_pacer(this, kSearchShowIntervalMs, [this] { ShowReports(); }),
      m_pSearchSink(std::make_unique<CPostingSink<CSearchEvent>>(
          this, [this](const CSearchEvent& event) { OnSearchEvent(event); })),
      m_pSearchPoster(std::make_unique<CSearchPoster>(*m_pSearchSink, m_pAnimation, m_failures, m_nStop)),
      m_pDeleteSink(std::make_unique<CPostingSink<CChosenFileEvent>>(
          this, [this](const CChosenFileEvent& event) { OnDeleteEvent(event); })),
      m_worker(this, m_nStop)
{
    setWindowTitle(tr("File Clean"));
    setObjectName(QStringLiteral("fileCleanDlg"));
    const auto button = [this](const QString& text, const char* name) {
        auto* p = new QPushButton(text, this);
        p->setObjectName(QLatin1String(name));
        return p;
    };

    // Made in the order the form shows them, which Tab follows: the mask and its options,
    // the drives, the buttons.
    m_pMask = new QLineEdit(this);
    m_pMask->setObjectName(QStringLiteral("mask"));
    m_pNoMatchCase = new QCheckBox(tr("No match case"), this);
    m_pNoMatchCase->setObjectName(QStringLiteral("noMatchCase"));
    m_pRecycle = new QCheckBox(tr("Use Recycle Bin"), this);
    m_pRecycle->setObjectName(QStringLiteral("recycle"));
    m_pDrives = new QTreeWidget(this);
    m_pDrives->setObjectName(QStringLiteral("drives"));
    m_pDrives->setAccessibleName(tr("Drive"));
    m_pDrives->setHeaderLabels({tr("Drive")});
    m_pDrives->setHeaderHidden(true);
    m_pDrives->setRootIsDecorated(false);
    m_pDrives->setColumnWidth(0, 270);
    m_pDrives->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pDrives->setFixedHeight(110);
    m_pAdvanced = button(tr("Advanced >>"), "advanced");
    m_pDelete = button(tr("Delete"), "delete");
    m_pStop = button(tr("Stop"), "stop");
    m_pClose = button(tr("Close"), "close");
    m_pFind = button(tr("Find"), "find");
    m_pStatus1 = new QLabel(this);
    m_pStatus1->setObjectName(QStringLiteral("status1"));
    m_pStatus2 = new QLabel(this);
    m_pStatus2->setObjectName(QStringLiteral("status2"));
    // A long path must not widen the window; a summary takes a second line where it needs one.
    m_pStatus2->setMinimumWidth(1);
    m_pStatus2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pStatus2->setWordWrap(true);
    m_pStatus2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pStatus2->setMinimumHeight(m_pStatus2->fontMetrics().lineSpacing() * 2);

    for (const CVolume& volume : volumes) {
        auto* pItem = new QTreeWidgetItem(m_pDrives, {QString::fromUtf8(volume.m_strName)});
        pItem->setIcon(0, DriveIcon(volume.m_nType));
        pItem->setData(0, kRootRole, QByteArray::fromStdString(volume.m_strRoot)); // its bytes
        pItem->setToolTip(0, QString::fromUtf8(volume.m_strRoot));
        pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
        pItem->setCheckState(0, Qt::Unchecked);
    }
    m_bHaveDrives = !volumes.empty();
    if (!m_bHaveDrives) {
        new QTreeWidgetItem(m_pDrives, {tr("Can't get drive info.")});
        m_pDrives->setEnabled(false);
    }
    m_pDrives->setCurrentItem(m_pDrives->topLevelItem(0));

    // The found list and its buttons: the expanded form's lower part.
    m_pExpanded = new QWidget(this);
    m_pFound = new QTreeView(m_pExpanded);
    m_pFound->setObjectName(QStringLiteral("found"));
    m_pFound->setAccessibleName(tr("Found files"));
    m_pFound->setModel(&m_model);
    m_pFound->setRootIsDecorated(false);
    m_pFound->setUniformRowHeights(true);
    m_pFound->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pFound->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pFound->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pFound->setMinimumSize(kFoundSize);
    m_pFound->header()->resizeSection(CFoundFileModel::colName, 135);
    m_pFound->header()->resizeSection(CFoundFileModel::colLocation, 220);
    m_pFound->header()->resizeSection(CFoundFileModel::colSize, 80);
    m_pFound->header()->resizeSection(CFoundFileModel::colType, 110);
    m_pSelectAll = button(tr("Select All"), "selectAll");
    m_pRemove = button(tr("Remove"), "remove");
    m_pDeleteFile = button(tr("Delete file"), "deleteFile");
    m_pClearFind = button(tr("Clear find"), "clearFind");
    m_pCount = new QLabel(m_pExpanded);
    m_pCount->setObjectName(QStringLiteral("count"));
    auto* pListButtons = new QVBoxLayout;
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
    if (bShortMode) {
        // The desktop owns the window menu: the short mode's commands stand here.
        auto* pMenuButton = new QToolButton(this);
        pMenuButton->setObjectName(QStringLiteral("shortMenu"));
        pMenuButton->setText(tr("Menu"));
        pMenuButton->setPopupMode(QToolButton::InstantPopup);
        auto* pMenu = new QMenu(pMenuButton);
        pMenu->addAction(tr("&Continue with KV full mode"), this, [this] { done(kContinueFullMode); })
            ->setObjectName(QStringLiteral("continueFullMode"));
        pMenu->addSeparator();
        pMenu->addAction(tr("C&lean history"), this, [this] { CCleanHistoryDlg::Open(this); })
            ->setObjectName(QStringLiteral("cleanHistory"));
        QAction* pHelp = pMenu->addAction(tr("&Help contents"), this, [] { OnHelpContents(); });
        // F1 as in every desktop program: the dialog is the short mode's only window.
        pHelp->setShortcut(QKeySequence(Qt::Key_F1));
        addAction(pHelp);
        pMenu->addAction(tr("&About Kelvane ..."), this, [this] { CAboutDlg::Open(this); });
        pMenuButton->setMenu(pMenu);
        m_pButtons->addWidget(pMenuButton);
    }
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

    m_pNoMatchCase->setChecked(true);
    m_pRecycle->setChecked(true);
    m_pStop->setEnabled(false);
    m_pFound->setEnabled(false);
    UpdateListButtons();
    SetAdvanced(false);

    connect(m_pFind, &QPushButton::clicked, this, [this] { StartSearch(false); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { StartSearch(true); });
    connect(m_pStop, &QPushButton::clicked, this, &CFileCleanDlg::OnStop);
    connect(m_pClose, &QPushButton::clicked, this, &CFileCleanDlg::reject);
    connect(m_pAdvanced, &QPushButton::clicked, this, [this] { SetAdvanced(!m_bAdvanced); });
    connect(m_pSelectAll, &QPushButton::clicked, this, &CFileCleanDlg::OnSelectAll);
    connect(m_pRemove, &QPushButton::clicked, this, &CFileCleanDlg::OnRemove);
    connect(m_pDeleteFile, &QPushButton::clicked, this, &CFileCleanDlg::OnDeleteFile);
    connect(m_pClearFind, &QPushButton::clicked, this, &CFileCleanDlg::OnClearFind);
    connect(m_pDrives, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* pItem) {
        pItem->setCheckState(0, pItem->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(m_pDrives, &QWidget::customContextMenuRequested, this, &CFileCleanDlg::OnDrivesMenu);
    connect(m_pFound, &QWidget::customContextMenuRequested, this, &CFileCleanDlg::OnFilesMenu);
}

CFileCleanDlg::~CFileCleanDlg() = default;

void CFileCleanDlg::Open(QWidget* pParent)
{
    CFileCleanDlg dlg(GetMountedVolumes(), false, pParent);
    dlg.exec();
}

void CFileCleanDlg::SetAdvanced(bool bAdvanced)
{
    m_bAdvanced = bAdvanced;
    // "Find" takes the place of "Close" in the expanded form; "Close" goes below it.
    m_pButtons->removeWidget(m_pFind);
    m_pButtons->insertWidget(m_pButtons->indexOf(m_pClose) + (bAdvanced ? 0 : 1), m_pFind);
    m_pFind->setVisible(bAdvanced);
    m_pExpanded->setVisible(bAdvanced);
    m_pAdvanced->setText(bAdvanced ? tr("Advanced <<") : tr("Advanced >>"));
    m_pFind->setDefault(bAdvanced);
    m_pDelete->setDefault(!bAdvanced);
    m_pDelete->setEnabled(!bAdvanced && !IsBusy());
    if (isVisible())
        FitToScreen();
}

void CFileCleanDlg::showEvent(QShowEvent* pEvent)
{
    CBusyDialog::showEvent(pEvent);
    FitToScreen();
}

void CFileCleanDlg::FitToScreen()
{
    // The dialog keeps the size of its form; at a large scale the expanded form can be
    // taller or wider than the screen, and then the found list gives up what is missing
    // (its rows scroll).
    m_pFound->setMinimumSize(kFoundSize);
    m_pFound->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    if (m_bAdvanced && screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const QSize room = screen()->availableGeometry().size() - frame;
        const QSize over = (sizeHint() - room).expandedTo(QSize(0, 0));
        if (over.width() > 0 || over.height() > 0) {
            const QSize found = m_pFound->sizeHint().expandedTo(kFoundSize);
            m_pFound->setFixedSize((found - over).expandedTo(QSize(200, 60)));
            layout()->activate();
        }
    }
    CDesktopRules::KeepOnScreen(this);
}

std::vector<std::string> CFileCleanDlg::MarkedRoots() const
{
    std::vector<std::string> roots;
    for (int i = 0; i < m_pDrives->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = m_pDrives->topLevelItem(i);
        if (pItem->checkState(0) == Qt::Checked && pItem->data(0, kRootRole).isValid())
            roots.push_back(pItem->data(0, kRootRole).toByteArray().toStdString());
    }
    return roots;
}

void CFileCleanDlg::StartSearch(bool bDelete)
{
    CUserIO& io = CUserIO::Get();
    m_bDelete = bDelete;
    m_nStop = 0;
    m_counters = {};
    m_failures.Begin();
    if (m_model.rowCount() > 0 && !bDelete &&
        io.MessageBox(tr("The result of previous search will be deleted.\nContinue any way?"),
                      tr("Previous result"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return FinishSearch(true);
    m_model.Clear();
    m_pFound->setEnabled(false);
    const QString incorrect = tr("Start data is incorrect");
    std::vector<std::string> roots = MarkedRoots();
    if (roots.empty()) {
        io.MessageBox(tr("Cause: No drive were selected.\nExplaining: You must select drive(s) first."), incorrect,
                      CUserIO::iconWarning);
        return FinishSearch(true);
    }
    const std::string strMask = m_pMask->text().toStdString();
    if (strMask.empty()) {
        io.MessageBox(tr("Cause: Filename is absent.\nExplaining: You must type a filename"), incorrect,
                      CUserIO::iconWarning);
        return FinishSearch(true);
    }
    std::string strExplain;
    if (!ValidateMask(strMask, strExplain)) {
        io.MessageBox(QCoreApplication::translate("CheckTexts", strExplain.c_str()), incorrect, CUserIO::iconWarning);
        return FinishSearch(true);
    }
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
    m_nKeptHours = params.m_guard.Hours();
    CSearchPoster* pSink = m_pSearchPoster.get();
    // The worker works on its own copies; the counters are read only after it ended.
    m_worker.Start(
        [this, roots = std::move(roots), params = std::move(params), pSink] {
            CRunRecord record(kHistoryFileClean, JoinedRoots(roots));
            SearchRoots(roots, params, m_nStop, m_counters, pSink);
            record.Save();
        },
        [this] { OnWorkerEnded(true); });
}

void CFileCleanDlg::OnWorkerEnded(bool bSearch)
{
    // What the worker left is shown before its end. Only the ended run's sink holds any
    // (the other one was emptied when its own run ended), and only a search feeds the pacer.
    m_pSearchSink->HandleRest();
    m_pDeleteSink->HandleRest();
    m_pacer.Now();
    if (bSearch)
        FinishSearch(false);
    else
        OnDeleteEnded();
    emit WorkerEnded();
}

void CFileCleanDlg::OnSearchEvent(const CSearchEvent& event)
{
    if (event.m_nKind == CSearchEvent::kindFound) {
        m_unshownRows.push_back(event.m_row);
    } else {
        m_pSearchPoster->StatusTaken();
        m_bDeleting = event.m_nKind == CSearchEvent::kindDeleting;
        m_strStatus = event.m_strPath;
        m_bNewStatus = true;
    }
    m_pacer.Soon();
}

void CFileCleanDlg::ShowReports()
{
    if (m_bNewStatus) {
        m_bNewStatus = false;
        m_pStatus1->setText(m_bDeleting ? tr("Delete") : tr("Search in:"));
        m_pStatus2->setText(QString::fromUtf8(m_strStatus));
    }
    m_model.Append(std::move(m_unshownRows));
    m_unshownRows.clear();
    if (m_model.rowCount() > 1)
        m_pFound->setEnabled(true);
}

QString CFileCleanDlg::KeptNote() const
{
    if (m_counters.m_nKeptFiles == 0)
        return {};
    return tr("\t Note: ") + QString::fromStdString(KeptFilesNote(m_counters.m_nKeptFiles, m_nKeptHours, InWindowLanguage));
}

void CFileCleanDlg::FinishSearch(bool bRefused)
{
    m_pStatus1->setText(tr("Found:"));
    const bool bDeleteRun = m_bDelete;
    m_bDelete = false;
    QString summary;
    if (!bRefused) {
        summary = QString::fromStdString(bDeleteRun ? FoundAndDeletedSummary(m_counters, InWindowLanguage)
                                                       : FoundSummary(m_counters, InWindowLanguage)) +
                  KeptNote();
        if (m_nStop != 0)
            summary += tr(" [user break]");
        summary += m_failures.End();
        CUserIO::Get().Beep(CUserIO::iconInformation);
        m_pAnimation->Stop();
    }
    ShowSummary(summary);
    EnableForSearch(false);
    UpdateListButtons();
    if (bRefused)
        return;
    if (bDeleteRun)
        m_pDelete->setFocus();
    else if (m_model.rowCount() > 0) {
        m_pFound->setEnabled(true);
        SelectRow(0);
        m_pFound->setFocus();
    } else {
        m_pFind->setFocus();
    }
}

void CFileCleanDlg::ShowSummary(const QString& summary)
{
    // The summary shows whole: the line takes the height its text needs at this width.
    m_pStatus2->setText(summary);
    m_pStatus2->setMinimumHeight(
        std::max(m_pStatus2->fontMetrics().lineSpacing() * 2, m_pStatus2->heightForWidth(m_pStatus2->width())));
}

void CFileCleanDlg::EnableForSearch(bool bBusy)
{
    for (QWidget* p : std::initializer_list<QWidget*>{m_pFind, m_pClose, m_pNoMatchCase, m_pRecycle, m_pMask})
        p->setEnabled(!bBusy);
    m_pDrives->setEnabled(!bBusy && m_bHaveDrives);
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
    m_nStop = 1;
}

QList<int> CFileCleanDlg::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_pFound->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CFileCleanDlg::SelectRow(int nRow)
{
    const QModelIndex index = m_model.index(nRow, 0);
    m_pFound->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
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
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        CUserIO::Get().MessageBox(tr("No file(s) were selected."), tr("Remove selected from list"),
                                  CUserIO::iconInformation);
        return;
    }
    const int nLastPos = rows.last() - int(rows.size()) + 1;
    m_model.RemoveRows(rows);
    m_counters.m_nFoundFiles = m_model.rowCount();
    m_counters.m_nFoundBytes = m_model.TotalSize();
    ShowSummary(QString::fromStdString(RemainingSummary(m_counters, InWindowLanguage)));
    UpdateListButtons();
    if (m_model.rowCount() > 0) {
        m_pFound->selectionModel()->clearSelection();
        if (m_model.rowCount() == 1)
            SelectRow(0);
        else if (nLastPos < m_model.rowCount())
            SelectRow(nLastPos);
        m_pFound->setFocus();
    } else {
        m_pFind->setFocus();
    }
}

void CFileCleanDlg::OnClearFind()
{
    m_model.Clear();
    m_pFound->setEnabled(false);
    m_pStatus2->setText(QStringLiteral("0"));
    UpdateListButtons();
    m_pFind->setFocus();
}

void CFileCleanDlg::OnDeleteFile()
{
    if (IsBusy())
        return;
    const QList<int> rows = SelectedRows();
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
    // A fixed copy of the chosen rows: the list may change while the worker walks them.
    std::vector<CChosenFile> files;
    files.reserve(size_t(rows.size()));
    for (int nRow : rows)
        files.push_back({m_model.Row(nRow).m_nId, m_model.Row(nRow).Path(), m_model.Row(nRow).m_nSize});
    const bool bRecycle = m_pRecycle->isChecked();
    const CAgeGuard guard = CPreferencesDlg::Guard();
    // The note speaks of this run alone: its kept files under its own period.
    m_nKeptHours = guard.Hours();
    m_counters.m_nKeptFiles = 0;
    m_nStop = 0;
    m_nLastHandled = -1;
    EnableForSearch(true);
    UpdateListButtons();
    m_pStop->setFocus();
    m_pStatus1->setText(tr("Delete"));
    m_pStatus2->clear();
    CWorkerSink<CChosenFileEvent>* pSink = m_pDeleteSink.get();
    m_worker.Start(
        [this, files = std::move(files), bRecycle, guard, pSink, strRoots = JoinedRoots(MarkedRoots())] {
            CRunRecord record(kHistoryFileCleanRows, strRoots);
            // A file that cannot be deleted: the person says whether the delete goes on.
            const auto goOn = [](int nError) {
                return CUserIO::Get().MessageBox(QString::fromStdString(SystemErrorText(nError)) +
                                                     tr("\nContinue the operation?"),
                                                 tr("Error"), CUserIO::iconWarning,
                                                 CUserIO::btnYesNo) == CUserIO::ansYes;
            };
            DeleteChosenFiles(files, bRecycle, m_nStop, goOn, pSink, guard);
            record.Save();
        },
        [this] { OnWorkerEnded(false); });
}

void CFileCleanDlg::OnDeleteEvent(const CChosenFileEvent& event)
{
    if (!event.m_strPath.empty()) {
        m_pStatus2->setText(QString::fromUtf8(event.m_strPath));
        return;
    }
    // The row may have been removed from the list meanwhile; the counts hold all the same.
    const int nRow = m_model.FindId(event.m_nId);
    if (nRow >= 0)
        m_nLastHandled = nRow;
    m_counters.m_nKeptFiles += event.m_bKept;
    if (!event.m_bDeleted)
        return;
    if (nRow >= 0) {
        ++m_counters.m_nDeletedFiles;
        m_counters.m_nDeletedBytes += m_model.Row(nRow).m_nSize;
        m_model.RemoveRows({nRow});
    }
}

void CFileCleanDlg::OnDeleteEnded()
{
    m_pStatus1->setText(tr("Found"));
    QString summary = QString::fromStdString(FoundAndDeletedSummary(m_counters, InWindowLanguage)) + KeptNote();
    if (m_nStop != 0)
        summary += tr(" [user break]");
    ShowSummary(summary);
    EnableForSearch(false);
    UpdateListButtons();
    const int nRows = m_model.rowCount();
    if (nRows > 0) {
        SelectRow(nRows == 1 ? 0 : std::clamp(m_nLastHandled, 0, nRows - 1));
        m_pFound->setFocus();
        CUserIO::Get().Beep(CUserIO::iconInformation);
    } else {
        m_pFind->setFocus();
    }
}

void CFileCleanDlg::OnDrivesMenu(const QPoint& pos)
{
    const int nRows = m_pDrives->topLevelItemCount();
    if (nRows == 0 || !m_pDrives->isEnabled())
        return;
    int nMarked = 0;
    for (int i = 0; i < nRows; ++i)
        nMarked += m_pDrives->topLevelItem(i)->checkState(0) == Qt::Checked;
    const auto markAll = [this, nRows](Qt::CheckState state) {
        for (int i = 0; i < nRows; ++i)
            m_pDrives->topLevelItem(i)->setCheckState(0, state);
    };
    QMenu menu(this);
    menu.addAction(tr("Select all drives"), this, [markAll] { markAll(Qt::Checked); })->setEnabled(nMarked < nRows);
    menu.addAction(tr("Unselect all drives"), this, [markAll] { markAll(Qt::Unchecked); })->setEnabled(nMarked > 0);
    menu.exec(m_pDrives->viewport()->mapToGlobal(pos));
}

void CFileCleanDlg::OnFilesMenu(const QPoint& pos)
{
    const QModelIndex index = m_pFound->indexAt(pos);
    if (!index.isValid())
        return;
    const CFoundRow& row = m_model.Row(index.row());
    ExecFilePopup(this, row.Path(), QString::fromUtf8(row.m_strName), m_pFound->viewport()->mapToGlobal(pos));
}
