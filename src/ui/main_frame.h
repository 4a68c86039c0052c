#pragma once

#include "ui/command.h"
#include "ui/file_commands.h"
#include "ui/recent_file_list.h"
#include "ui/status_meter.h"

#include <QHash>
#include <QMainWindow>

class CKVView;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The full-mode main window: menu bar, toolbar, the four-pane status bar and the folder
// list view. It carries out the file commands through CFileCommands over the document and
// keeps the window title and the recent-file list.
class CMainFrame : public QMainWindow, public CStatusPane
{
    Q_OBJECT
public:
    explicit CMainFrame(CKVDoc* pDoc);
    ~CMainFrame() override;

    CKVView* GetView() const { return m_pView; }
    CKVDoc* GetDocument() const { return m_pDoc; }
    // Pane 0 holds messages, pane 1 the record position (which the frame writes from the
    // document's reports) or a progress meter, 2 and 3 the key-lock indicators ("CAP" and
    // "NUM" while the lock is on). The pane is repainted at once.
    void SetPaneText(int nPane, const QString& text);
    QString GetPaneText(int nPane) const;
    // Whether the pane is in the status bar: the key locks are left out where their state
    // cannot be read (Wayland, offscreen).
    bool HasPane(int nPane) const;
    // The widget of pane 1, where progress meters stand.
    QWidget* GetPane(int nPane) const;
    // Pane 1 as the status meters' pane.
    QWidget* GetMeterPane() const override { return GetPane(1); }
    void SetMeterText(const QString& text) override { SetPaneText(1, text); }
    void MeterStopped() override;

    // The action of a menu-bar or toolbar command, or none.
    QAction* GetAction(int nCmd) const { return m_actions.value(nCmd); }
    // Brings every command's enabled state up to date: once per change of the selection,
    // the list or the document's state.
    void UpdateCommandUI();
    // The view's context menu as it opens, its items grayed by its own rules.
    QMenu* CreateContextMenu();
    CRecentFileList& GetRecentFiles() { return m_recent; }
    // New, Open, Save, Add manually, Remove all: the questions around the document's work.
    CFileCommands& GetFileCommands() { return m_fileCommands; }

signals:
    void PaneTextChanged(int nPane, const QString& text);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void CreateCommands();
    QAction* MakeAction(const CCommand& cmd, const QString& text);
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    CCommandState CurrentState() const;
    void UpdateTitle();
    void UpdateRecentMenu();
    void OpenRecent(int i);

    CKVDoc* m_pDoc;
    CFileCommands m_fileCommands;
    CKVView* m_pView;
    QList<CCommand> m_commands;
    QHash<int, QAction*> m_actions;
    QToolBar* m_pToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QList<QAction*> m_recentActions;
    QAction* m_pRecentSeparator = nullptr;
    QLabel* m_pPanes[4] = {};
    bool m_bLockPanes = false; // the key-lock panes are in the status bar
    CRecentFileList m_recent;
};
