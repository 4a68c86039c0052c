#include "ui/main_frame.h"

#include "model/kv_doc.h"
#include "ui/about_dlg.h"
#include "ui/command_ids.h"
#include "ui/help_contents.h"
#include "ui/kv_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

QString FirstListFile(const QMimeData* pData)
{
    for (const QUrl& url : pData->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".kvl"), Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

CMainFrame::CMainFrame(CKVDoc* pDoc) : m_pDoc(pDoc)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/kelvane.svg")));
    m_pView = new CKVView(pDoc, this);
    setCentralWidget(m_pView);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setAcceptDrops(true);
    resize(760, 480);

    connect(m_pDoc, &CKVDoc::PaneTextRequested, this, &CMainFrame::SetPaneText);
    connect(m_pDoc, &CKVDoc::TitleChanged, this, [this] {
        UpdateTitle();
        UpdateCommandUI();
    });
    connect(m_pDoc, &CKVDoc::FileUsed, this, [this](const QString& path) {
        m_recent.Add(path);
        UpdateRecentMenu();
    });
    connect(m_pView, &CKVView::CommandStateChanged, this, &CMainFrame::UpdateCommandUI);
    UpdateTitle();
    UpdateRecentMenu();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(int nCmd, const QString& text, const QString& prompt, const char* themeIcon,
                                const QString& ownIcon)
{
    auto* pAction = new QAction(text, this);
    // The prompt goes to the status bar, the part after the line break is the tooltip.
    const int nl = prompt.indexOf(QLatin1Char('\n'));
    pAction->setStatusTip(nl < 0 ? prompt : prompt.left(nl));
    if (nl >= 0)
        pAction->setToolTip(prompt.mid(nl + 1));
    if (!ownIcon.isEmpty()) {
        const QIcon fallback(QStringLiteral(":/icons/%1.svg").arg(ownIcon));
        pAction->setIcon(themeIcon ? QIcon::fromTheme(QString::fromLatin1(themeIcon), fallback) : fallback);
    }
    connect(pAction, &QAction::triggered, this, [this, nCmd] { OnCommand(nCmd); });
    m_actions.insert(nCmd, pAction);
    return pAction;
}

void CMainFrame::CreateMenus()
{
    using namespace KVCmd;
    AddCommand(FileNew, tr("&New"), tr("Create a new folderlist\nNew"), "document-new", QStringLiteral("new"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    AddCommand(FileOpen, tr("&Open..."), tr("Open an existing folderlist\nOpen"), "document-open",
               QStringLiteral("open"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddCommand(FileSave, tr("&Save"), tr("Save the active folderlist\nSave"), "document-save", QStringLiteral("save"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AddCommand(FileSaveAs, tr("Save &As..."), tr("Save the active folderlist with a new name\nSave As"));
    AddCommand(AppExit, tr("E&xit"), tr("Quit the Kelvane; prompts to save documents\nExit"));
    AddCommand(Find, tr("Find"), tr("Find the specified text\nFind"), "edit-find", QStringLiteral("find"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    AddCommand(SelectAll, tr("Select All"), tr("Select the entire document\nSelect All"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    AddCommand(UnselectAll, tr("Unselect All"), tr("Unselect the entire folderlist\nUnselect All"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    AddCommand(InvertSelection, tr("Invert selection"), tr("Invert selection the entire folderlist\nInvert selection"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    AddCommand(ViewToolbar, tr("&Toolbar"), tr("Show or hide the toolbar\nToggle ToolBar"))->setCheckable(true);
    AddCommand(ViewStatusBar, tr("&Status Bar"), tr("Show or hide the status bar\nToggle StatusBar"))
        ->setCheckable(true);
    AddCommand(CleanOptions, tr("Clean options"), tr("Clean options for selected folder\nClean options"), nullptr,
               QStringLiteral("clean_options"));
    AddCommand(SetCleanOptions, tr("Set clean options"), tr("Set clean options for selected folder(s)\nSet clean options"),
               nullptr, QStringLiteral("set_clean_options"));
    AddCommand(Explore, tr("Explore"), tr("Explore the selected folder\nExplore"), "folder-open",
               QStringLiteral("explore"));
    AddCommand(Properties, tr("Properties"), tr("Properties for selected folder\nProperties"), "document-properties",
               QStringLiteral("properties"));
    AddCommand(AddManually, tr("&Add manually"), tr("Add new folder in list\nAdd New"), "list-add",
               QStringLiteral("add"));
    AddCommand(FindAndAdd, tr("&Find and add"), tr("Find and add\nFind and add"), nullptr,
               QStringLiteral("find_and_add"));
    AddCommand(RemoveSelected, tr("&Remove selected from list"),
               tr("Remove selected folder from the folderlist\nRemove form list"), "list-remove",
               QStringLiteral("remove"));
    AddCommand(RemoveAll, tr("Remove all from list"), tr("Remove all folders from the folderlist\nRemove all from list"));
    AddCommand(RefreshList, tr("Refresh list"), tr("Refresh the folderlist\nRefresh"), "view-refresh",
               QStringLiteral("refresh"));
    AddCommand(AnalyzeSelected, tr("Analyzing selected"), tr("Analyzing the selected folder(s)\nAnalyzing selected"),
               nullptr, QStringLiteral("analyze"));
    AddCommand(CleanSelected, tr("Cleaning selected"), tr("Cleaning the selected folder(s)\nCleaning selected"),
               "edit-clear", QStringLiteral("clean"));
    AddCommand(FileClean, tr("File clean"), tr("File clean\nFile clean"), nullptr, QStringLiteral("file_clean"));
    AddCommand(CreateShortcut, tr("Create shortcut"), tr("Create shortcut for a event\nCreate shortcut"));
    AddCommand(HelpContents, tr("&Contents"), tr("Display help contents\nDisplay help"), "help-contents",
               QStringLiteral("help"));
    AddCommand(AppAbout, tr("&About ..."), QString(), "help-about", QStringLiteral("kelvane"));

    const auto fill = [this](QMenu* pMenu, std::initializer_list<int> cmds) {
        for (int nCmd : cmds) {
            if (nCmd == 0)
                pMenu->addSeparator();
            else
                pMenu->addAction(m_actions.value(nCmd));
        }
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    };
    m_pFileMenu = menuBar()->addMenu(tr("&File"));
    fill(m_pFileMenu, {FileNew, FileOpen, FileSave, FileSaveAs, 0});
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(m_actions.value(AppExit));
    fill(menuBar()->addMenu(tr("&Edit")), {Find, 0, SelectAll, UnselectAll, InvertSelection});
    fill(menuBar()->addMenu(tr("&View")), {ViewToolbar, ViewStatusBar});
    fill(menuBar()->addMenu(tr("F&older")), {CleanOptions, SetCleanOptions, 0, Explore, Properties, 0, AddManually,
                                             FindAndAdd, 0, RemoveSelected, RemoveAll, 0, RefreshList});
    fill(menuBar()->addMenu(tr("&Process")), {AnalyzeSelected, CleanSelected, 0, FileClean});
    fill(menuBar()->addMenu(tr("Se&rvice")), {CreateShortcut});
    fill(menuBar()->addMenu(tr("&Help")), {HelpContents, AppAbout});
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
    for (int nCmd : {FileNew, FileOpen, FileSave, 0, Find, 0, Explore, Properties, CleanOptions, SetCleanOptions, 0,
                     FindAndAdd, AddManually, RemoveSelected, 0, AnalyzeSelected, CleanSelected, FileClean, 0,
                     HelpContents}) {
        if (nCmd == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(m_actions.value(nCmd));
    }
    QAction* pToggle = m_actions.value(ViewToolbar);
    pToggle->setChecked(true);
    connect(m_pToolBar, &QToolBar::visibilityChanged, pToggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    for (int i = 0; i < 4; ++i) {
        m_pPanes[i] = new QLabel(pBar);
        m_pPanes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
    }
    m_pPanes[0]->setText(tr("Ready, use right mouse button for context menu"));
    pBar->addWidget(m_pPanes[0], 1);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    m_pPanes[1]->setMinimumWidth(pScreen ? pScreen->geometry().width() / 4 : 200);
    const int lockWidth = m_pPanes[2]->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 8;
    for (int i = 1; i < 4; ++i) {
        if (i > 1)
            m_pPanes[i]->setMinimumWidth(lockWidth);
        pBar->addPermanentWidget(m_pPanes[i]);
    }
    m_actions.value(KVCmd::ViewStatusBar)->setChecked(true);
}

void CMainFrame::SetPaneText(int nPane, const QString& text)
{
    if (nPane < 0 || nPane > 3)
        return;
    m_pPanes[nPane]->setText(text);
    m_pPanes[nPane]->repaint();
}

QString CMainFrame::GetPaneText(int nPane) const
{
    return nPane >= 0 && nPane < 4 ? m_pPanes[nPane]->text() : QString();
}

QWidget* CMainFrame::GetPane(int nPane) const
{
    return nPane >= 0 && nPane < 4 ? m_pPanes[nPane] : nullptr;
}

void CMainFrame::UpdateCommandUI()
{
    const int nSelected = m_pView->GetSelectedCount();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_pView->IsCommandEnabled(it.key(), false, nSelected));
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(tr("%1 - Kelvane").arg(m_pDoc->GetTitle()));
}

void CMainFrame::UpdateRecentMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList& files = m_recent.Files();
    if (files.isEmpty()) {
        auto* pAction = new QAction(tr("Recent File"), this);
        pAction->setEnabled(false);
        m_recentActions.append(pAction);
    }
    for (int i = 0; i < files.size(); ++i) {
        auto* pAction = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), this);
        pAction->setStatusTip(tr("Open this folderlist"));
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
    if (!m_pDoc->OpenWithQuestion(path) && !QFileInfo::exists(path)) {
        m_recent.Remove(path);
        UpdateRecentMenu();
    }
}

void CMainFrame::OnCommand(int nCmd)
{
    using namespace KVCmd;
    switch (nCmd) {
    case FileNew:
        m_pDoc->OnFileNew();
        break;
    case FileOpen:
        m_pDoc->OnFileOpen();
        break;
    case FileSave:
        m_pDoc->OnFileSave();
        break;
    case FileSaveAs:
        m_pDoc->OnFileSaveAs();
        break;
    case AppExit:
        close();
        break;
    case ViewToolbar:
        m_pToolBar->setVisible(m_actions.value(ViewToolbar)->isChecked());
        break;
    case ViewStatusBar:
        statusBar()->setVisible(m_actions.value(ViewStatusBar)->isChecked());
        break;
    case HelpContents:
        OnHelpContents();
        break;
    case AppAbout:
        CAboutDlg::Open(this);
        break;
    case FindAndAdd:
    case FileClean:
    case CreateShortcut:
        break;
    default:
        m_pView->OnCommand(nCmd);
        break;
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
    if (m_pDoc->SaveModified())
        pEvent->accept();
    else
        pEvent->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (!FirstListFile(pEvent->mimeData()).isEmpty())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const QString path = FirstListFile(pEvent->mimeData());
    if (path.isEmpty())
        return;
    pEvent->acceptProposedAction();
    activateWindow();
    m_pDoc->OpenWithQuestion(path);
}
