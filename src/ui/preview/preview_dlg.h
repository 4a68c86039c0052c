#pragma once

#include "ui/preview/preview_model.h"

#include <QDialog>
#include <QPointer>

class CCleanCommands;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Preview": every file a clean of the selected folders would take, with the folders that
// could not be listed. Sorts, filters, checks; "Clean checked" takes exactly the checked
// files among those listed (each only while it is still the file that was listed), through
// the clean's confirmation, progress window and record stamps; "Export..." writes the
// listed files. A window of its own beside the main window.
class CPreviewDlg : public QDialog
{
    Q_OBJECT
public:
    // keptNote: the run's note on the files the age guard kept out of the list, or empty.
    CPreviewDlg(CCleanCommands* pCommands, CPreviewList list, const QString& keptNote, QWidget* pParent = nullptr);

    CPreviewModel& Model() { return m_model; }

    void OnCleanChecked();
    void OnExport();

private:
    void UpdateTotals();
    void OnMenu(const QPoint& pos);
    void OnRunFinished();

    QPointer<CCleanCommands> m_pCommands;
    CPreviewModel m_model;
    QLineEdit* m_pFilter;
    QTreeView* m_pList;
    QLabel* m_pTotals;
    QPushButton* m_pClean;
    bool m_bCleaning = false; // the clean of this preview runs
};
