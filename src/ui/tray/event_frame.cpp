#include "ui/tray/event_frame.h"

#include "ui/about_dlg.h"
#include "ui/command_ids.h"
#include "ui/help_contents.h"
#include "ui/open_failure_text.h"
#include "ui/qt_text.h"
#include "ui/theme_icon.h"
#include "ui/tray/event_property_sheet.h"
#include "ui/user_io.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

namespace
{

const char g_szTipWait[] = QT_TRANSLATE_NOOP("CEventFrame", "KV:wait - Right click for menu");
const char g_szTipNoEvent[] = QT_TRANSLATE_NOOP("CEventFrame", "KV:no event - Right click for menu");
const char g_szTipRunning[] = QT_TRANSLATE_NOOP("CEventFrame", "KV:cleanup - Right click for menu");
constexpr int kFrameMs = 60;

// Whether the notification area is a StatusNotifierItem host (KDE Plasma, GNOME with its
// extension, most Wayland panels), asked as Qt asks before it makes the icon such an item:
// one property read, which fails at once where no watcher runs (none is started for it).
bool IsStatusNotifierHost()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({watcher, QStringLiteral("IsStatusNotifierHostRegistered")});
    get.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
    return reply.type() == QDBusMessage::ReplyMessage &&
           qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toBool();
}

} // namespace

CEventFrame::CEventFrame(const CEventParams& params, bool bWait, bool bEchoLog, bool bShowIcon)
    : m_params(params), m_bWait(bWait),
      // By its name the host can draw the icon from its own theme.
      m_icon(ThemeIcon(kProgramIcon)),
      m_sink(this, [this](const CEventEnded& ended) { OnEventEnded(ended); }),
      m_runner(&m_sink, bEchoLog)
{
    for (int i = 1; i <= 5; ++i)
        m_frames.append(QIcon(QStringLiteral(":/icons/tray_run_%1.svg").arg(i)));
    m_animation.setInterval(kFrameMs);
    connect(&m_animation, &QTimer::timeout, this, &CEventFrame::NextFrame);

    AddCommand(KVCmd::StartEvent, tr("Start event"), &CEventFrame::OnStartEvent);
    AddCommand(KVCmd::CancelEvent, tr("Cancel event"), &CEventFrame::OnCancelEvent);
    AddCommand(KVCmd::EventProperties, tr("Properties"), &CEventFrame::OnEventProperties);
    m_menu.addSeparator();
    AddCommand(KVCmd::ViewLog, tr("View LOG"), &CEventFrame::OnViewLog);
    AddCommand(KVCmd::HelpContents, tr("Help contents"), &CEventFrame::OnHelpContents);
    AddCommand(KVCmd::AppAbout, tr("&About ..."), &CEventFrame::OnAbout);
    m_menu.addSeparator();
    AddCommand(KVCmd::AppExit, tr("E&xit"), &CEventFrame::OnExit);
    connect(&m_menu, &QMenu::aboutToShow, this, &CEventFrame::UpdateCommandUI);

    m_tray.setIcon(m_icon);
    m_tray.setContextMenu(&m_menu);
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || (reason == QSystemTrayIcon::Trigger && TriggerIsActivation()))
            OnDefaultCommand();
    });
    ShowEventState();
    if (bShowIcon)
        m_tray.show();
}

void CEventFrame::ShowEventState()
{
    if (m_params.m_nMode == modeNoEvent) {
        m_tray.setToolTip(tr(g_szTipNoEvent));
        SetDefaultItem(KVCmd::EventProperties);
    } else {
        m_tray.setToolTip(tr(g_szTipWait));
        SetDefaultItem(KVCmd::StartEvent);
        if (!m_bWait)
            QTimer::singleShot(0, this, &CEventFrame::OnStartEvent);
    }
    UpdateCommandUI();
}

void CEventFrame::OnEventProperties()
{
    CEventSettings s;
    static_cast<CEventParams&>(s) = m_params;
    s.m_bWait = m_bWait;
    CEventPropertySheet sheet(s);
    // The icon leaves the notification area while the sheet is open.
    m_tray.hide();
    const bool bAccepted = sheet.exec() == QDialog::Accepted;
    m_tray.show();
    if (!bAccepted)
        return;
    m_params = s;
    m_bWait = s.m_bWait;
    ShowEventState();
}

CEventFrame::~CEventFrame() = default;

bool CEventFrame::TriggerIsActivation()
{
    // Asked at the first click, not at every start: the bus call waits for the panel's answer.
    // Qt chose the icon's kind once, so the answer holds for the run.
    if (!m_bTriggerIsActivation)
        m_bTriggerIsActivation = IsStatusNotifierHost();
    return *m_bTriggerIsActivation;
}

QAction* CEventFrame::AddCommand(int nCmd, const QString& text, void (CEventFrame::*pfnHandler)())
{
    QAction* pAction = m_menu.addAction(text);
    if (pfnHandler)
        connect(pAction, &QAction::triggered, this, pfnHandler);
    m_actions.insert(nCmd, pAction);
    return pAction;
}

void CEventFrame::UpdateCommandUI()
{
    m_actions[KVCmd::StartEvent]->setEnabled(m_params.m_nMode != modeNoEvent && !m_bEventOpen);
    m_actions[KVCmd::CancelEvent]->setEnabled(m_runner.CanCancel());
    m_actions[KVCmd::EventProperties]->setEnabled(!m_bEventOpen);
}

void CEventFrame::SetDefaultItem(int nCmd)
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QFont font = it.value()->font();
        font.setBold(it.key() == nCmd);
        it.value()->setFont(font);
    }
    m_menu.setDefaultAction(m_actions.value(nCmd));
}

void CEventFrame::OnDefaultCommand()
{
    UpdateCommandUI();
    QAction* pDefault = m_menu.defaultAction();
    if (pDefault && pDefault->isEnabled())
        pDefault->trigger();
}

void CEventFrame::OnStartEvent()
{
    // A start while an event runs or ends is refused by the run lock.
    // The event reads the program's setting as the windows do, at its start.
    switch (m_runner.BeginEvent(WithKeepHoursSetting(m_params))) {
    case CEventRunner::beginRefused:
        return;
    case CEventRunner::beginFailed:
        // Nothing ran: the icon waits whatever the wait setting.
        ShowEventEnded(*m_runner.LastReport());
        return;
    case CEventRunner::beginStarted:
        m_bEventOpen = true;
        m_nFrame = 0;
        m_animation.start();
        m_tray.setToolTip(tr(g_szTipRunning));
        SetDefaultItem(KVCmd::CancelEvent);
        UpdateCommandUI();
        return;
    }
}

void CEventFrame::OnCancelEvent()
{
    m_runner.CancelEvent();
    UpdateCommandUI();
}

void CEventFrame::OnEventEnded(const CEventEnded& ended)
{
    m_bEventOpen = false;
    ShowEventEnded(*ended.m_pReport);
    if (!m_bWait || m_bExitAfterEvent)
        emit Finished(m_bLastFailed ? 1 : 0);
}

void CEventFrame::ShowEventEnded(const CEventReport& report)
{
    const bool bFailed = report.m_bFailed;
    m_bLastFailed = bFailed;
    m_tray.setToolTip(tr(g_szTipWait));
    m_animation.stop();
    m_tray.setIcon(m_icon);
    SetDefaultItem(KVCmd::StartEvent);
    UpdateCommandUI();
    CUserIO::Get().Beep(bFailed ? CUserIO::iconError : CUserIO::iconNone);
    QStringList lines;
    for (const std::string& strLine : SummaryLines(report, InWindowLanguage))
        lines.append(QString::fromUtf8(strLine).replace(QRegularExpression(QStringLiteral("\t+")), QStringLiteral(" ")));
    CUserIO::Get().Notify(QStringLiteral("Kelvane: ") + QString::fromUtf8(m_params.m_strSource), lines.join(u'\n'),
                          bFailed ? CUserIO::iconError : CUserIO::iconInformation);
}

void CEventFrame::NextFrame()
{
    m_nFrame = (m_nFrame + 1) % int(m_frames.size());
    m_tray.setIcon(m_frames[m_nFrame]);
}

void CEventFrame::OnViewLog()
{
    // A log not written yet is made with its header, so the viewer has a file to show.
    const std::string strPath = LogFilePath();
    MakeLogFile();
    if (CUserIO::Get().OpenPath(strPath))
        return;
    // The log is plain text: where it can be read, no text viewer answered for it.
    CUserIO::Get().MessageBox(OpenFailureText(strPath, tr("No program could open the log, a plain-text file: install a "
                                                          "text editor or choose a default one for plain text.")),
                              tr("Can't open ") + QString::fromUtf8(strPath), CUserIO::iconWarning);
}

void CEventFrame::OnHelpContents()
{
    ::OnHelpContents();
}

void CEventFrame::OnAbout()
{
    CAboutDlg::Open(nullptr);
}

void CEventFrame::OnExit()
{
    // A running event is never cut off: the program ends after it.
    if (m_bEventOpen) {
        m_bExitAfterEvent = true;
        return;
    }
    emit Finished(m_bLastFailed ? 1 : 0);
}
