/*
 * Shows the model's files, and the folders it could not list, in a sortable view with a filter
 * line, totals and buttons. The model's TotalsChanged signal refreshes the totals label and the
 * Clean button. "Clean checked" only emits CleanCheckedAsked; the runner then calls CleanStarted
 * and later CleanEnded with one flag per file, and the flagged files are dropped from the model.
 * m_bCleaning ties these calls together.
 */
#include "ui/preview/preview_dlg.h"

#include "platform/c_format.h"
#include "platform/safe_file.h"
#include "platform/system_error.h"
#include "ui/preferences_dlg.h"
#include "ui/qt_text.h"
#include "ui/search/file_popup.h"
#include "ui/user_io.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
// Formats one half of the totals line: a file count, its bytes, and the same bytes as kilobytes in
// the window's language.
QString Bytes(int64_t nFiles, int64_t nBytes)
{
    return CPreviewDlg::tr("%1 file(s), %2 bytes (%3 KB)")
        .arg(nFiles)
        .arg(nBytes)
        .arg(QString::fromStdString(KilobytesText(nBytes, InWindowLanguage)));
}
} // namespace

CPreviewDlg::CPreviewDlg(CPreviewList list, const QString& keptNote, QWidget* pParent)
    : QDialog(pParent), m_model(std::move(list))
{
    setWindowTitle(tr("Preview"));
    setObjectName(QStringLiteral("previewDlg"));
    // The dialog frees itself when it closes, so whoever holds its pointer must not use it after
    // Close.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    const auto button = [this](const QString& text, const char* name) {
        auto* p = new QPushButton(text, this);
        p->setObjectName(QLatin1String(name));
        // No auto-default: Enter, for example in the filter, presses none of these buttons, so a
        // stray key cannot start a clean.
        p->setAutoDefault(false);
        return p;
    };

    auto* pMain = new QVBoxLayout(this);
    QString guard = CPreferencesDlg::GuardLine();
    // The guard's line and the run's note share one label, one per line. The label is left out
    // when both are empty.
    if (!keptNote.isEmpty())
        guard += QLatin1Char('\n') + keptNote;
    if (!guard.isEmpty()) {
        auto* pGuard = new QLabel(guard, this);
        pGuard->setObjectName(QStringLiteral("guard"));
        pMain->addWidget(pGuard);
    }
    m_pFilter = new QLineEdit(this);
    m_pFilter->setObjectName(QStringLiteral("filter"));
    m_pFilter->setAccessibleName(tr("Filter"));
    m_pFilter->setPlaceholderText(tr("Filter: name or folder contains"));
    m_pFilter->setClearButtonEnabled(true);
    for (QToolButton* pClear : m_pFilter->findChildren<QToolButton*>())
        pClear->setAccessibleName(tr("Clear the filter"));
    pMain->addWidget(m_pFilter);

    m_pList = new QTreeView(this);
    m_pList->setObjectName(QStringLiteral("files"));
    m_pList->setAccessibleName(tr("Files a clean would take"));
    m_pList->setModel(&m_model);
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    // No column at first: the list's own order (folders in list order, files by name).
    m_pList->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_pList->setSortingEnabled(true);
    m_pList->header()->resizeSection(CPreviewModel::colName, 220);
    m_pList->header()->resizeSection(CPreviewModel::colFolder, 260);
    m_pList->header()->resizeSection(CPreviewModel::colType, 140);
    m_pList->header()->resizeSection(CPreviewModel::colSize, 90);
    pMain->addWidget(m_pList, 1);

    m_pTotals = new QLabel(this);
    m_pTotals->setObjectName(QStringLiteral("totals"));
    pMain->addWidget(m_pTotals);

    auto* pCheckAll = button(tr("Check all"), "checkAll");
    auto* pUncheckAll = button(tr("Uncheck all"), "uncheckAll");
    auto* pExport = button(tr("Export..."), "export");
    m_pClean = button(tr("Clean checked"), "cleanChecked");
    auto* pClose = button(tr("Close"), "close");
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(pCheckAll);
    pButtons->addWidget(pUncheckAll);
    pButtons->addStretch(1);
    pButtons->addWidget(pExport);
    pButtons->addWidget(m_pClean);
    pButtons->addWidget(pClose);
    pMain->addLayout(pButtons);

    // The filter applies on each keystroke. The model resets and recounts, and its TotalsChanged
    // updates the label.
    connect(m_pFilter, &QLineEdit::textChanged, &m_model, &CPreviewModel::SetFilter);
    connect(&m_model, &CPreviewModel::TotalsChanged, this, &CPreviewDlg::UpdateTotals);
    connect(pCheckAll, &QPushButton::clicked, this, [this] { m_model.SetListedChecked(true); });
    connect(pUncheckAll, &QPushButton::clicked, this, [this] { m_model.SetListedChecked(false); });
    connect(pExport, &QPushButton::clicked, this, &CPreviewDlg::OnExport);
    connect(m_pClean, &QPushButton::clicked, this, &CPreviewDlg::OnCleanChecked);
    connect(pClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pList, &QWidget::customContextMenuRequested, this, &CPreviewDlg::OnMenu);
    // Fills the totals once now, because the model did its first count in its constructor, before
    // this connection existed.
    UpdateTotals();
    resize(900, 560);
}

void CPreviewDlg::UpdateTotals()
{
    const CPreviewModel::CTotals& t = m_model.Totals();
    m_pTotals->setText(tr("Listed: %1\tChecked: %2")
                           .arg(Bytes(t.m_nListed, t.m_nListedBytes), Bytes(t.m_nChecked, t.m_nCheckedBytes)));
    // Grayed when nothing is checked among the listed files, or while this preview's clean runs.
    // The checked count covers only the rows the filter shows.
    m_pClean->setEnabled(t.m_nChecked > 0 && !m_bCleaning);
}

void CPreviewDlg::OnCleanChecked()
{
    // Checked again here because the slot is public and can be called directly, not only by the
    // button.
    if (!m_bCleaning && m_model.Totals().m_nChecked > 0)
        emit CleanCheckedAsked();
}

void CPreviewDlg::CleanStarted()
{
    m_bCleaning = true;
    UpdateTotals();
}

void CPreviewDlg::CleanEnded(const std::vector<uint8_t>& removed)
{
    // A CleanEnded that follows no CleanStarted is ignored, so the removed flags are not applied
    // twice or to a list no clean took.
    if (!m_bCleaning)
        return;
    m_bCleaning = false;
    // What went leaves the list; what stayed (unchecked, changed, kept, failed) is still there.
    m_model.DropFiles(removed);
    UpdateTotals();
}

void CPreviewDlg::OnExport()
{
    CUserIO& io = CUserIO::Get();
    const QString csv = tr("CSV files (*.csv)");
    const QString path = io.SaveFileName(tr("Export"), QStringLiteral("preview.csv"), {csv, tr("Lists of paths (*.txt)")},
                                         QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // The format follows the chosen name's extension: any name not ending in .csv, in any letter
    // case, is written as a list of paths.
    const ExportFormat nFormat = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? exportCsv : exportPaths;
    const std::vector<uint32_t> files = m_model.ListedFiles();
    // A list of paths holds one path per line, so a name with a line break cannot be written that
    // way, and nothing is saved.
    if (nFormat == exportPaths && !FitPathLines(m_model.List(), files)) {
        io.MessageBox(tr("Cause: A listed name holds a line break, which a list of paths would write over two "
                         "lines.\nExplaining: Export as CSV (*.csv), which keeps such a name in one field."),
                      tr("Can't export"), CUserIO::iconWarning);
        return;
    }
    int nError = 0;
    if (SaveFileWhole(path.toStdString(), PreviewExportText(m_model.List(), files, nFormat), false,
                      nError) != saveDone)
        io.MessageBox(tr("Cause: ") + QString::fromStdString(SystemErrorText(nError)), tr("Can't export"),
                      CUserIO::iconWarning);
}

void CPreviewDlg::OnMenu(const QPoint& pos)
{
    // indexAt outside every row gives an invalid index with row -1. FileAt returns -1 for that and
    // for a folder row, so neither opens a menu.
    const int64_t nFile = m_model.FileAt(m_pList->indexAt(pos).row());
    if (nFile < 0)
        return;
    const CPreviewFile& file = m_model.List().m_files[size_t(nFile)];
    ExecFilePopup(this, m_model.List().Path(file), QString::fromUtf8(file.m_strName),
                  m_pList->viewport()->mapToGlobal(pos));
}
