#pragma once

#include "ui/preview/preview_model.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Preview": every file a clean of the selected folders would take, with the folders that
// could not be listed. Sorts, filters, checks; "Clean checked" takes exactly the checked
// files among those listed (each only while it is still the file that was listed), through
// the clean's confirmation, progress window and record stamps; "Export..." writes the
// listed files. A window of its own beside the main window. It knows nothing of the runs:
// it asks for its clean by a signal, and whoever runs it says when it starts and ends.
class CPreviewDlg : public QDialog
{
    Q_OBJECT
public:
    // keptNote: the run's note on the files the age guard kept out of the list, or empty.
    CPreviewDlg(CPreviewList list, const QString& keptNote, QWidget* pParent = nullptr);

    CPreviewModel& Model() { return m_model; }

    void OnCleanChecked();
    void OnExport();
    // The clean of this preview's checked files has started: "Clean checked" is grayed
    // until it ends.
    void CleanStarted();
    // That clean has ended; removed holds one flag per file of the list, set where the file
    // was removed.
    void CleanEnded(const std::vector<uint8_t>& removed);

signals:
    // "Clean checked" with files checked while no clean of this preview runs: whoever runs
    // cleans confirms it, takes Model().CheckedListed() and calls CleanStarted.
    void CleanCheckedAsked();

private:
    void UpdateTotals();
    void OnMenu(const QPoint& pos);

    CPreviewModel m_model;
    QLineEdit* m_pFilter;
    QTreeView* m_pList;
    QLabel* m_pTotals;
    QPushButton* m_pClean;
    bool m_bCleaning = false; // the clean of this preview runs
};
