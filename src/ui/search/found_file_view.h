#pragma once

#include <QList>
#include <QSize>
#include <QTreeView>

class CFoundFileModel;
class QDialog;

// File Clean's found list: the rows of a CFoundFileModel, chosen by whole rows, with a
// file's popup on its context menu.
class CFoundFileView : public QTreeView
{
    Q_OBJECT
public:
    // Its size where the screen has room for it.
    static constexpr QSize kFullSize{570, 180};

    CFoundFileView(CFoundFileModel* pModel, QWidget* pParent);

    // The chosen rows, ascending.
    QList<int> SelectedRows() const;
    // Makes the row the current one and the only one chosen.
    void SelectRow(int nRow);
    // The dialog keeps the size of its form; at a large scale a form that shows the list
    // can be taller or wider than the screen, and then the list gives up what is missing
    // (its rows scroll). Then the dialog is kept on the screen.
    void FitDialogToScreen(QDialog* pDialog, bool bShown);

private:
    void OnMenu(const QPoint& pos);

    CFoundFileModel* const m_pModel;
};
