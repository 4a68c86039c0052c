#pragma once

#include "ui/clean_commands.h"
#include "ui/find_dlg.h"

#include <QList>
#include <QPointer>
#include <QTableView>

class CFolderListModel;
class CKVDoc;
class QMenu;

// The folder list view: one row per record of the document, the commands on the
// selection, the context menu. A row is the record with the same index.
class CKVView : public QTableView
{
    Q_OBJECT
public:
    CKVView(CKVDoc* pDoc, QWidget* pParent);
    ~CKVView() override;

    CKVDoc* GetDocument() const { return m_pDoc; }
    CFolderListModel* GetModel() const { return m_pModel; }

    int GetRowCount() const;
    // Selected rows in ascending order.
    QList<int> GetSelectedRows() const;
    int GetSelectedCount() const;
    // Selects exactly these rows (the focus mark stays where it is).
    void SelectRows(const QList<int>& rows);
    // Clears the selected state of these rows (ascending) and takes the focus mark from them.
    void UnselectRows(const QList<int>& rows);
    // The row with the focus mark, -1 when none.
    int GetFocusedRow() const;
    bool IsFindOpen() const { return m_pFindDlg != nullptr; }

    // The commands of this view on the selection.
    void OnRemoveSelected();
    void OnSelectAll();
    void OnUnselectAll();
    void OnInvertSelection();
    void OnFind();
    void OnExplore();

    // The view comes to the document's current record (record status, current row).
    void OnUpdate();
    // The search of Find; false (after its box) when nothing was found.
    bool FindNext(const QString& text, bool bWholeWord, bool bMatchCase, bool bDown);
    CFindDlg* GetFindDlg() const { return m_pFindDlg; }

    CCleanCommands& GetCleanCommands() { return m_cleanCommands; }

signals:
    // Selection, rows or find state changed: command states may have changed.
    void CommandStateChanged();
    // A double click or Enter on a row: its clean options.
    void RowOpened();
    // The context menu is asked for at this point of the screen.
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void OnRowChanged(int row);
    void OnSelectionChanged(const QItemSelection& sel, const QItemSelection& desel);

    CKVDoc* m_pDoc;
    CFolderListModel* m_pModel;
    QPointer<CFindDlg> m_pFindDlg;
    CCleanCommands m_cleanCommands;
    // True while a click or key of the user is handled.
    bool m_bUserInput = false;
};
