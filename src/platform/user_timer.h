#pragma once

#include <string>
#include <vector>

// Scheduled runs as a systemd user timer and the service it starts, in the user's unit
// folder; and the crontab times that stand in for them where no user systemd runs.

// Whether the text holds a control character (below 0x20, or DEL), which neither a unit
// line nor a crontab line can carry.
bool HasControl(const std::string& s);

// What the units run and when.
struct CTimerFields
{
    std::string m_strProgram;
    std::vector<std::string> m_args;
    std::string m_strWorkFolder;  // WorkingDirectory
    std::string m_strDescription; // Description, and the source of the units' name
    std::string m_strCalendar;    // OnCalendar
};

// "kelvane-" and the description in lower-case ASCII letters, digits, '-' and '_'; every
// run of other characters becomes one '-'. Never bare, and short enough for a file name.
std::string MakeUnitName(const std::string& strDescription);
// One argument of ExecStart= as systemd reads it back: in double quotes, '\' and '"' escaped,
// '%' doubled against specifiers, '$' doubled against variables. Empty when the word holds
// a control character, which a unit line cannot carry.
std::string QuoteUnitArgument(const std::string& strArg);
// The units' texts; empty when a field holds a control character.
std::string ServiceUnitText(const CTimerFields& fields);
std::string TimerUnitText(const CTimerFields& fields);

// $XDG_CONFIG_HOME/systemd/user/ (default ~/.config/systemd/user/), where systemd looks
// for the user's own units. Ends in "/".
std::string GetUserUnitFolder();
// Whether NAME.service or NAME.timer is already in the folder.
bool UserUnitExists(const std::string& strFolder, const std::string& strName);
// Makes the folder and writes NAME.service and NAME.timer, each whole or not at all;
// false with the error number.
bool WriteTimerUnits(const std::string& strFolder, const std::string& strName, const CTimerFields& fields,
                     int& nError);

enum CalendarCheck {
    calendarValid,
    calendarInvalid,   // strMessage names the fault
    calendarNoChecker, // systemd-analyze is missing: only "daily" and "weekly" are known
};
// Checks an OnCalendar expression with systemd-analyze and gives its normalised form.
CalendarCheck CheckCalendar(const std::string& strExpression, std::string& strNormalized, std::string& strMessage);
// The five time fields of a crontab line for a normalised calendar expression; empty when
// cron has no such form (seconds, years, time zones, a weekday together with a day).
std::string CrontabTimes(const std::string& strNormalized);

// Whether the user's service manager answers (systemctl --user show-environment).
bool IsUserManagerRunning();
// systemctl --user daemon-reload, then enable --now NAME.timer; false with systemctl's message.
bool EnableUserTimer(const std::string& strName, std::string& strMessage);
