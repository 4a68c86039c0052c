/*
 * Shows the clean history as two lists: the runs read from the history file, and the files of the
 * current run with the state of each. Reload reads the file again, asks the trash once for each
 * file, and keeps that answer in m_inTrash, which runs parallel to m_runs. It then refills the run
 * list and selects a run. ShowFiles fills the file list from the current row. Restore hands the
 * run, or the chosen file indexes, to RestoreRun. It keeps the outcomes under the run's id, so
 * that the reload after it can show them beside each file. The static Undo and ReportText serve
 * callers that have no open dialog.
 */
#include "ui/clean_history_dlg.h"

#include "ui/header_fit.h"
#include "ui/user_io.h"
#include "ui/wait_cursor.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// Column 0 of each run row holds the run's id under this role.
constexpr int kIdRole = Qt::UserRole;

// The order of these columns matches the header labels set in the constructor.
enum RunColumn { colTime, colKind, colSource, colFiles, colBytes, colInTrash, colRun };
enum FileColumn { colPath, colSize, colState };

QString KindText(const std::string& strKind)
{
    if (strKind == kHistoryClean)
        return QObject::tr("Cleaning selected");
    if (strKind == kHistoryFolderEvent)
        return QObject::tr("Folder event");
    if (strKind == kHistoryFileEvent)
        return QObject::tr("File event");
    if (strKind == kHistoryFileClean)
        return QObject::tr("File Clean: Delete");
    if (strKind == kHistoryFileCleanRows)
        return QObject::tr("File Clean: Delete file");
    // An unknown kind is shown as it is stored.
    return QString::fromStdString(strKind);
}

// Why a file did not come back.
QString ReasonText(RestoreOutcome outcome)
{
    switch (outcome) {
    case restoreExists:
        return QObject::tr("a file exists at the original path");
    case restoreFolderGone:
        return QObject::tr("the original folder is gone");
    case restoreNotInTrash:
        return QObject::tr("no longer in the trash");
    // Any other outcome, such as restoreFailed, is given the general reason.
    default:
        return QObject::tr("it cannot be moved back");
    }
}

QString OutcomeText(RestoreOutcome outcome)
{
    if (outcome == restoreDone)
        return QObject::tr("Restored");
    if (outcome == restoreBefore)
        return QObject::tr("Restored before");
    return QObject::tr("Not restored: %1").arg(ReasonText(outcome));
}

CRestoreReport RestoreFiles(const CHistoryRun& run, const std::vector<size_t>& files, const std::string& strHistoryFile)
{
    // The wait cursor stays up for as long as the restore takes.
    const CWaitCursor wait;
    return RestoreRun(run, files, strHistoryFile);
}

void Tell(const CRestoreReport& report, const QString& caption)
{
    // The information icon appears only when every outcome was a restore. For example, 3 outcomes
    // with 2 restored give a warning.
    const bool bAll = report.m_nRestored == int64_t(report.m_outcomes.size());
    CUserIO::Get().MessageBox(CCleanHistoryDlg::ReportText(report), caption,
                              bAll ? CUserIO::iconInformation : CUserIO::iconWarning);
}

QString TimeText(const std::string& strTime)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(strTime), Qt::ISODate);
    // A time that does not parse as ISO is shown as it was stored.
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString::fromStdString(strTime);
}
} // namespace

CCleanHistoryDlg::CCleanHistoryDlg(QWidget* pParent, std::string strHistoryFile)
    : QDialog(pParent), m_strHistoryFile(std::move(strHistoryFile))
{
    setWindowTitle(tr("Clean history"));
    setObjectName(QStringLiteral("cleanHistoryDlg"));
    m_pRuns = new QTreeWidget(this);
    m_pRuns->setObjectName(QStringLiteral("runs"));
    m_pRuns->setAccessibleName(tr("Runs"));
    m_pRuns->setHeaderLabels(
        {tr("Time"), tr("Kind"), tr("List or roots"), tr("Files"), tr("Bytes"), tr("In the trash"), tr("Run")});
    m_pRuns->setRootIsDecorated(false);
    m_pRuns->setUniformRowHeights(true);
    // The Run column gets no fixed width here.
    for (const auto& [nColumn, nWidth] : {std::pair{colTime, 150}, {colKind, 150}, {colSource, 230}, {colFiles, 55},
                                          {colBytes, 90}, {colInTrash, 85}})
        m_pRuns->header()->resizeSection(nColumn, nWidth);
    m_pFiles = new QTreeWidget(this);
    m_pFiles->setObjectName(QStringLiteral("files"));
    m_pFiles->setAccessibleName(tr("Files of the chosen run"));
    m_pFiles->setHeaderLabels({tr("File"), tr("Size"), tr("State")});
    m_pFiles->setRootIsDecorated(false);
    m_pFiles->setUniformRowHeights(true);
    // Several files can be selected at once, for "Restore selected files".
    m_pFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pFiles->header()->resizeSection(colPath, 420);
    m_pFiles->header()->resizeSection(colSize, 80);
    FitHeaderTexts(m_pRuns->header());
    FitHeaderTexts(m_pFiles->header());

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_pRestore = pButtons->addButton(tr("Restore"), QDialogButtonBox::ActionRole);
    m_pRestore->setObjectName(QStringLiteral("restore"));
    m_pRestoreSelected = pButtons->addButton(tr("Restore selected files"), QDialogButtonBox::ActionRole);
    m_pRestoreSelected->setObjectName(QStringLiteral("restoreSelected"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("Runs that moved files to the trash, newest first:"), this));
    pLayout->addWidget(m_pRuns, 1);
    pLayout->addWidget(new QLabel(tr("Files of the chosen run:"), this));
    pLayout->addWidget(m_pFiles, 2);
    m_pSkipped = new QLabel(this);
    m_pSkipped->setObjectName(QStringLiteral("skipped"));
    m_pSkipped->setWordWrap(true);
    pLayout->addWidget(m_pSkipped);
    pLayout->addWidget(pButtons);
    resize(960, 560);

    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pRestore, &QPushButton::clicked, this, [this] { Restore(false); });
    connect(m_pRestoreSelected, &QPushButton::clicked, this, [this] { Restore(true); });
    // A change of the current run rebuilds the file list and sets both buttons.
    connect(m_pRuns, &QTreeWidget::currentItemChanged, this, &CCleanHistoryDlg::ShowFiles);
    connect(m_pFiles, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_pRestoreSelected->setEnabled(!m_pFiles->selectedItems().isEmpty()); });
    Reload({});
}

void CCleanHistoryDlg::Open(QWidget* pParent)
{
    CCleanHistoryDlg dlg(pParent);
    dlg.exec();
}

void CCleanHistoryDlg::Reload(const std::string& strSelectId)
{
    size_t nSkipped = 0;
    // Lines that cannot be read are left out and counted in nSkipped.
    m_runs = ReadHistory(m_strHistoryFile, &nSkipped);
    // A damaged line hides only itself, and is not passed over in silence.
    m_pSkipped->setText(nSkipped == 0 ? QString()
                                      : tr("%n line(s) of the clean history could not be read and were left out.",
                                           nullptr, int(nSkipped)));
    m_pSkipped->setVisible(nSkipped > 0);
    // One look into the trash per file: the counts below and every run's file list use it.
    CTrashRestorer trash;
    // There is one byte per file, in the order of the run's m_files: 1 means the file was found in
    // the trash.
    m_inTrash.assign(m_runs.size(), {});
    for (size_t r = 0; r < m_runs.size(); ++r) {
        for (const CTrashedFile& file : m_runs[r].m_files)
            m_inTrash[r].push_back(trash.IsInTrash(file) ? 1 : 0);
    }
    m_pRuns->clear();
    QTreeWidgetItem* pSelect = nullptr;
    for (size_t r = 0; r < m_runs.size(); ++r) {
        const CHistoryRun& run = m_runs[r];
        int64_t nBytes = 0;
        // Bytes are the sum of the sizes recorded for the run's files, whether or not they are
        // still in the trash.
        for (const CTrashedFile& file : run.m_files)
            nBytes += file.m_nSize;
        const auto nInTrash = std::count(m_inTrash[r].begin(), m_inTrash[r].end(), uint8_t(1));
        auto* pItem = new QTreeWidgetItem(m_pRuns);
        pItem->setText(colTime, TimeText(run.m_strTime));
        pItem->setText(colKind, KindText(run.m_strKind));
        pItem->setText(colSource, QString::fromUtf8(run.m_strSource));
        pItem->setToolTip(colSource, QString::fromUtf8(run.m_strSource));
        pItem->setText(colFiles, QString::number(run.m_files.size()));
        pItem->setText(colBytes, QString::number(nBytes));
        pItem->setText(colInTrash, QString::number(nInTrash));
        pItem->setText(colRun, QString::fromStdString(run.m_strId));
        for (int col : {colFiles, colBytes, colInTrash})
            pItem->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setData(0, kIdRole, QString::fromStdString(run.m_strId));
        if (run.m_strId == strSelectId)
            pSelect = pItem;
    }
    // The run whose id matches strSelectId becomes current, and otherwise the first row. With no
    // runs, the current item is null.
    m_pRuns->setCurrentItem(pSelect ? pSelect : m_pRuns->topLevelItem(0));
    // ShowFiles is called directly because, when the current item stays null, no change signal
    // arrives, and the file list and buttons would otherwise keep their old state.
    ShowFiles();
}

int CCleanHistoryDlg::CurrentRow() const
{
    const int nRow = m_pRuns->currentItem() ? m_pRuns->indexOfTopLevelItem(m_pRuns->currentItem()) : -1;
    // The result is -1 when there is no current item or its row lies outside m_runs.
    return nRow >= 0 && size_t(nRow) < m_runs.size() ? nRow : -1;
}

const CHistoryRun* CCleanHistoryDlg::CurrentRun() const
{
    const int nRow = CurrentRow();
    return nRow >= 0 ? &m_runs[size_t(nRow)] : nullptr;
}

void CCleanHistoryDlg::ShowFiles()
{
    m_pFiles->clear();
    const int nRow = CurrentRow();
    const CHistoryRun* pRun = CurrentRun();
    m_pRestore->setEnabled(pRun != nullptr);
    // "Restore selected files" stays off until files are selected.
    m_pRestoreSelected->setEnabled(false);
    if (!pRun)
        return;
    // m_inTrash shares its row index with m_runs.
    const std::vector<uint8_t>& inTrash = m_inTrash[size_t(nRow)];
    for (size_t i = 0; i < pRun->m_files.size(); ++i) {
        const CTrashedFile& file = pRun->m_files[i];
        QString state;
        // The state is chosen in this order: the outcome of the last restore, but only for its own
        // run (m_strLastId); then the run's recorded restored flag; then the trash state that
        // Reload found.
        if (const auto it = m_lastOutcomes.find(i); pRun->m_strId == m_strLastId && it != m_lastOutcomes.end())
            state = OutcomeText(it->second);
        else if (pRun->m_restored[i])
            state = tr("Restored");
        else
            state = inTrash[i] ? tr("In the trash") : tr("No longer in the trash");
        auto* pItem = new QTreeWidgetItem(m_pFiles, {QString::fromUtf8(file.m_strPath), QString::number(file.m_nSize), state});
        pItem->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
        pItem->setToolTip(colState, state);
    }
}

void CCleanHistoryDlg::Restore(bool bSelected)
{
    const CHistoryRun* pRun = CurrentRun();
    if (!pRun)
        return;
    std::vector<size_t> files;
    if (bSelected) {
        for (QTreeWidgetItem* pItem : m_pFiles->selectedItems())
            files.push_back(size_t(m_pFiles->indexOfTopLevelItem(pItem)));
        std::sort(files.begin(), files.end());
    } else {
        files = AllFiles(*pRun);
    }
    const CRestoreReport report = RestoreFiles(*pRun, files, m_strHistoryFile);
    // The outcomes are stored before Reload, so the rebuilt file list of the same run shows them.
    m_strLastId = pRun->m_strId;
    m_lastOutcomes.clear();
    for (const auto& [n, outcome] : report.m_outcomes)
        m_lastOutcomes[n] = outcome;
    // Reload reads the history and the trash again and makes this run current again.
    Reload(m_strLastId);
    Tell(report, tr("Restore"));
}

void CCleanHistoryDlg::Undo(const std::string& strId)
{
    CHistoryRun run;
    // Undo reads the run by its id through FindHistoryRun, not from any dialog's list. It then
    // restores all of the run's files against the default history file.
    if (!FindHistoryRun(strId, run)) {
        CUserIO::Get().MessageBox(tr("The run is no longer in the clean history."), tr("Undo"), CUserIO::iconWarning);
        return;
    }
    Tell(RestoreFiles(run, AllFiles(run), HistoryFilePath()), tr("Undo"));
}

QString CCleanHistoryDlg::ReportText(const CRestoreReport& report)
{
    // For example, 3 restored and 2 blocked by existing files read: "3 file(s) restored." followed
    // by "2 file(s) not restored: a file exists at the original path." Reasons with a count of
    // zero get no line.
    QStringList lines{tr("%1 file(s) restored.").arg(report.m_nRestored)};
    for (const RestoreOutcome outcome : {restoreExists, restoreFolderGone, restoreNotInTrash, restoreFailed}) {
        if (const int64_t n = report.Count(outcome))
            lines << tr("%1 file(s) not restored: %2.").arg(n).arg(ReasonText(outcome));
    }
    if (const int64_t n = report.Count(restoreBefore))
        lines << tr("%1 file(s) were restored before.").arg(n);
    return lines.join(QLatin1Char('\n'));
}
