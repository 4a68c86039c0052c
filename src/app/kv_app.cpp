#include "app/kv_app.h"

#include "app/command_line_info.h"
#include "app/file_type_registration.h"
#include "app/help_text.h"
#include "app/history_command.h"
#include "automation/event_kind.h"
#include "automation/report_json.h"
#include "automation/event_runner.h"
#include "automation/start_mode.h"
#include "kv_version.h"
#include "ui/user_io.h"
#include "model/kv_doc.h"
#include "automation/run_log.h"
#include "platform/owner_rule.h"
#include "platform/path_info.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/streamed_file.h"
#include "platform/system_error.h"
#include "platform/terminal.h"
#include "platform/volumes.h"
#include "ui/desktop_rules.h"
#include "ui/folder_list_model.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/preferences_dlg.h"
#include "ui/qt_user_io.h"
#include "ui/search/file_clean_dlg.h"
#include "ui/recent_file_list.h"
#include "ui/theme_icon.h"
#include "ui/tray/event_frame.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>


namespace
{

bool EnvSet(const char* name)
{
    const char* p = std::getenv(name);
    return p && *p;
}

// A desktop session a person sees; without one, boxes would wait for nobody.
bool HasDisplay()
{
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

// The layout does not change while the program runs; the start asks more than once.
bool InstalledProgram()
{
    static const bool s_bInstalled = IsInstalledProgram();
    return s_bInstalled;
}

// What every start's application object shares: the name and icon the desktop shows for
// it (the tray's title, the window icon) and the id of its launcher, which docks and
// Wayland compositors match the windows to.
void SetUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quenstra.Kelvane"));
    QApplication::setWindowIcon(ThemeIcon(kProgramIcon));
    // Every window kept within the screen, and Shift+F10 for context menus.
    CDesktopRules::Install();
    // The windows in the user's language: the program's translation from the installed
    // share folder, or beside the program in a build tree, and Qt's own for its standard
    // buttons. Without one the texts stay English; the run log always does.
    const QString program = QString::fromStdString(GetProgramFolder());
    const QString own = program + (InstalledProgram() ? QStringLiteral("../share/kelvane/translations")
                                                        : QStringLiteral("translations"));
    for (const auto& [name, folder] : {std::pair{QStringLiteral("kelvane"), own},
                                       std::pair{QStringLiteral("qtbase"),
                                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)}}) {
        auto* pTranslator = new QTranslator(qApp);
        if (pTranslator->load(QLocale(), name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(pTranslator);
        else
            delete pTranslator;
    }
}

// Test hook: with KV_QUIT_WHEN_SHOWN set, a box is reported and answered as a person
// would, so a start that ends after its box ends in the tests too.
void AnswerBoxesForTests()
{
    if (!EnvSet("KV_QUIT_WHEN_SHOWN"))
        return;
    auto* pBoxWatch = new QTimer(qApp);
    QObject::connect(pBoxWatch, &QTimer::timeout, [] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pBox && pBox->defaultButton()) {
            std::printf("box=%s\n", pBox->text().toUtf8().constData());
            std::fflush(stdout);
            pBox->defaultButton()->click();
        }
    });
    pBoxWatch->start(50);
}

QString FromLocal(const std::string& s)
{
    return QFile::decodeName(QByteArray::fromStdString(s));
}

} // namespace

CKVApp::CKVApp() = default;
CKVApp::~CKVApp() = default;

// The log, the clean history and the recovery copies lie in the data folder: one that
// another user could fill (root under an inherited XDG_DATA_HOME) is never used. Says so on
// standard error.
static bool DataFolderRefused()
{
    const COwnerFault fault = CheckDataFolderOwnerRule();
    if (fault)
        std::fprintf(stderr, "kelvane: the data folder %s is refused: another user could replace what it holds (%s); "
                             "nothing was run.\n",
                     LogName(DataFolderPath()).c_str(), LogName(fault.Text()).c_str());
    return bool(fault);
}

int CKVApp::Run(int argc, char** argv)
{
    m_argc = argc;
    const int status = RunMode(argv);
    // Qt's Wayland plugin can hang in its own teardown (seen with Qt 6.4: its reading thread
    // quits holding a read the main thread prepared for it, and the frame thread then waits
    // for that read for ever), leaving the process behind once its windows are gone. Every
    // window, file and setting of the program is closed by now, so under Wayland the program
    // ends here, without taking the plugin down.
    if (m_pApp && QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

QApplication& CKVApp::Application(char** argv)
{
    if (!m_pApp) {
        m_pApp = std::make_unique<QApplication>(m_argc, argv);
        SetUpApplication();
    }
    return *m_pApp;
}

int CKVApp::RunMode(char** argv)
{
    // As every Linux program: before any other parsing, and without a window.
    for (int i = 1; i < m_argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            std::fputs(arg == "--help" ? HelpText().c_str() : KV_PRODUCT_NAME " " KV_VERSION "\n", stdout);
            return 0;
        }
    }
    CKVCommandLineInfo cmdInfo;
    cmdInfo.Parse(m_argc, argv);

    // A refused command line ends the program after its box, or its line on standard
    // error where nobody could see a box.
    std::unique_ptr<CQtUserIO> pBoxIO;
    // The text is made once the application (and with it the translation) exists: a box
    // speaks the user's language, standard error stays English.
    const auto refuse = [&](const std::function<QString()>& text) {
        if (!HasDisplay()) {
            std::fprintf(stderr, "kelvane: %s\n", text().toLocal8Bit().constData());
            return 2;
        }
        Application(argv);
        pBoxIO = std::make_unique<CQtUserIO>();
        CUserIO::Set(pBoxIO.get());
        pBoxIO->MessageBox(text(), QStringLiteral(KV_APP_CAPTION), CUserIO::iconWarning);
        CUserIO::Set(nullptr);
        return 2;
    };
    switch (cmdInfo.m_nMode) {
    case modeWrongSet:
        return refuse([&] { return QObject::tr("Wrong set of parameters in command line."); });
    case modeUnknownParam:
        return refuse([&] { return QObject::tr("Unknown or incorrect parameter in command line."); });
    case modeAutoFolder:
    case modeAutoFile:
    case modeNoEvent:
        m_bWait = cmdInfo.m_bWait != 0;
        break;
    default:
        break;
    }

    // The long options print and end: their refusals go to standard error only.
    if (const std::string strConflict = cmdInfo.OptionConflict(); !strConflict.empty()) {
        std::fprintf(stderr, "kelvane: %s\n", strConflict.c_str());
        return 2;
    }
    if ((cmdInfo.m_bHistory || cmdInfo.m_bRestore) && DataFolderRefused())
        return 1;
    if (cmdInfo.m_bHistory)
        return RunHistory(cmdInfo.m_bReport ? cmdInfo.m_strReport : std::string());
    if (cmdInfo.m_bRestore)
        return RunRestore(cmdInfo.m_strRestoreId, cmdInfo.m_only);

    if (const CEventKind* pKind = FindEventKind(cmdInfo.m_nMode)) {
        CEventParams params;
        params.m_nMode = pKind->m_nMode;
        params.m_strSource = cmdInfo.m_strFileName;
        params.m_bUseRecycleBin = cmdInfo.m_bUseRecycleBin != 0;
        params.m_bNoMatchCase = cmdInfo.m_bNoMatchCase != 0;
        params.m_bDryRun = cmdInfo.m_bDryRun;
        if (pKind->m_nMode == modeAutoFile) {
            params.m_strDrives = cmdInfo.m_strDrives;
        } else if (!params.m_strSource.empty() && params.m_strSource.find('/') == std::string::npos) {
            // A bare name is a list of the data folder; a name with a folder part stays as given.
            params.m_strSource = GetDataFolder() + params.m_strSource;
        }
        const CSettingsFault fault = pKind->m_pfnCheck(params);
        if (fault.IsFault()) {
            if (cmdInfo.PrintsOnly()) {
                std::fprintf(stderr, "kelvane: %s%s\n", fault.m_strText.c_str(), fault.m_strTail.c_str());
                return 2;
            }
            return refuse([&] {
                return QCoreApplication::translate(fault.m_pszContext, fault.m_strText.c_str()) +
                       FromLocal(fault.m_strTail);
            });
        }
        // What prints and ends runs as without a display: no window, no icon.
        if (cmdInfo.PrintsOnly())
            return RunReported(params, cmdInfo.m_bReport ? &cmdInfo.m_strReport : nullptr);
        return RunUnattended(argv, params);
    }
    switch (cmdInfo.m_nMode) {
    case modeNoEvent:
        return RunUnattended(argv, {modeNoEvent});
    case modeShort:
        return RunShortMode(argv, FromLocal(cmdInfo.m_strFileName));
    default:
        return RunFullMode(argv, FromLocal(cmdInfo.m_strFileName));
    }
}

int CKVApp::RunUnattended(char** argv, const CEventParams& params)
{
    // The log's entries also go to standard output (see WriteLogAndEcho). A reader that goes
    // away (a launcher's starter that has ended, a pipe into head) must not end the event
    // half way.
    std::signal(SIGPIPE, SIG_IGN);
    if (params.m_nMode != modeNoEvent && DataFolderRefused())
        return 1;
    if (HasDisplay()) {
        // A display named but gone (a timer's environment kept from an ended session) must
        // not end the event: Qt falls back to no screen, and the event runs headless.
        const bool bChoosePlatform = !EnvSet("QT_QPA_PLATFORM");
        if (bChoosePlatform)
            qputenv("QT_QPA_PLATFORM", EnvSet("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
        QApplication& app = Application(argv);
        if (bChoosePlatform)
            qunsetenv("QT_QPA_PLATFORM"); // the programs it starts choose for themselves
        if (QSystemTrayIcon::isSystemTrayAvailable())
            return RunInTray(app, params, true);
    }
    // Without a notification area the event runs without an icon and ends; what needs a
    // person to start or watch it cannot run there.
    if (m_bWait || params.m_nMode == modeNoEvent) {
        const char* pszWhy = params.m_nMode == modeNoEvent
                                 ? "-wait without an event only waits in the notification area, and there is none "
                                   "here."
                                 : "-wait waits for a start from the notification area, and there is none here; the "
                                   "event was not run.";
        std::fprintf(stderr, "kelvane: %s\n", pszWhy);
        // Started from a launcher nobody reads standard error: where a screen is, say it there.
        if (m_pApp && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            CQtUserIO io;
            CUserIO::Set(&io);
            AnswerBoxesForTests();
            io.MessageBox(QString::fromUtf8(pszWhy), QObject::tr("Kelvane"), CUserIO::iconWarning);
            CUserIO::Set(nullptr);
        }
        return 2;
    }
    // Where a person sees the screen, the event's end is notified as from the icon (a
    // notification service runs on desktops without a notification area too).
    if (m_pApp && QGuiApplication::platformName() != QLatin1String("offscreen"))
        return RunInTray(*m_pApp, params, false);
    return RunHeadless(params);
}

int CKVApp::RunInTray(QApplication& app, const CEventParams& params, bool bIcon)
{
    QApplication::setQuitOnLastWindowClosed(false);
    CQtUserIO io;
    CUserIO::Set(&io);
    int status = 0;
    {
        // On a terminal the block would only clutter it; elsewhere (a pipe, the journal of a
        // timer's unit) it is each run's record. Without an icon it is written as a headless
        // run writes it.
        CEventFrame frame(params, m_bWait, !bIcon || !StandardOutputIsTerminal(), bIcon);
        QObject::connect(&frame, &CEventFrame::Finished, &app, [&app](int nStatus) { app.exit(nStatus); });
        status = app.exec();
    }
    CUserIO::Set(nullptr);
    return status;
}

int CKVApp::RunHeadless(const CEventParams& params, const std::string* pReport)
{
    struct CLastEnd : CWorkerSink<CEventEnded>
    {
        void Post(CEventEnded ended) override { m_ended = ended; } // read after WaitForEnd
        CEventEnded m_ended;
    } end;
    // The report is opened before anything runs: a report that cannot be written refuses
    // the line, and nothing is done.
    CStreamedFile reportFile;
    std::optional<CJsonEventReport> json;
    if (pReport) {
        int nError = 0;
        if (!reportFile.Open(*pReport, nError)) {
            std::fprintf(stderr, "kelvane: cannot write the report to %s: %s\n", pReport->c_str(),
                         SystemErrorCause(nError).c_str());
            return 2;
        }
        json.emplace(reportFile);
    }
    // Standard output carries the log's block, unless the report goes there.
    CEventRunner runner(&end, !(pReport && *pReport == "-"));
    if (json)
        runner.SetReportSink(&*json);
    // The event reads the program's setting as the windows do.
    const CEventRunner::BeginResult begun = runner.BeginEvent(WithKeepHoursSetting(params));
    if (begun == CEventRunner::beginStarted)
        runner.WaitForEnd();
    int status = begun == CEventRunner::beginStarted && !end.m_ended.m_bFailed ? 0 : 1;
    if (pReport) {
        int nError = 0;
        if (!reportFile.Commit(nError)) {
            std::fprintf(stderr, "kelvane: the report %s could not be written whole: %s\n", pReport->c_str(),
                         SystemErrorCause(nError).c_str());
            status = 1;
        }
    }
    return status;
}

int CKVApp::RunReported(const CEventParams& params, const std::string* pReport)
{
    // A reader that goes away must not end the event half way.
    std::signal(SIGPIPE, SIG_IGN);
    if (DataFolderRefused())
        return 1;
    return RunHeadless(params, pReport);
}

int CKVApp::RunShortMode(char** argv, const QString& fileName)
{
    if (!CanShowWindows("the File Clean window"))
        return 1;
    Application(argv);
    int nResult = 0;
    {
        CQtUserIO io;
        CUserIO::Set(&io);
        CFileCleanDlg dlg(GetMountedVolumes(), true);
        QTimer::singleShot(0, &dlg, &CPreferencesDlg::SayIfGuardNotSet);
        // Test hook (see KV_QUIT_WHEN_SHOWN below): the dialog reports itself and goes on
        // into the full mode, which reports its window and quits.
        if (EnvSet("KV_QUIT_WHEN_SHOWN")) {
            QTimer::singleShot(0, &dlg, [&dlg] {
                std::printf("dialog=%s\n", dlg.windowTitle().toUtf8().constData());
                std::fflush(stdout);
                dlg.done(CFileCleanDlg::kContinueFullMode);
            });
        }
        nResult = dlg.exec();
        CUserIO::Set(nullptr);
    }
    // "Continue with KV full mode" goes on into the full mode with this application.
    if (nResult != CFileCleanDlg::kContinueFullMode)
        return 0;
    return RunFullMode(argv, fileName);
}

bool CKVApp::CanShowWindows(const char* pszWindow)
{
    if (HasDisplay() || EnvSet("QT_QPA_PLATFORM"))
        return true;
    std::fprintf(stderr, "kelvane: %s needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n", pszWindow);
    return false;
}

int CKVApp::RunFullMode(char** argv, const QString& fileName)
{
    // After short mode the application exists already.
    if (!m_pApp && !CanShowWindows("the folder list window"))
        return 1;
    Application(argv);
    CFolderListModel::InitResources();
    CQtUserIO io;
    CUserIO::Set(&io);

    RegisterFileType(InstalledProgram());
    CKVDoc doc;
    CMainFrame frame(&doc);

    // Test hook (with KV_QUIT_WHEN_SHOWN below).
    AnswerBoxesForTests();
    if (const COwnerFault fault = CheckDataFolderOwnerRule())
        io.MessageBox(QObject::tr("The data folder %1 could be changed by another user (%2).\nNo recovery copy of a "
                                  "list is kept or read there, and unattended events refuse to run.")
                          .arg(QFile::decodeName(DataFolderPath().c_str()), QFile::decodeName(fault.Text().c_str())),
                      QObject::tr("Kelvane"), CUserIO::iconWarning);

    if (!OpenStartList(frame.GetFileCommands(), fileName)) {
        CUserIO::Set(nullptr);
        return 1;
    }
    int status = 0;
    frame.show();
    frame.repaint();
    QTimer::singleShot(0, &frame, &CPreferencesDlg::SayIfGuardNotSet);

    // Test hook: the end-to-end tests start the program and let it close itself once its
    // window stands, reporting what it shows.
    if (EnvSet("KV_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &frame, [&frame] {
            std::printf("title=%s\nrows=%d\nstatus=%s\n", frame.windowTitle().toUtf8().constData(),
                        frame.GetView()->GetRowCount(), frame.GetPaneText(1).toUtf8().constData());
            std::fflush(stdout);
            frame.close();
        });
    }
    status = QApplication::exec();
    CUserIO::Set(nullptr);
    return status;
}

bool CKVApp::OpenStartList(CFileCommands& files, const QString& named)
{
    if (!named.isEmpty())
        return files.OpenDocument(named);
    // With no list named, the most recent one is opened when it can be opened; one that
    // then cannot be read leaves an empty list, as after any failed Open.
    const QString first = CRecentFileList::ReadFirst();
    if (first != QLatin1String("<<NONE>>") && CanOpenRegularFile(QFile::encodeName(first).toStdString())) {
        if (files.OpenDocument(first))
            return true;
    }
    files.GetDocument().NewDocument();
    return true;
}
