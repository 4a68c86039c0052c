/*
 * Runs the Space window. The Now tab turns an analyze result (CSpaceNow) into a horizontal bar
 * chart per folder, a ring per file type and a table for each. The Over time tab turns the space
 * statistics file into stacked bars per week or month, with a repeat-offender table below. Now
 * data comes from the view's current result at construction, from each finished run of the view's
 * clean commands that carries one, or from Refresh, which runs RunSelected on m_worker and shows
 * m_refreshed when it ends. In this file the statistics are re-read when Over time becomes
 * current, or when a run without Now data ends while that tab is shown; a period change only
 * redraws from m_stats. Each chart shares a stacked widget with its table (page 0 chart, page 1
 * table), and both exports go through SaveExport for whatever ShownChart and ShownTable pick.
 */
#include "ui/space/space_dlg.h"

#include "engine/clean_run.h"
#include "model/kv_doc.h"
#include "platform/c_format.h"
#include "platform/safe_file.h"
#include "platform/system_error.h"
#include "ui/kv_view.h"
#include "ui/preferences_dlg.h"
#include "ui/qt_text.h"
#include "ui/user_io.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cerrno>

namespace
{
// The single open Space window. The QPointer turns null when WA_DeleteOnClose deletes the dialog,
// so the next Open builds a new one.
QPointer<CSpaceDlg> g_pOpen;

// Cells keep their exact value under this role, so TableCsv writes 2048 rather than the displayed
// size text. The offenders' last-run cell keeps an ISO date string here instead.
constexpr int kNumberRole = Qt::UserRole; // the raw number behind a cell, for the CSV

// Chart values are kilobytes as doubles, so fractions survive: 1536 bytes gives 1.5.
double Kilobytes(int64_t nBytes)
{
    return double(nBytes) / 1024;
}

// A folder's short name on an axis: its last part ("/" for the root).
QString ShortName(const std::string& strPath)
{
    // The search starts before the last character, so a trailing slash is passed over. For
    // "/home/u/cache" it finds the slash at 7 and gives "cache"; "/home/u/cache/" gives "cache/".
    // "/" and a name without a slash come back whole.
    const size_t nSlash = strPath.find_last_of('/', strPath.size() > 1 ? strPath.size() - 2 : 0);
    return nSlash == std::string::npos || strPath.size() <= 1 ? ToQ(strPath) : ToQ(strPath.substr(nSlash + 1));
}

// An Others bar gets the translated word. On the type side (bType), an empty name stands for the
// files without an extension.
QString BarName(const CSpaceBar& bar, bool bType)
{
    if (bar.m_bOthers)
        return CSpaceDlg::tr("Others");
    if (bType)
        return bar.m_strName.empty() ? CSpaceDlg::tr("(no extension)") : ToQ(bar.m_strName);
    return ToQ(bar.m_strName);
}

// Every table here is read-only, selects whole rows and has no row numbers. The accessible name
// tells screen readers which table has the focus.
QTableWidget* MakeTable(const QStringList& headers, const QString& name, QWidget* pParent)
{
    auto* pTable = new QTableWidget(0, int(headers.size()), pParent);
    pTable->setHorizontalHeaderLabels(headers);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->verticalHeader()->hide();
    pTable->setTabKeyNavigation(false); // Tab leaves the table, as in every other window
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->setAccessibleName(name);
    return pTable;
}

// The tooltip repeats the text, so a cell cut short by a narrow column still shows in full on
// hover.
QTableWidgetItem* TextCell(const QString& text)
{
    auto* pItem = new QTableWidgetItem(text);
    pItem->setToolTip(text);
    return pItem;
}

// The display text is right-aligned, and the raw value sits under kNumberRole, which TableCsv
// prefers over the text.
QTableWidgetItem* NumberCell(const QString& text, qlonglong nValue)
{
    auto* pItem = new QTableWidgetItem(text);
    pItem->setData(kNumberRole, nValue);
    pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pItem;
}

// QTableWidget takes ownership of each item given to setItem, so the cells need no deleting here.
void SetRow(QTableWidget* pTable, int nRow, const QList<QTableWidgetItem*>& cells)
{
    for (int c = 0; c < int(cells.size()); ++c)
        pTable->setItem(nRow, c, cells[c]);
}

// A field holding a comma, quote or newline is wrapped in quotes with its inner quotes doubled: He
// said "hi" becomes "He said ""hi""". Other fields pass unchanged.
QString CsvField(QString text)
{
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

// The table's numbers as CSV: its header, then a line a row, raw numbers where a cell has one.
QString TableCsv(const QTableWidget* pTable)
{
    QStringList lines;
    QStringList fields;
    for (int c = 0; c < pTable->columnCount(); ++c)
        fields << CsvField(pTable->horizontalHeaderItem(c)->text());
    lines << fields.join(QLatin1Char(','));
    for (int r = 0; r < pTable->rowCount(); ++r) {
        fields.clear();
        for (int c = 0; c < pTable->columnCount(); ++c) {
            const QTableWidgetItem* pItem = pTable->item(r, c);
            // A cell without a kNumberRole value falls back to its text, and a missing cell writes
            // an empty field, so each line keeps the header's field count.
            const QVariant number = pItem ? pItem->data(kNumberRole) : QVariant();
            fields << CsvField(number.isValid() ? number.toString() : pItem ? pItem->text() : QString());
        }
        lines << fields.join(QLatin1Char(','));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString PeriodText(const QDate& start, SpacePeriod period)
{
    // Short enough for 13 bars side by side: a week's first day as the user's short date
    // writes it without the year, a month by its name in the user's language.
    if (period == SpacePeriod::months)
        return QLocale().toString(start, QStringLiteral("MMM yy"));
    // Drops a year at either end of the short format, together with the separators beside it:
    // "dd/MM/yyyy" becomes "dd/MM" and "yyyy-MM-dd" becomes "MM-dd". A year in the middle of the
    // format stays.
    static const QRegularExpression year(QStringLiteral("^y+[^dM]*|[^dM]*y+$"));
    return QLocale().toString(start, QLocale().dateFormat(QLocale::ShortFormat).remove(year));
}
} // namespace

// m_nStop is declared before m_worker, so it is built before the worker that is handed a reference
// to it.
CSpaceDlg::CSpaceDlg(CKVView* pView, QWidget* pParent, std::string strStatsFile)
    : QDialog(pParent), m_pView(pView), m_strStatsFile(std::move(strStatsFile)), m_worker(this, m_nStop)
{
    setWindowTitle(tr("Space"));
    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(MakeNowTab(), tr("&Now"));
    m_pTabs->addTab(MakeOverTimeTab(), tr("&Over time"));
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);

    auto* pTables = new QCheckBox(tr("Show as &table"), this);
    m_pTables = pTables;
    auto* pExportChart = new QPushButton(tr("Export &chart..."), this);
    auto* pExportNumbers = new QPushButton(tr("Export n&umbers..."), this);
    pExportChart->setObjectName(QStringLiteral("exportChart"));
    pExportNumbers->setObjectName(QStringLiteral("exportNumbers"));
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pTables, &QCheckBox::toggled, this, &CSpaceDlg::ShowTables);
    connect(pExportChart, &QPushButton::clicked, this, &CSpaceDlg::ExportChart);
    connect(pExportNumbers, &QPushButton::clicked, this, &CSpaceDlg::ExportNumbers);
    // Each switch to Over time reads the statistics file again, so runs ended since the last look
    // show up.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int nTab) {
        if (nTab == tabOverTime)
            ReloadOverTime();
    });

    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(pTables);
    pBottom->addStretch();
    pBottom->addWidget(pExportChart);
    pBottom->addWidget(pExportNumbers);
    pBottom->addWidget(pButtons);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs, 1);
    pLayout->addWidget(m_pNote);
    pLayout->addLayout(pBottom);
    resize(900, 600);

    // A finished run that carries Now data redraws the Now tab. Any other run redraws Over time,
    // but only while that tab is the current one.
    if (m_pView) {
        CCleanCommands* pCommands = &m_pView->GetCleanCommands();
        connect(pCommands, &CCleanCommands::RunFinished, this, [this, pCommands] {
            if (const CSpaceNow* pNow = pCommands->GetSpaceNow())
                ShowNow(*pNow);
            else if (m_pTabs->currentIndex() == tabOverTime)
                ReloadOverTime(); // a clean has freed space
        });
    }
    // Without a view or a result, an empty CSpaceNow still sets up both charts and empty tables.
    const CSpaceNow* pNow = m_pView ? m_pView->GetCleanCommands().GetSpaceNow() : nullptr;
    ShowNow(pNow ? *pNow : CSpaceNow());
    // The statistics are read when Over time is shown, not before.
}

CSpaceDlg::~CSpaceDlg() = default;

// pView and pParent matter only when no window is open; an open window is just shown, raised and
// activated with its first view.
CSpaceDlg* CSpaceDlg::Open(CKVView* pView, QWidget* pParent)
{
    if (!g_pOpen) {
        g_pOpen = new CSpaceDlg(pView, pParent);
        g_pOpen->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_pOpen->show();
    g_pOpen->raise();
    g_pOpen->activateWindow();
    return g_pOpen;
}

QWidget* CSpaceDlg::MakeNowTab()
{
    auto* pTab = new QWidget(this);
    m_pRefresh = new QPushButton(tr("&Refresh"), pTab);
    m_pRefresh->setToolTip(tr("Analyze the selected folders again"));
    connect(m_pRefresh, &QPushButton::clicked, this, &CSpaceDlg::Refresh);
    auto* pLabel = new QLabel(tr("What a clean of the selected folders would free"), pTab);

    m_pFolderChart = new QChartView(new QChart, pTab);
    m_pFolderChart->setAccessibleName(tr("Bytes per folder"));
    m_pTypeChart = new QChartView(new QChart, pTab);
    m_pTypeChart->setAccessibleName(tr("Bytes per file type"));
    m_pFolderTable = MakeTable({tr("Folder"), tr("Size"), tr("Files")}, tr("Bytes per folder"), pTab);
    m_pTypeTable = MakeTable({tr("File type"), tr("Size"), tr("Files")}, tr("Bytes per file type"), pTab);
    // Table rows follow m_folderBars order, so the row number is the bar index itself. Chart
    // clicks, by contrast, arrive reversed.
    connect(m_pFolderTable, &QTableWidget::cellDoubleClicked, this, [this](int nRow) { OnFolderBarClicked(nRow); });

    auto* pSplitter = new QSplitter(Qt::Horizontal, pTab);
    // Each stack holds its chart at page 0 and its table at page 1, the order ShowTables relies
    // on. m_stacks gets the folders' and types' stacks here and the time stack later.
    for (auto [pChart, pTable] : {std::pair<QWidget*, QWidget*>{m_pFolderChart, m_pFolderTable},
                                  std::pair<QWidget*, QWidget*>{m_pTypeChart, m_pTypeTable}}) {
        auto* pStack = new QStackedWidget(pSplitter);
        pStack->addWidget(pChart);
        pStack->addWidget(pTable);
        m_stacks.push_back(pStack);
        pSplitter->addWidget(pStack);
    }
    // The folders' side gets three parts of the width for every two of the ring's.
    pSplitter->setStretchFactor(0, 3);
    pSplitter->setStretchFactor(1, 2);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pLabel, 1);
    pTop->addWidget(m_pRefresh);
    auto* pLayout = new QVBoxLayout(pTab);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pSplitter, 1);
    return pTab;
}

QWidget* CSpaceDlg::MakeOverTimeTab()
{
    auto* pTab = new QWidget(this);
    m_pPeriod = new QComboBox(pTab);
    // Index 0 is weeks and 1 is months, as DrawOverTime reads them. A change redraws from the
    // m_stats already read, without touching the file.
    m_pPeriod->addItems({tr("Per week"), tr("Per month")});
    auto* pLabel = new QLabel(tr("Space &freed:"), pTab);
    pLabel->setBuddy(m_pPeriod);
    connect(m_pPeriod, &QComboBox::currentIndexChanged, this, [this] { DrawOverTime(); });

    m_pTimeChart = new QChartView(new QChart, pTab);
    m_pTimeChart->setAccessibleName(tr("Space freed over time"));
    m_pTimeTable = MakeTable({tr("Period")}, tr("Space freed over time"), pTab);
    auto* pStack = new QStackedWidget(pTab);
    pStack->addWidget(m_pTimeChart);
    pStack->addWidget(m_pTimeTable);
    m_stacks.push_back(pStack);
    m_pOffenders = MakeTable({tr("Folder"), tr("Runs"), tr("Per run"), tr("Last run"), tr("Freed")},
                             tr("Repeat offenders"), pTab);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pLabel);
    pTop->addWidget(m_pPeriod);
    pTop->addStretch();
    auto* pSplitter = new QSplitter(Qt::Vertical, pTab);
    pSplitter->addWidget(pStack);
    auto* pOffenders = new QWidget(pSplitter);
    auto* pOffenderLayout = new QVBoxLayout(pOffenders);
    pOffenderLayout->setContentsMargins(0, 0, 0, 0);
    auto* pOffenderLabel = new QLabel(tr("Re&peat offenders:"), pOffenders);
    pOffenderLabel->setBuddy(m_pOffenders);
    pOffenderLayout->addWidget(pOffenderLabel);
    pOffenderLayout->addWidget(m_pOffenders);
    pSplitter->addWidget(pOffenders);
    pSplitter->setStretchFactor(0, 3);
    pSplitter->setStretchFactor(1, 2);
    auto* pLayout = new QVBoxLayout(pTab);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pSplitter, 1);
    return pTab;
}

QString CSpaceDlg::SizeText(int64_t nBytes)
{
    // The exact byte count, followed by the kilobyte text that KilobytesText makes.
    return tr("%1 bytes (%2 KB)").arg(nBytes).arg(ToQ(KilobytesText(nBytes)));
}

QString CSpaceDlg::BarTip(const QString& name, int64_t nBytes, int64_t nFiles)
{
    // %n picks the translation's plural form by the file count.
    return name + QLatin1Char('\n') + SizeText(nBytes) + QLatin1Char('\n') + tr("%n file(s)", nullptr, int(nFiles));
}

void CSpaceDlg::ApplyTheme(QChartView* pView)
{
    // The charts take the window's colours, light or dark, and draw as vectors at every scale.
    const QPalette pal = palette();
    // Lightness runs from 0 to 255, and a window colour below half counts as dark: a background of
    // lightness 40 gets the dark chart theme.
    const bool bDark = pal.color(QPalette::Window).lightness() < 128;
    QChart* pChart = pView->chart();
    pChart->setTheme(bDark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    pChart->setBackgroundBrush(pal.brush(QPalette::Base));
    pChart->setTitleBrush(pal.brush(QPalette::Text));
    pChart->legend()->setLabelColor(pal.color(QPalette::Text));
    for (QAbstractAxis* pAxis : pChart->axes()) {
        pAxis->setLabelsColor(pal.color(QPalette::Text));
        pAxis->setTitleBrush(pal.brush(QPalette::Text));
    }
    pView->setRenderHint(QPainter::Antialiasing);
    pView->setBackgroundBrush(pal.brush(QPalette::Base));
}

void CSpaceDlg::ShowNow(const CSpaceNow& now)
{
    // Later click and hover handlers index these vectors, so they must hold the bars the charts
    // are drawn from.
    m_folderBars = NowFolderBars(now);
    m_typeBars = NowTypeBars(now);

    // Folders: the largest at the top, so the bars run from the bottom up in reverse.
    QChart* pChart = m_pFolderChart->chart();
    // Old series and axes are removed first; without this, every ShowNow would stack another pair
    // of axes on the chart.
    pChart->removeAllSeries();
    for (QAbstractAxis* pAxis : pChart->axes())
        pChart->removeAxis(pAxis);
    auto* pSeries = new QHorizontalBarSeries;
    auto* pSet = new QBarSet(tr("Size"));
    QStringList categories;
    const int nBars = int(m_folderBars.size());
    // A category axis lists its entries from the bottom up, so appending from last to first puts
    // m_folderBars[0] at the top. Chart index n is then bar nBars-1-n: with 21 bars, index 20 is
    // bar 0.
    for (int i = nBars - 1; i >= 0; --i) {
        *pSet << Kilobytes(m_folderBars[size_t(i)].m_nBytes);
        // Equal short names would merge on the axis: each category is made unique by blanks.
        QString name = m_folderBars[size_t(i)].m_bOthers ? tr("Others") : ShortName(m_folderBars[size_t(i)].m_strName);
        // "/a/cache" and "/b/cache" both shorten to "cache". The second becomes "cache " so the
        // axis keeps two separate categories.
        while (categories.contains(name))
            name += QLatin1Char(' ');
        categories << name;
    }
    pSeries->append(pSet);
    pChart->addSeries(pSeries);
    auto* pNames = new QBarCategoryAxis;
    pNames->append(categories);
    auto* pValues = new QValueAxis;
    pValues->setTitleText(tr("KB"));
    pValues->setLabelFormat(QStringLiteral("%.0f"));
    pChart->addAxis(pNames, Qt::AlignLeft);
    pChart->addAxis(pValues, Qt::AlignBottom);
    pSeries->attachAxis(pNames);
    pSeries->attachAxis(pValues);
    pValues->applyNiceNumbers();
    pChart->legend()->hide();
    pChart->setTitle(tr("Bytes per folder"));
    // nBars is captured per draw, so the reversed index matches the bars of this series.
    connect(pSeries, &QHorizontalBarSeries::clicked, this, [this, nBars](int nIndex) { OnFolderBarClicked(nBars - 1 - nIndex); });
    connect(pSeries, &QHorizontalBarSeries::hovered, this, [this, nBars](bool bOn, int nIndex) {
        const CSpaceBar& bar = m_folderBars[size_t(nBars - 1 - nIndex)];
        if (bOn)
            QToolTip::showText(QCursor::pos(), BarTip(BarName(bar, false), bar.m_nBytes, bar.m_nFiles), m_pFolderChart);
        else
            QToolTip::hideText();
    });
    ApplyTheme(m_pFolderChart);

    // The table keeps m_folderBars order, first bar in the top row, unlike the reversed chart.
    m_pFolderTable->setRowCount(nBars);
    for (int i = 0; i < nBars; ++i) {
        const CSpaceBar& bar = m_folderBars[size_t(i)];
        SetRow(m_pFolderTable, i, {TextCell(BarName(bar, false)), NumberCell(SizeText(bar.m_nBytes), bar.m_nBytes),
                                   NumberCell(QString::number(bar.m_nFiles), bar.m_nFiles)});
    }

    // Types as a ring.
    QChart* pRing = m_pTypeChart->chart();
    pRing->removeAllSeries();
    auto* pPie = new QPieSeries;
    // A hole of 0.45 of the pie's size turns the pie into a ring.
    pPie->setHoleSize(0.45);
    for (const CSpaceBar& bar : m_typeBars) {
        QPieSlice* pSlice = pPie->append(BarName(bar, true), Kilobytes(bar.m_nBytes));
        const QString tip = BarTip(BarName(bar, true), bar.m_nBytes, bar.m_nFiles);
        // Each slice's tip text is made once here and captured by value.
        connect(pSlice, &QPieSlice::hovered, this, [this, tip](bool bOn) {
            if (bOn)
                QToolTip::showText(QCursor::pos(), tip, m_pTypeChart);
            else
                QToolTip::hideText();
        });
    }
    pRing->addSeries(pPie);
    pRing->setTitle(tr("Bytes per file type"));
    pRing->legend()->setAlignment(Qt::AlignRight);
    ApplyTheme(m_pTypeChart);
    m_pTypeTable->setRowCount(int(m_typeBars.size()));
    for (int i = 0; i < int(m_typeBars.size()); ++i) {
        const CSpaceBar& bar = m_typeBars[size_t(i)];
        SetRow(m_pTypeTable, i, {TextCell(BarName(bar, true)), NumberCell(SizeText(bar.m_nBytes), bar.m_nBytes),
                                 NumberCell(QString::number(bar.m_nFiles), bar.m_nFiles)});
    }
}

void CSpaceDlg::OnFolderBarClicked(int nIndex)
{
    // Nothing is selected for Others, a missing view or an index outside the bars.
    if (!m_pView || nIndex < 0 || nIndex >= int(m_folderBars.size()) || m_folderBars[size_t(nIndex)].m_bOthers)
        return;
    // The list may have changed since the analyze: only a row that still holds the folder.
    const CSpaceBar& bar = m_folderBars[size_t(nIndex)];
    const CFolderList& list = m_pView->GetDocument()->GetFolderList();
    // m_nRow is the row at analyze time. It is used only while that row still exists and its path
    // still equals the bar's name.
    if (bar.m_nRow < 0 || bar.m_nRow >= list.GetCount() || list.GetAt(bar.m_nRow)->GetPath() != bar.m_strName)
        return;
    m_pView->SelectRows({bar.m_nRow});
    m_pView->scrollTo(m_pView->model()->index(bar.m_nRow, 0));
}

void CSpaceDlg::Refresh()
{
    // A Refresh while the worker still runs is ignored, so only one analyze writes m_refreshed at
    // a time.
    if (!m_pView || m_worker.IsRunning())
        return;
    CCleanRunParams params = m_pView->GetCleanCommands().SelectedItems();
    if (params.m_items.empty()) {
        m_pNote->setText(tr("Select the folders to look at in the list."));
        return;
    }
    // The guard comes from the current preferences, as a run from the main window would use.
    params.m_guard = CPreferencesDlg::Guard();
    // The old result is cleared and the stop flag reset, so neither a previous result nor a
    // previous stop leaks into this run.
    m_refreshed = {};
    m_nStop = 0;
    m_pRefresh->setEnabled(false);
    // The first function runs the analyze and writes into m_refreshed. The second is given for the
    // worker's end: it re-enables Refresh, draws the result and emits NowShown.
    m_worker.Start([this, params = std::move(params)] { RunSelected(params, m_nStop, nullptr, nullptr, &m_refreshed); },
                   [this] {
                       m_pRefresh->setEnabled(true);
                       ShowNow(m_refreshed);
                       emit NowShown();
                   });
}

void CSpaceDlg::ReloadOverTime()
{
    m_stats = ReadSpaceStats(m_strStatsFile);
    // A damaged line is told once a program run, not at every look.
    static int64_t s_nToldDamaged = 0;
    QString note;
    // ENOENT means there is no statistics file yet. It is not reported, and the chart is drawn
    // from whatever m_stats holds.
    if (m_stats.m_nError != 0 && m_stats.m_nError != ENOENT)
        note = tr("The space statistics cannot be read: %1").arg(ToQ(SystemErrorText(m_stats.m_nError)).trimmed());
    else if (m_stats.m_nDamaged > s_nToldDamaged)
        note = tr("%n damaged line(s) of the space statistics were skipped.", nullptr, int(m_stats.m_nDamaged));
    // max keeps the told count from falling, e.g. when a rewritten file has fewer damaged lines
    // than before.
    s_nToldDamaged = std::max(s_nToldDamaged, m_stats.m_nDamaged);
    m_pNote->setText(note);
    DrawOverTime();
}

void CSpaceDlg::DrawOverTime()
{
    const SpacePeriod period = m_pPeriod->currentIndex() == 1 ? SpacePeriod::months : SpacePeriod::weeks;
    // The periods are counted back from today, in the system time zone, with weeks starting on the
    // locale's first day.
    m_overTime = SpaceOverTime(m_stats, period, QDate::currentDate(), QTimeZone::systemTimeZone(),
                               QLocale().firstDayOfWeek());
    const CSpaceOverTime& o = m_overTime;
    QChart* pChart = m_pTimeChart->chart();
    pChart->removeAllSeries();
    for (QAbstractAxis* pAxis : pChart->axes())
        pChart->removeAxis(pAxis);
    auto* pSeries = new QStackedBarSeries;
    QStringList categories;
    // The same period labels also fill the table's first column further down.
    for (const QDate& start : o.m_periods)
        categories << PeriodText(start, period);
    for (size_t s = 0; s < o.m_series.size(); ++s) {
        const CSpaceSeries& series = o.m_series[s];
        const QString name = series.m_bOthers ? tr("Others") : ToQ(series.m_strFolder);
        // The legend shows the short folder name, while the tooltip gets the full path through the
        // captured name.
        auto* pSet = new QBarSet(series.m_bOthers ? name : ShortName(series.m_strFolder));
        for (const int64_t nBytes : series.m_bytes)
            *pSet << Kilobytes(nBytes);
        // The handler captures the series index, not the series, and reads m_overTime at hover
        // time. The bound check covers a redraw that has since left fewer series.
        connect(pSet, &QBarSet::hovered, this, [this, s, name](bool bOn, int nIndex) {
            if (!bOn || s >= m_overTime.m_series.size()) {
                QToolTip::hideText();
                return;
            }
            const CSpaceSeries& series = m_overTime.m_series[s];
            QToolTip::showText(QCursor::pos(),
                               BarTip(name, series.m_bytes[size_t(nIndex)], series.m_files[size_t(nIndex)]),
                               m_pTimeChart);
        });
        pSeries->append(pSet);
    }
    pChart->addSeries(pSeries);
    auto* pNames = new QBarCategoryAxis;
    pNames->append(categories);
    auto* pValues = new QValueAxis;
    pValues->setTitleText(tr("KB"));
    pValues->setLabelFormat(QStringLiteral("%.0f"));
    pChart->addAxis(pNames, Qt::AlignBottom);
    pChart->addAxis(pValues, Qt::AlignLeft);
    pSeries->attachAxis(pNames);
    pSeries->attachAxis(pValues);
    pValues->applyNiceNumbers();
    // With no series, the legend is hidden and the title says that nothing was freed.
    pChart->legend()->setVisible(!o.m_series.empty());
    pChart->legend()->setAlignment(Qt::AlignRight);
    pChart->setTitle(o.m_series.empty() ? tr("No run has freed space in this time yet.") : tr("Space freed"));
    ApplyTheme(m_pTimeChart);

    // The table: a row a period, a column a layer.
    m_pTimeTable->clear();
    // One column for the period, plus one for each stacked layer.
    m_pTimeTable->setColumnCount(1 + int(o.m_series.size()));
    QStringList headers{tr("Period")};
    for (const CSpaceSeries& series : o.m_series)
        headers << (series.m_bOthers ? tr("Others") : ToQ(series.m_strFolder));
    m_pTimeTable->setHorizontalHeaderLabels(headers);
    m_pTimeTable->setRowCount(int(o.m_periods.size()));
    for (int p = 0; p < int(o.m_periods.size()); ++p) {
        m_pTimeTable->setItem(p, 0, TextCell(categories[p]));
        for (int s = 0; s < int(o.m_series.size()); ++s) {
            const int64_t nBytes = o.m_series[size_t(s)].m_bytes[size_t(p)];
            m_pTimeTable->setItem(p, s + 1, NumberCell(SizeText(nBytes), nBytes));
        }
    }

    m_pOffenders->setRowCount(int(o.m_offenders.size()));
    for (int i = 0; i < int(o.m_offenders.size()); ++i) {
        const CSpaceOffender& f = o.m_offenders[size_t(i)];
        // m_nLastRun is seconds since the epoch. The cell shows the locale's short date and time,
        // and the CSV gets the ISO form through kNumberRole.
        const QDateTime last = QDateTime::fromSecsSinceEpoch(f.m_nLastRun);
        auto* pLast = TextCell(QLocale().toString(last, QLocale::ShortFormat));
        pLast->setData(kNumberRole, last.toString(Qt::ISODate));
        SetRow(m_pOffenders, i, {TextCell(ToQ(f.m_strFolder)), NumberCell(QString::number(f.m_nRuns), f.m_nRuns),
                                 NumberCell(SizeText(f.BytesPerRun()), f.BytesPerRun()), pLast,
                                 NumberCell(SizeText(f.m_nBytes), f.m_nBytes)});
    }
    m_pOffenders->resizeColumnsToContents();
}

void CSpaceDlg::ShowTables(bool bTables)
{
    // All three stacks flip together: page 1 shows the tables, page 0 the charts.
    for (QStackedWidget* pStack : m_stacks)
        pStack->setCurrentIndex(bTables ? 1 : 0);
}

QChartView* CSpaceDlg::ShownChart() const
{
    if (m_pTabs->currentIndex() == tabOverTime)
        return m_pTimeChart;
    // On Now, focus in the ring or its table picks the types; any other focus picks the folders.
    return m_pTypeChart->hasFocus() || m_pTypeTable->hasFocus() ? m_pTypeChart : m_pFolderChart;
}

QTableWidget* CSpaceDlg::ShownTable() const
{
    if (m_pTabs->currentIndex() == tabOverTime)
        return m_pTimeTable;
    // Follows ShownChart, so on Now the chart export and the numbers export take the same side.
    return ShownChart() == m_pTypeChart ? m_pTypeTable : m_pFolderTable;
}

void CSpaceDlg::SaveExport(const QString& caption, const QString& suggested, const QStringList& filters,
                           const QString& suffix, const std::function<QByteArray(const QString& path)>& make)
{
    // An empty path means the Save dialog was cancelled, and nothing is made or written.
    const QString path = CUserIO::Get().SaveFileName(caption, suggested, filters, suffix);
    if (path.isEmpty())
        return;
    // make receives the chosen path, so the chart export can choose its format by the extension.
    const QByteArray data = make(path);
    int nError = 0;
    // Any result other than saveDone is shown in a warning box with the system's error text.
    if (SaveFileWhole(FromQ(path), std::string_view(data.constData(), size_t(data.size())), false, nError) != saveDone)
        CUserIO::Get().MessageBox(tr("%1 cannot be saved: %2").arg(path, ToQ(SystemErrorText(nError)).trimmed()),
                                  tr("Space"), CUserIO::iconWarning);
}

void CSpaceDlg::ExportChart()
{
    QChartView* pView = ShownChart();
    SaveExport(tr("Export chart"), QStringLiteral("space.png"), {tr("PNG image (*.png)"), tr("SVG image (*.svg)")},
               QStringLiteral("png"), [pView](const QString& path) {
                   QByteArray data;
                   QBuffer buffer(&data);
                   buffer.open(QIODevice::WriteOnly);
                   // A name ending in ".svg", in any case, gets vector output; any other name gets
                   // PNG bytes.
                   if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
                       QSvgGenerator generator;
                       generator.setOutputDevice(&buffer);
                       // The size and view box equal the view's, so SVG units match the widget's
                       // pixels.
                       generator.setSize(pView->size());
                       generator.setViewBox(pView->rect());
                       generator.setTitle(pView->accessibleName());
                       QPainter painter(&generator);
                       pView->render(&painter);
                   } else {
                       // grab() paints the view into a pixmap at its current on-screen size.
                       pView->grab().save(&buffer, "PNG");
                   }
                   return data;
               });
}

void CSpaceDlg::ExportNumbers()
{
    QString csv = TableCsv(ShownTable());
    // On Over time, the offenders table follows after a blank line, so the file holds two CSV
    // blocks, each with its own header.
    if (m_pTabs->currentIndex() == tabOverTime)
        csv += QLatin1Char('\n') + TableCsv(m_pOffenders);
    SaveExport(tr("Export numbers"), QStringLiteral("space.csv"), {tr("CSV file (*.csv)")}, QStringLiteral("csv"),
               [&csv](const QString&) { return csv.toUtf8(); });
}
