#pragma once

#include "ui/clean_commands.h"
#include "ui/find_dlg.h"

#include <QList>
#include <QPointer>
#include <QTableView>

class CFolderListModel;
class CKVDoc;
class CMainFrame;
class QMenu;

// The folder list view: one row per record of the document, the commands on the
// selection, the context menu. A row is the record with the same index.
class CKVView : public QTableView
{
    Q_OBJECT
public:
    CKVView(CKVDoc* pDoc, CMainFrame* pFrame);
    ~CKVView() override;

    CKVDoc* GetDocument() const { return m_pDoc; }
    CMainFrame* GetMainFrame() const { return m_pFrame; }
    CFolderListModel* GetModel() const { return m_pModel; }

    int GetRowCount() const;
    // Selected rows in ascending order.
    QList<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    // Selects exactly these rows (the focus mark stays where it is).
    void SelectRows(const QList<int>& rows);
    // Clears the row's selected state and takes its focus mark.
    void UnselectRow(int row);
    // The row with the focus mark, -1 when none.
    int GetFocusedRow() const;
    // Draws rows again after their records changed; last -1 means to the end.
    void UpdateRows(int first = 0, int last = -1);
    bool IsFindOpen() const { return m_pFindDlg != nullptr; }

    // The enabling rules of the commands: for the menu bar and toolbar, or for the
    // context menu (which grays a few commands on slightly different terms).
    bool IsCommandEnabled(int nCmd, bool bContextMenu) const;
    // The same for a known number of selected rows (counting them once for many commands).
    bool IsCommandEnabled(int nCmd, bool bContextMenu, int nSelected) const;
    // Runs a command of the view (remove, select, find, explore, folder and clean commands).
    void OnCommand(int nCmd);

    // The document's views are brought up to date (row count, record status, current row).
    void OnUpdate();
    // The search of Find; false (after its box) when nothing was found.
    bool FindNext(const QString& text, bool bWholeWord, bool bMatchCase, bool bDown);
    CFindDlg* GetFindDlg() const { return m_pFindDlg; }

    CCleanCommands& GetCleanCommands() { return m_cleanCommands; }

    // The context menu as it opens: items grayed by the rules.
    QMenu* CreateContextMenu();

signals:
    // Selection, rows or find state changed: command states may have changed.
    void CommandStateChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void OnRemoveSelected();
    void OnSelectAll();
    void OnUnselectAll();
    void OnInvertSelection();
    void OnFind();
    void OnExplore();
    void OnRowChanged(int row);

    CKVDoc* m_pDoc;
    CMainFrame* m_pFrame;
    CFolderListModel* m_pModel;
    QPointer<CFindDlg> m_pFindDlg;
    CCleanCommands m_cleanCommands;
};
