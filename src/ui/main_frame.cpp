/*
 * Builds the main window around the folder list view: a table of commands, with one QAction per
 * command that the menus and the toolbar share, context menus built fresh on each request, status
 * bar panes, the recent files list, window geometry and dropped list files. Each command's enabled
 * state comes from a predicate over a CCommandState snapshot of the view and the document, worked
 * out again on each CommandStateChanged from the view and on each title change. The constructor's
 * order matters: the view exists before the commands, whose handlers capture it, and the actions
 * exist before the menus, toolbar and status bar, which look them up by id.
 */
#include "ui/main_frame.h"

#include "model/kv_doc.h"
#include "platform/settings_file.h"
#include "ui/about_dlg.h"
#include "ui/clean_history_dlg.h"
#include "ui/command_ids.h"
#include "ui/folder_commands.h"
#include "ui/help_contents.h"
#include "ui/key_lock_state.h"
#include "ui/kv_view.h"
#include "ui/preferences_dlg.h"
#include "ui/search/file_clean_dlg.h"
#include "ui/search/find_folder_dlg.h"
#include "ui/shortcut/create_shortcut_dlg.h"
#include "ui/space/space_dlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <memory>

namespace
{

// The settings key under which closeEvent stores the window's geometry and the constructor reads
// it back.
const QString g_geometryKey = QStringLiteral("Main Window/Geometry");

// Drag enter and drop both use this, so a drop is only accepted when it holds at least one local
// file whose name ends in ".kvl", in any case; only the first such file counts.
QString FirstListFile(const QMimeData* pData)
{
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".kvl"), Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

CMainFrame::CMainFrame(CKVDoc* pDoc) : m_pDoc(pDoc), m_fileCommands(*pDoc)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/kelvane.svg")));
    // The view must exist before CreateCommands, whose handlers capture m_pView by value.
    m_pView = new CKVView(pDoc, this);
    setCentralWidget(m_pView);
    CreateCommands();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setAcceptDrops(true);
    // The window's size and place as the user left it; the columns start as they are set.
    QSettings settings = OpenSettings();
    // restoreGeometry fails on missing or invalid data, for example when there is no stored value
    // yet, and then the window starts at 760 by 480.
    if (!restoreGeometry(settings.value(g_geometryKey).toByteArray()))
        resize(760, 480);

    connect(m_pDoc, &CKVDoc::RecordStatus, this, [this](int nCurrent, int nCount) {
        // The status pane counts from one: current 0 of 5 records shows "Record 1 of 5".
        SetPaneText(1, nCount == 0 ? tr("No records.") : tr("Record %1 of %2").arg(nCurrent + 1).arg(nCount));
    });
    connect(m_pDoc, &CKVDoc::TitleChanged, this, [this] {
        UpdateTitle();
        UpdateCommandUI();
    });
    connect(m_pDoc, &CKVDoc::FileUsed, this, [this](const QString& path) {
        m_recent.Add(path);
        UpdateRecentMenu();
    });
    connect(m_pView, &CKVView::CommandStateChanged, this, &CMainFrame::UpdateCommandUI);
    connect(m_pView, &CKVView::ContextMenuRequested, this, [this](const QPoint& globalPos) {
        // The menu is deleted when exec returns; its actions are its children, so they go with it.
        const std::unique_ptr<QMenu> pMenu(CreateContextMenu());
        pMenu->exec(globalPos);
    });
    // A double click or Enter runs the same shared action as the Clean options menu item.
    connect(m_pView, &CKVView::RowOpened, m_actions.value(KVCmd::CleanOptions), &QAction::trigger);
    // The title, the recent menu and the command states are set once here, since their signals
    // only report later changes.
    UpdateTitle();
    UpdateRecentMenu();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateCommands()
{
    using namespace KVCmd;
    // Each predicate reads only the snapshot: one selected row out of at least one row, some
    // selected rows, or any rows. A command with a null predicate is enabled whenever it has a
    // handler.
    const auto selectedOneOfSome = [](const CCommandState& s) { return s.m_nSelected == 1 && s.m_nRows > 0; };
    const auto selectedSome = [](const CCommandState& s) { return s.m_nSelected >= 1 && s.m_nRows > 0; };
    const auto someRows = [](const CCommandState& s) { return s.m_nRows > 0; };
    // A run is refused until the worker of the last one has ended; the menu shows it.
    const auto runnable = [](const CCommandState& s) { return s.m_nSelected >= 1 && s.m_nRows > 0 && !s.m_bRunning; };
    CKVView* v = m_pView;
    CKVDoc* d = m_pDoc;
    CFileCommands* f = &m_fileCommands;
    // Each entry gives an id, the menu text, a prompt (status text, then a line break and the
    // tooltip), shortcuts, a theme icon name, an own icon name, the enabled predicate, the
    // handler, whether it is checkable, and the context menu text. Find needs at least two rows
    // and no open Find dialog; Save needs unsaved changes.
    m_commands = {
        {FileNew, tr("&New"), tr("Create a new folderlist\nNew"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
         "document-new", "new", nullptr, [f] { f->OnFileNew(); }},
        {FileOpen, tr("&Open..."), tr("Open an existing folderlist\nOpen"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
         "document-open", "open", nullptr, [f] { f->OnFileOpen(); }},
        {FileSave, tr("&Save"), tr("Save the active folderlist\nSave"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
         "document-save", "save", [](const CCommandState& s) { return s.m_bModified; }, [f] { f->OnFileSave(); }},
        {FileSaveAs, tr("Save &As..."), tr("Save the active folderlist with a new name\nSave As"), {}, nullptr, {},
         nullptr, [f] { f->OnFileSaveAs(); }},
        {AppExit, tr("E&xit"), tr("Quit the Kelvane; prompts to save documents\nExit"), {}, nullptr, {}, nullptr,
         [this] { close(); }},
        {Find, tr("&Find"), tr("Find the specified text\nFind"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, "edit-find",
         "find", [](const CCommandState& s) { return !s.m_bFindOpen && s.m_nRows > 1; }, [v] { v->OnFind(); }},
        {SelectAll, tr("Select &All"), tr("Select the entire document\nSelect All"),
         {QKeySequence(Qt::CTRL | Qt::Key_A)}, nullptr, {}, someRows, [v] { v->OnSelectAll(); }},
        {UnselectAll, tr("&Unselect All"), tr("Unselect the entire folderlist\nUnselect All"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, nullptr, {}, selectedSome, [v] { v->OnUnselectAll(); }},
        {InvertSelection, tr("&Invert selection"), tr("Invert selection the entire folderlist\nInvert selection"),
         {QKeySequence(Qt::CTRL | Qt::Key_I)}, nullptr, {}, selectedSome, [v] { v->OnInvertSelection(); }},
        {ViewToolbar, tr("&Toolbar"), tr("Show or hide the toolbar\nToggle ToolBar"), {}, nullptr, {}, nullptr,
         [this] { m_pToolBar->setVisible(m_actions.value(KVCmd::ViewToolbar)->isChecked()); }, true},
        {ViewStatusBar, tr("&Status Bar"), tr("Show or hide the status bar\nToggle StatusBar"), {}, nullptr, {},
         nullptr, [this] { statusBar()->setVisible(m_actions.value(KVCmd::ViewStatusBar)->isChecked()); }, true},
        {ViewSpace, tr("S&pace"), tr("Charts of what a clean would free and of what was freed over time\nSpace"), {},
         nullptr, "space", nullptr, [this, v] { CSpaceDlg::Open(v, this); }},
        {CleanOptions, tr("&Clean options"), tr("Clean options for selected folder\nClean options"), {}, nullptr,
         "clean_options", selectedOneOfSome, [v] { OnCleanOptions(*v); }, false, tr("&Clean options")},
        {SetCleanOptions, tr("&Set clean options"), tr("Set clean options for selected folder(s)\nSet clean options"),
         {}, nullptr, "set_clean_options", selectedSome, [this, v] { OnSetCleanOptions(*v, *this); }, false,
         tr("&Set clean options")},
        {Explore, tr("&Explore"), tr("Explore the selected folder\nExplore"), {}, "folder-open", "explore",
         selectedOneOfSome, [v] { v->OnExplore(); }, false, tr("&Explore")},
        {Properties, tr("&Properties"), tr("Properties for selected folder\nProperties"), {}, "document-properties",
         "properties", selectedOneOfSome, [v] { OnFolderProperties(*v); }, false, tr("&Properties")},
        {AddManually, tr("&Add manually"), tr("Add new folder in list\nAdd New"), {}, "list-add", "add", nullptr,
         [f] { f->OnAddManually(); }, false, tr("&Add manualy")},
        {FindAndAdd, tr("&Find and add"), tr("Find and add\nFind and add"), {}, nullptr, "find_and_add", nullptr,
         [this, d] { CFindFolderDlg::Open(d, this); }, false, tr("&Find and add")},
        {RemoveSelected, tr("&Remove selected from list"),
         tr("Remove selected folder from the folderlist\nRemove form list"), {QKeySequence(Qt::Key_Delete)},
         "list-remove", "remove", selectedSome, [v] { v->OnRemoveSelected(); }, false,
         tr("&Remove selected from list")},
        {RemoveAll, tr("Rem&ove all from list"), tr("Remove all folders from the folderlist\nRemove all from list"),
         {}, nullptr, {}, someRows, [f] { f->OnRemoveAll(); }, false, tr("Rem&ove all from list")},
        {RefreshList, tr("Refresh &list"), tr("Refresh the folderlist\nRefresh"), {}, "view-refresh", "refresh",
         someRows, [this, v] { OnRefreshList(*v, *this); }},
        {AnalyzeSelected, tr("A&nalyzing selected"), tr("Analyzing the selected folder(s)\nAnalyzing selected"), {},
         nullptr, "analyze", runnable, [v] { v->GetCleanCommands().OnAnalyzeSelected(); }, false,
         tr("A&nalyzing selected")},
        {PreviewSelected, tr("Pre&view selected"),
         tr("List every file a clean of the selected folder(s) would take\nPreview selected"), {}, nullptr,
         "preview", runnable, [v] { v->GetCleanCommands().OnPreviewSelected(); }, false, tr("Pre&view selected")},
        {CleanSelected, tr("Clean&ing selected"), tr("Cleaning the selected folder(s)\nCleaning selected"), {},
         "edit-clear", "clean", runnable, [v] { v->GetCleanCommands().OnCleanSelected(); }, false,
         tr("Clean&ing selected")},
        {FileClean, tr("&File clean"), tr("File clean\nFile clean"), {}, nullptr, "file_clean", nullptr,
         [v] { CFileCleanDlg::Open(v); }},
        {CleanHistory, tr("Clean &history"), tr("Restore files that runs moved to the trash\nClean history"), {},
         nullptr, {}, nullptr, [this] { CCleanHistoryDlg::Open(this); }},
        {CreateShortcut, tr("&Create shortcut"), tr("Create shortcut for a event\nCreate shortcut"), {}, nullptr, {},
         nullptr, [] { CCreateShortcutDlg().exec(); }},
        {HelpContents, tr("&Contents"), tr("Display help contents\nDisplay help"), {QKeySequence(Qt::Key_F1)}, "help-contents", "help",
         nullptr, [] { OnHelpContents(); }},
        {Preferences, tr("&Preferences..."), tr("Program-wide settings\nPreferences"), {}, "preferences-system",
         {}, nullptr, [this] { CPreferencesDlg::Open(this); }},
        {AppAbout, tr("&About ..."), QString(), {}, "help-about", "kelvane", nullptr,
         [this] { CAboutDlg::Open(this); }},
    };
    // One action per command, keyed by id, made with the menu text; the menus, the toolbar and
    // UpdateCommandUI share this action.
    for (const CCommand& cmd : m_commands)
        m_actions.insert(cmd.m_nId, MakeAction(cmd, cmd.m_strText));
}

QAction* CMainFrame::MakeAction(const CCommand& cmd, const QString& text)
{
    auto* pAction = new QAction(text, this);
    // The prompt goes to the status bar, the part after the line break is the tooltip.
    const int nl = cmd.m_strPrompt.indexOf(QLatin1Char('\n'));
    pAction->setStatusTip(nl < 0 ? cmd.m_strPrompt : cmd.m_strPrompt.left(nl));
    if (nl >= 0)
        pAction->setToolTip(cmd.m_strPrompt.mid(nl + 1));
    // The theme icon is tried only when an own icon is named, with the own icon as fallback. So
    // Preferences, which names only a theme icon, gets no icon at all.
    if (!cmd.m_strOwnIcon.isEmpty()) {
        const QIcon own(QStringLiteral(":/icons/%1.svg").arg(cmd.m_strOwnIcon));
        pAction->setIcon(cmd.m_pszThemeIcon ? QIcon::fromTheme(QString::fromLatin1(cmd.m_pszThemeIcon), own) : own);
    }
    pAction->setCheckable(cmd.m_bCheckable);
    if (cmd.m_fnHandler)
        connect(pAction, &QAction::triggered, this, cmd.m_fnHandler);
    return pAction;
}

void CMainFrame::CreateMenus()
{
    using namespace KVCmd;
    // Shortcuts go only on the shared actions. The copies MakeAction makes for the context menu
    // get none, so each key sequence stays on one action.
    for (const CCommand& cmd : m_commands)
        m_actions.value(cmd.m_nId)->setShortcuts(cmd.m_shortcuts);
    // An id of 0 in these lists adds a separator, so no command can use 0 as its id.
    const auto fill = [this](QMenu* pMenu, std::initializer_list<int> cmds) {
        for (int nCmd : cmds) {
            if (nCmd == 0)
                pMenu->addSeparator();
            else
                pMenu->addAction(m_actions.value(nCmd));
        }
    };
    m_pFileMenu = menuBar()->addMenu(tr("&File"));
    fill(m_pFileMenu, {FileNew, FileOpen, FileSave, FileSaveAs, 0});
    // The recent file entries are inserted before this separator, between Save As and Exit.
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(m_actions.value(AppExit));
    fill(menuBar()->addMenu(tr("&Edit")), {Find, 0, SelectAll, UnselectAll, InvertSelection, 0, Preferences});
    fill(menuBar()->addMenu(tr("&View")), {ViewToolbar, ViewStatusBar, 0, ViewSpace});
    fill(menuBar()->addMenu(tr("F&older")), {CleanOptions, SetCleanOptions, 0, Explore, Properties, 0, AddManually,
                                             FindAndAdd, 0, RemoveSelected, RemoveAll, 0, RefreshList});
    fill(menuBar()->addMenu(tr("&Process")), {AnalyzeSelected, PreviewSelected, CleanSelected, 0, FileClean, CleanHistory});
    fill(menuBar()->addMenu(tr("Se&rvice")), {CreateShortcut});
    fill(menuBar()->addMenu(tr("&Help")), {HelpContents, AppAbout});
}

QMenu* CMainFrame::CreateContextMenu()
{
    using namespace KVCmd;
    auto* pMenu = new QMenu(this);
    // The enabled states are taken once, when the menu is built, and do not change while it is
    // open.
    const CCommandState state = CurrentState();
    for (int nCmd : {CleanOptions, SetCleanOptions, 0, Explore, Properties, 0, AnalyzeSelected, PreviewSelected, CleanSelected, 0,
                     AddManually, FindAndAdd, 0, RemoveSelected, RemoveAll}) {
        if (nCmd == 0) {
            pMenu->addSeparator();
            continue;
        }
        // Each id listed here must be in m_commands, since the result is used without checking for
        // the end.
        const auto it = std::find_if(m_commands.cbegin(), m_commands.cend(),
                                     [nCmd](const CCommand& c) { return c.m_nId == nCmd; });
        // A fresh action with the context text and its own handler connection. Owned by the menu,
        // it dies with it; its data holds the command id.
        QAction* pAction = MakeAction(*it, it->m_strContextText);
        pAction->setParent(pMenu);
        pAction->setData(nCmd);
        pAction->setEnabled(it->m_fnHandler && (!it->m_pfnEnabled || it->m_pfnEnabled(state)));
        pMenu->addAction(pAction);
    }
    return pMenu;
}

void CMainFrame::CreateToolBar()
{
    using namespace KVCmd;
    m_pToolBar = addToolBar(tr("Toolbar"));
    m_pToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // The toolbar shows the shared actions, so their enabled states follow UpdateCommandUI here
    // too.
    for (int nCmd : {FileNew, FileOpen, FileSave, 0, Find, 0, Explore, Properties, CleanOptions, SetCleanOptions, 0,
                     FindAndAdd, AddManually, RemoveSelected, 0, AnalyzeSelected, PreviewSelected, CleanSelected, FileClean, ViewSpace,
                     0, HelpContents}) {
        if (nCmd == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(m_actions.value(nCmd));
    }
    QAction* pToggle = m_actions.value(ViewToolbar);
    pToggle->setChecked(true);
    // The View menu's check follows the toolbar when it is hidden or shown some other way than by
    // that menu command.
    connect(m_pToolBar, &QToolBar::visibilityChanged, pToggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    for (int i = 0; i < 4; ++i) {
        m_pPanes[i] = new QLabel(pBar);
        m_pPanes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
    }
    // Pane 0 stretches and shows the help text; panes 1 to 3 are permanent and sit on the right.
    m_pPanes[0]->setText(tr("Ready, use right mouse button for context menu"));
    pBar->addWidget(m_pPanes[0], 1);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // The record pane takes a quarter of the primary screen's width: 480 pixels on a 1920-pixel
    // screen, or 200 when there is no screen.
    m_pPanes[1]->setMinimumWidth(pScreen ? pScreen->geometry().width() / 4 : 200);
    pBar->addPermanentWidget(m_pPanes[1]);
    // The key locks only where the desktop tells their state: empty boxes would say nothing.
    auto* pLocks = new CKeyLockState(this);
    m_bLockPanes = pLocks->IsReadable();
    if (m_bLockPanes) {
        const QString caps = tr("CAP"), num = tr("NUM");
        const QFontMetrics metrics = m_pPanes[2]->fontMetrics();
        // Both lock panes get the width of the wider of the two texts plus 8, so switching a lock
        // does not resize them.
        const int lockWidth = std::max(metrics.horizontalAdvance(caps), metrics.horizontalAdvance(num)) + 8;
        for (int i = 2; i < 4; ++i) {
            m_pPanes[i]->setMinimumWidth(lockWidth);
            pBar->addPermanentWidget(m_pPanes[i]);
        }
        // The lambda holds copies of the translated texts; pLocks is a child of the frame, so it
        // lives as long as this connection.
        const auto show = [this, pLocks, caps, num] {
            SetPaneText(2, pLocks->IsCapsLock() ? caps : QString());
            SetPaneText(3, pLocks->IsNumLock() ? num : QString());
        };
        connect(pLocks, &CKeyLockState::Changed, this, show);
        show();
    } else {
        // Without readable locks, the two panes are never added to the bar and are hidden, and
        // HasPane reports them missing.
        delete pLocks;
        for (int i = 2; i < 4; ++i)
            m_pPanes[i]->hide();
    }
    // The View menu's status bar check starts on, as the bar starts shown.
    m_actions.value(KVCmd::ViewStatusBar)->setChecked(true);
}

bool CMainFrame::HasPane(int nPane) const
{
    // Panes 0 and 1 always exist; panes 2 and 3 only when the key locks could be read.
    return nPane >= 0 && nPane < 4 && (nPane < 2 || m_bLockPanes);
}

void CMainFrame::SetPaneText(int nPane, const QString& text)
{
    // Out-of-range panes are ignored. Panes 2 and 3 still take text when hidden, and the signal
    // still goes out.
    if (nPane < 0 || nPane > 3)
        return;
    m_pPanes[nPane]->setText(text);
    // repaint paints at once, so the text shows even before control returns to the event loop.
    m_pPanes[nPane]->repaint();
    emit PaneTextChanged(nPane, text);
}

void CMainFrame::MeterStopped()
{
    // The document sends its record status again, which puts the record text back into pane 1.
    m_pDoc->ShowRecordStatus();
}

QString CMainFrame::GetPaneText(int nPane) const
{
    return nPane >= 0 && nPane < 4 ? m_pPanes[nPane]->text() : QString();
}

QWidget* CMainFrame::GetPane(int nPane) const
{
    return nPane >= 0 && nPane < 4 ? m_pPanes[nPane] : nullptr;
}

CCommandState CMainFrame::CurrentState() const
{
    // The row count comes from the document's folder list, not from the view's model.
    return {m_pView->GetSelectedCount(), m_pDoc->GetFolderList().GetCount(), m_pView->IsFindOpen(),
            m_pDoc->IsModified(), m_pView->GetCleanCommands().IsRunning()};
}

void CMainFrame::UpdateCommandUI()
{
    const CCommandState state = CurrentState();
    for (const CCommand& cmd : m_commands)
        m_actions.value(cmd.m_nId)->setEnabled(cmd.m_fnHandler && (!cmd.m_pfnEnabled || cmd.m_pfnEnabled(state)));
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(tr("%1 - Kelvane").arg(m_pDoc->GetTitle()));
}

void CMainFrame::UpdateRecentMenu()
{
    // Deleting the old actions also removes them from the File menu before the new ones are
    // inserted.
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList& files = m_recent.Files();
    // An empty list shows a disabled placeholder, so the place in the menu is never empty.
    if (files.isEmpty()) {
        auto* pAction = new QAction(tr("Recent File"), this);
        pAction->setObjectName(QStringLiteral("recentPlaceholder"));
        pAction->setEnabled(false);
        m_recentActions.append(pAction);
    }
    for (int i = 0; i < files.size(); ++i) {
        // "&1", "&2" and so on give each entry its number as an accelerator key; paths show with
        // the platform's separators.
        auto* pAction = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), this);
        pAction->setStatusTip(tr("Open this folderlist"));
        // The lambda captures the index, not the path, so OpenRecent checks it against the list as
        // it is when the entry is triggered.
        connect(pAction, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        m_recentActions.append(pAction);
    }
    for (QAction* pAction : m_recentActions)
        m_pFileMenu->insertAction(m_pRecentSeparator, pAction);
}

void CMainFrame::OpenRecent(int i)
{
    if (i >= m_recent.Files().size())
        return;
    const QString path = m_recent.Files().at(i);
    // A file leaves the list only when opening fails and the file no longer exists; a file that is
    // there but did not open, for whatever reason, stays.
    if (!m_fileCommands.OpenWithQuestion(path) && !QFileInfo::exists(path)) {
        m_recent.Remove(path);
        UpdateRecentMenu();
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // Disabled while a run's progress window stands over it: that window closes first,
    // or the program would be left running with no window at all.
    if (!isEnabled()) {
        pEvent->ignore();
        return;
    }
    // A false answer from SaveModified keeps the window open, and then the geometry is not saved.
    if (!m_fileCommands.SaveModified()) {
        pEvent->ignore();
        return;
    }
    QSettings settings = OpenSettings();
    // The geometry is saved only for a close that goes ahead.
    settings.setValue(g_geometryKey, saveGeometry());
    pEvent->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Without acceptance, the drag shows that it cannot be dropped here.
    if (!FirstListFile(pEvent->mimeData()).isEmpty())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const QString path = FirstListFile(pEvent->mimeData());
    if (path.isEmpty())
        return;
    pEvent->acceptProposedAction();
    // The window is activated before the open, which may show boxes of its own.
    activateWindow();
    m_fileCommands.OpenWithQuestion(path);
}
