#pragma once

#include "automation/event_runner.h"
#include "ui/posting_sink.h"

#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <mutex>
#include <optional>

class QAction;

// The unattended modes in the notification area: the icon with its tip, picture and
// popup menu, and one event at a time on the event runner's worker. Without wait the
// event starts at once and the frame finishes after it; with wait it stays for the next
// "Start event". Each event's end also shows a desktop notification with its report.
class CEventFrame : public QObject
{
    Q_OBJECT
public:
    // bEchoLog: the log's entries also go to standard output. Without bShowIcon (a desktop
    // without a notification area) the event runs without wait and is seen only by its
    // notification.
    CEventFrame(const CEventParams& params, bool bWait, bool bEchoLog = false, bool bShowIcon = true);
    ~CEventFrame() override;

    QSystemTrayIcon* GetTray() { return &m_tray; }
    QMenu* GetMenu() { return &m_menu; }
    // The menu's command, or none.
    QAction* GetAction(int nCmd) const { return m_actions.value(nCmd); }
    // Enables or grays the menu's commands by the state of the event.
    void UpdateCommandUI();
    // The command of a double click (or of an activation under a StatusNotifierItem host),
    // when it is enabled.
    void OnDefaultCommand();

signals:
    // The program ends with this status: the event ended without wait, or "Exit".
    void Finished(int nStatus);

private:
    QAction* AddCommand(int nCmd, const QString& text, void (CEventFrame::*pfnHandler)());
    void SetDefaultItem(int nCmd);
    // Tip, default item and, without wait, the start, by the event's settings.
    void ShowEventState();
    void OnStartEvent();
    void OnEventProperties();
    void OnCancelEvent();
    void OnViewLog();
    void OnHelpContents();
    void OnAbout();
    void OnExit();
    void OnEventEnded(const CEventEnded& ended);
    // The waiting state again after an event: tip, picture, default item, the beep, the
    // notification of its report.
    void ShowEventEnded(const CEventReport& report);
    void NextFrame();
    // Whether a Trigger is an activation, asked of the session bus once.
    bool TriggerIsActivation();

    CEventParams m_params;
    bool m_bWait;
    bool m_bLastFailed = false;
    bool m_bExitAfterEvent = false;
    bool m_bEventOpen = false; // from a started event until its end has been handled
    // Under a StatusNotifierItem host a click is an activation, reported as Trigger; in
    // an X11 notification area Trigger is every press, and a double click its own reason.
    // Worked out at the first Trigger (see TriggerIsActivation).
    std::optional<bool> m_bTriggerIsActivation;
    QSystemTrayIcon m_tray;
    QMenu m_menu;
    QHash<int, QAction*> m_actions;
    QIcon m_icon;
    QList<QIcon> m_frames;
    int m_nFrame = 0;
    QTimer m_animation;
    CPostingSink<CEventEnded> m_sink;
    // Last: it waits for its worker before the sink and the icon go.
    CEventRunner m_runner;
};
