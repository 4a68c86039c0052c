#include "app/kv_app.h"

#include "app/command_line_info.h"
#include "automation/event_runner.h"
#include "automation/start_mode.h"
#include "engine/age_guard.h"
#include "kv_version.h"
#include "platform/user_io.h"
#include "model/kv_doc.h"
#include "platform/launcher_file.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "platform/volumes.h"
#include "search/mask_rules.h"
#include "ui/folder_list_model.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/qt_user_io.h"
#include "ui/search/file_clean_dlg.h"
#include "ui/recent_file_list.h"
#include "ui/tray/event_frame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>


namespace {

const char g_szUsageFolder[] = "Usage: kelvane -auto=folder [-wait] [-rc=on|off] [path/]filename.kvl";
const char g_szUsageFile[] =
    "Usage: kelvane -auto=file -drive=folder[:folder...] [-wait] [-rc=on|off] [-case=on|off] filemask";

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

QString FromLocal(const std::string& s)
{
    return QFile::decodeName(QByteArray::fromStdString(s));
}

} // namespace

int CKVApp::Run(int argc, char** argv)
{
    CKVCommandLineInfo cmdInfo;
    cmdInfo.Parse(argc, argv);

    // A refused command line ends the program after its box, or its line on standard
    // error where nobody could see a box.
    std::unique_ptr<QApplication> pBoxApp;
    std::unique_ptr<CQtUserIO> pBoxIO;
    const auto refuse = [&](const QString& text) {
        if (!HasDisplay()) {
            std::fprintf(stderr, "kelvane: %s\n", text.toLocal8Bit().constData());
            return 2;
        }
        pBoxApp = std::make_unique<QApplication>(argc, argv);
        pBoxIO = std::make_unique<CQtUserIO>();
        CUserIO::Set(pBoxIO.get());
        pBoxIO->MessageBox(text, QStringLiteral(KV_APP_CAPTION), CUserIO::iconWarning);
        CUserIO::Set(nullptr);
        return 2;
    };
    switch (cmdInfo.m_nMode) {
    case modeWrongSet:
        return refuse(QObject::tr("Wrong set of parameters in command line."));
    case modeUnknownParam:
        return refuse(QObject::tr("Unknown or incorrect parameter in command line."));
    case modeAutoFolder:
    case modeAutoFile:
    case modeNoEvent:
        m_bWait = cmdInfo.m_bWait != 0;
        break;
    default:
        break;
    }

    switch (cmdInfo.m_nMode) {
    case modeAutoFolder: {
        std::string source = cmdInfo.m_strFileName;
        if (source.empty())
            return refuse(QObject::tr("Expected the filename in command line.\n") + QLatin1String(g_szUsageFolder));
        // A bare name is a list of the data folder; a name with a folder part stays as given.
        if (source.find('/') == std::string::npos)
            source = GetDataFolder() + source;
        // Only a regular file is a list: a FIFO would hang the reading.
        if (!QFileInfo(FromLocal(source)).isFile())
            return refuse(QObject::tr("Wrong filename in command line.\nCan't open file: ") + FromLocal(source));
        return RunUnattended(argc, argv, {modeAutoFolder, source, {}, cmdInfo.m_bUseRecycleBin != 0, cmdInfo.m_bNoMatchCase != 0});
    }
    case modeAutoFile: {
        const std::string& mask = cmdInfo.m_strFileName;
        if (mask.empty())
            return refuse(QObject::tr("Expected a filemask in command line.\n") + QLatin1String(g_szUsageFile));
        std::string explain;
        if (!ValidateMask(mask, explain))
            return refuse(QString::fromStdString(explain));
        if (cmdInfo.m_strDrives.empty())
            return refuse(QObject::tr("Expected a drive(s) in command line.\n") + QLatin1String(g_szUsageFile));
        return RunUnattended(argc, argv,
                             {modeAutoFile, mask, cmdInfo.m_strDrives, cmdInfo.m_bUseRecycleBin != 0, cmdInfo.m_bNoMatchCase != 0});
    }
    case modeNoEvent:
        return RunUnattended(argc, argv, {modeNoEvent});
    case modeShort:
        return RunShortMode(argc, argv);
    default:
        return RunFullMode(argc, argv, FromLocal(cmdInfo.m_strFileName));
    }
}

int CKVApp::RunUnattended(int& argc, char** argv, const CEventParams& params)
{
    if (HasDisplay()) {
        // A display named but gone (a timer's environment kept from an ended session) must
        // not end the event: Qt falls back to no screen, and the event runs headless.
        const bool bChoosePlatform = !EnvSet("QT_QPA_PLATFORM");
        if (bChoosePlatform)
            qputenv("QT_QPA_PLATFORM", EnvSet("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
        QApplication app(argc, argv);
        if (bChoosePlatform)
            qunsetenv("QT_QPA_PLATFORM"); // the programs it starts choose for themselves
        if (QSystemTrayIcon::isSystemTrayAvailable())
            return RunInTray(app, params);
    }
    // Without a notification area the event runs without an icon and ends; what needs a
    // person to start or watch it cannot run there.
    if (m_bWait || params.m_nMode == modeNoEvent) {
        std::fprintf(stderr, "kelvane: %s\n",
                     params.m_nMode == modeNoEvent
                         ? "-wait without an event only waits in the notification area, and there is none here."
                         : "-wait waits for a start from the notification area, and there is none here; the "
                           "event was not run.");
        return 2;
    }
    return RunHeadless(params);
}

int CKVApp::RunInTray(QApplication& app, const CEventParams& params)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kelvane.svg")));
    CQtUserIO io;
    CUserIO::Set(&io);
    int status = 0;
    {
        CEventFrame frame(params, m_bWait);
        QObject::connect(&frame, &CEventFrame::Finished, &app, [&app](int nStatus) { app.exit(nStatus); });
        status = app.exec();
    }
    CUserIO::Set(nullptr);
    return status;
}

int CKVApp::RunHeadless(const CEventParams& params)
{
    // The log's entries also go to standard output, so a cron job's mail shows the block.
    // A reader that goes away (a launcher's starter that has ended, a pipe into head) must
    // not end the event half way: a failed write is just lost.
    std::signal(SIGPIPE, SIG_IGN);
    struct CLastEnd : CWorkerSink<CEventEnded>
    {
        void Post(CEventEnded ended) override { m_ended = ended; } // read after WaitForEnd
        CEventEnded m_ended;
    } end;
    CEventRunner runner(
        [](LogKind nKind, const std::string& strText) {
            const std::string strEntry = LogEntry(nKind, strText);
            AppendLog(strEntry);
            std::fputs((strEntry.substr(1) + "\n").c_str(), stdout);
            std::fflush(stdout);
        },
        &end);
    // The event reads the program's setting as the windows do.
    CEventParams withGuard = params;
    withGuard.m_nKeepHours = KeepHoursSetting();
    if (runner.BeginEvent(withGuard) != CEventRunner::beginStarted)
        return 1;
    runner.WaitForEnd();
    return end.m_ended.m_bFailed ? 1 : 0;
}

int CKVApp::RunShortMode(int& argc, char** argv)
{
    if (!CanShowWindows())
        return 1;
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kelvane.svg")));
    int nResult = 0;
    {
        CQtUserIO io;
        CUserIO::Set(&io);
        CFileCleanDlg dlg(GetMountedVolumes(), true);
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
    return RunFullMode(argc, argv, QString());
}

bool CKVApp::CanShowWindows()
{
    if (HasDisplay() || EnvSet("QT_QPA_PLATFORM"))
        return true;
    std::fprintf(stderr, "kelvane: the folder list window needs a display (neither DISPLAY nor "
                         "WAYLAND_DISPLAY is set).\n");
    return false;
}

int CKVApp::RunFullMode(int& argc, char** argv, const QString& fileName)
{
    // After short mode the application exists already.
    std::unique_ptr<QApplication> pApp;
    if (!qApp) {
        if (!CanShowWindows())
            return 1;
        pApp = std::make_unique<QApplication>(argc, argv);
    }
    CFolderListModel::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kelvane.svg")));
    CQtUserIO io;
    CUserIO::Set(&io);

    RegisterFileType();
    CKVDoc doc;
    CMainFrame frame(&doc);

    // Test hook (with KV_QUIT_WHEN_SHOWN below): a box is reported and answered as a
    // person would, so a start that ends after its box ends in the tests too.
    if (EnvSet("KV_QUIT_WHEN_SHOWN")) {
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

    if (!OpenStartList(doc, fileName)) {
        CUserIO::Set(nullptr);
        return 1;
    }
    int status = 0;
    frame.show();
    frame.repaint();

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

bool CKVApp::OpenStartList(CKVDoc& doc, const QString& named)
{
    if (!named.isEmpty())
        return doc.OpenDocument(named);
    // With no list named, the most recent one is opened when it can be opened; one that
    // then cannot be read leaves an empty list, as after any failed Open.
    const QString first = CRecentFileList::ReadFirst();
    if (first != QLatin1String("<<NONE>>") && CanOpenRegularFile(QFile::encodeName(first).toStdString())) {
        if (doc.OpenDocument(first))
            return true;
    }
    doc.NewDocument();
    return true;
}

void CKVApp::RegisterFileType()
{
    // An installed program's package brings them; a per-user copy would outlive the package
    // and shadow its updates.
    if (IsInstalledProgram())
        return;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return;
    const auto writeMissing = [](const QString& path, const QByteArray& bytes) {
        if (QFileInfo::exists(path) || !QDir().mkpath(QFileInfo(path).path()))
            return false;
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    };
    const auto resource = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The launcher names this program by its full path.
    const QString exec = QuoteExecArgument(QCoreApplication::applicationFilePath());
    if (exec.isEmpty())
        return;
    QByteArray desktop = resource(QStringLiteral(":/com.quenstra.Kelvane.desktop"));
    desktop.replace("Exec=kelvane %f", "Exec=" + exec.toUtf8() + " %f");
    writeMissing(data + QStringLiteral("/applications/com.quenstra.Kelvane.desktop"), desktop);
    writeMissing(data + QStringLiteral("/icons/hicolor/scalable/apps/kelvane.svg"),
                 resource(QStringLiteral(":/icons/kelvane.svg")));
    if (writeMissing(data + QStringLiteral("/mime/packages/kelvane-kvl.xml"),
                     resource(QStringLiteral(":/kelvane-kvl.xml"))))
        QProcess::startDetached(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
}
