#pragma once

#include "engine/space_charts.h"
#include "engine/space_now.h"
#include "engine/worker.h"
#include "model/space_stats.h"
#include "ui/worker/window_worker.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKVView;
class QAbstractButton;
class QBarSet;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

// "Space": where the space goes. "Now" charts what a clean of the selected folders would
// free, per folder (largest 20 and the others, a bar click selects the folder's row) and per
// file type as a ring, after an Analyze or a Preview of the main window or its own
// "Refresh", which runs the same analyze on a worker. "Over time" charts the bytes freed per
// week or month from the space statistics, stacked by the five folders that freed most and
// the others, with the repeat offenders below. Every chart has a table of the same numbers,
// and exports as PNG or SVG, its numbers as CSV, through the program's safe save.
class CSpaceDlg : public QDialog
{
    Q_OBJECT
public:
    CSpaceDlg(CKVView* pView, QWidget* pParent = nullptr, std::string strStatsFile = SpaceStatsFilePath());
    ~CSpaceDlg() override;
    // Opens the window, or raises the one already open.
    static CSpaceDlg* Open(CKVView* pView, QWidget* pParent);

    enum Tab { tabNow, tabOverTime };
    // The charts' views: the Now tab's folders and types, the Over time tab's periods.
    QChartView* FolderChart() const { return m_pFolderChart; }
    QChartView* TypeChart() const { return m_pTypeChart; }
    QChartView* TimeChart() const { return m_pTimeChart; }
    QTableWidget* FolderTable() const { return m_pFolderTable; }
    QTableWidget* OffenderTable() const { return m_pOffenders; }
    QPushButton* RefreshButton() const { return m_pRefresh; }
    const std::vector<CSpaceBar>& FolderBars() const { return m_folderBars; }
    // Shows what an analyze found on the Now tab.
    void ShowNow(const CSpaceNow& now);
    // Reads the statistics again and draws the Over time tab for today.
    void ReloadOverTime();
    // The tooltip of a bar: its folder (or type), bytes and files.
    static QString BarTip(const QString& name, int64_t nBytes, int64_t nFiles);
    // A size as the result lines write it.
    static QString SizeText(int64_t nBytes);

signals:
    // The Refresh's analyze has ended and the Now tab shows it.
    void NowShown();

private:
    QWidget* MakeNowTab();
    QWidget* MakeOverTimeTab();
    void Refresh();
    void DrawOverTime();
    void ApplyTheme(QChartView* pView);
    void OnFolderBarClicked(int nIndex);
    void ShowTables(bool bTables);
    void ExportChart();
    void ExportNumbers();
    // The chart and table the export takes: the shown tab's (Now: the folders unless the ring has the focus).
    QChartView* ShownChart() const;
    QTableWidget* ShownTable() const;
    // Asks where, makes the bytes for that name and saves them whole, or says why not.
    void SaveExport(const QString& caption, const QString& suggested, const QStringList& filters,
                    const QString& suffix, const std::function<QByteArray(const QString& path)>& make);

    QPointer<CKVView> m_pView;
    std::string m_strStatsFile;
    QTabWidget* m_pTabs;
    QPushButton* m_pRefresh = nullptr;
    QComboBox* m_pPeriod = nullptr;
    QAbstractButton* m_pTables = nullptr;
    QChartView* m_pFolderChart = nullptr;
    QChartView* m_pTypeChart = nullptr;
    QChartView* m_pTimeChart = nullptr;
    QTableWidget* m_pFolderTable = nullptr;
    QTableWidget* m_pTypeTable = nullptr;
    QTableWidget* m_pTimeTable = nullptr;
    QTableWidget* m_pOffenders = nullptr;
    std::vector<QStackedWidget*> m_stacks; // chart or table, each
    QLabel* m_pNote;
    std::vector<CSpaceBar> m_folderBars;
    std::vector<CSpaceBar> m_typeBars;
    CSpaceStats m_stats;
    CSpaceOverTime m_overTime;
    CSpaceNow m_refreshed; // written by the Refresh's worker, read after its end
    CStopFlag m_nStop{0};
    CWindowWorker m_worker; // last: it stops and waits for the worker before the rest goes
};
