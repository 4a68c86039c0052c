#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CEventSourceControls;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;

// "Create shortcut": builds the command line of a start mode and an event and saves it
// as a launcher file, copies the whole command to the clipboard, or schedules it as a
// systemd user timer. Every outcome goes to the note line with a beep; only "Close" ends
// the dialog.
class CCreateShortcutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCreateShortcutDlg(QWidget* pParent = nullptr);

    // The arguments of the dialog's values; false (with the cause reported) when invalid.
    bool BuildCommandLine(std::vector<std::string>& args);
    // Where the Save dialog of a launcher opens, ending in "/": the desktop folder where
    // there is one, else the user's applications folder (made when missing).
    static QString LauncherFolder();

private:
    void SelectStartKind(int nKind);
    void SelectEventKind(int nKind);
    void OnCreate();
    // The launcher's path from the Save dialog, ".desktop" added when it has no extension;
    // empty when cancelled.
    QString AskShortcutFile(const QString& description);
    // Writes the timer and its service, then offers to enable it, or, without a user
    // systemd, the same schedule as a crontab line.
    void CreateSchedule(const std::string& strProgram, const std::vector<std::string>& args);
    // A refused schedule: the cause, the warning beep, the focus on the control that fixes
    // it, by default the calendar field (where it can take it).
    void ReportScheduleCause(const QString& text, QWidget* pFix = nullptr);

    int m_nEventKind = -1; // an EventKind, none before the first
    int m_nStartKind = -1; // a StartKind, none before the first
    QButtonGroup* m_pStartGroup;
    QButtonGroup* m_pEventGroup;
    QButtonGroup* m_pDestGroup;
    CEventSourceControls* m_pSource;
    QGroupBox* m_pScheduleBox;
    QLineEdit* m_pDescription;
    QComboBox* m_pWhen; // daily, weekly, a calendar expression
    QLineEdit* m_pCalendar;
};
