#pragma once

#include "engine/run_record.h"

#include <QDialog>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Clean history": the runs that moved files into the trash, newest first, with the files
// of the chosen run. "Restore" puts the run's files back, "Restore selected" only the
// files chosen below; what could not come back keeps its reason in the file list.
class CCleanHistoryDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCleanHistoryDlg(QWidget* pParent = nullptr, std::string strHistoryFile = HistoryFilePath());
    static void Open(QWidget* pParent);
    // "Undo" after a clean: restores the whole run strId and says how it went.
    static void Undo(const std::string& strId);
    // A restore's result as the user reads it: how many came back, and why the others did not.
    static QString ReportText(const CRestoreReport& report);

private:
    void Reload(const std::string& strSelectId);
    void ShowFiles();
    void Restore(bool bSelected);
    int CurrentRow() const; // in m_runs, -1 for none
    const CHistoryRun* CurrentRun() const;

    std::string m_strHistoryFile;
    std::vector<CHistoryRun> m_runs;
    std::vector<std::vector<uint8_t>> m_inTrash; // per run and file: in the trash when Reload looked
    std::map<size_t, RestoreOutcome> m_lastOutcomes; // the last restore's, for m_strLastId
    std::string m_strLastId;
    QTreeWidget* m_pRuns;
    QTreeWidget* m_pFiles;
    QPushButton* m_pRestore;
    QPushButton* m_pRestoreSelected;
    QLabel* m_pSkipped; // how many lines of the file could not be read, when any
};
