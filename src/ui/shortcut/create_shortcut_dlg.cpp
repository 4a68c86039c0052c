/*
 * Runs the Create shortcut dialog. The user picks a start mode, an event kind for Auto mode, the
 * event's source settings and a destination, and Create turns these into a command line for this
 * program. That line then goes to a launcher file, to the clipboard or to a user timer.
 * SelectStartKind and SelectEventKind keep the radio groups and the source controls in step, and
 * they enable the event kinds only for Auto. OnCreate builds and checks the arguments first, and
 * nothing is written when that fails. CreateSchedule turns down starts that need a person or a
 * display, checks the calendar expression, writes the timer units, and then offers to enable them
 * or, without a user systemd, to copy a crontab line.
 */
#include "ui/shortcut/create_shortcut_dlg.h"

#include "automation/command_line_builder.h"
#include "platform/launcher_file.h"
#include "platform/program_folder.h"
#include "platform/system_error.h"
#include "platform/user_timer.h"
#include "platform/volumes.h"
#include "ui/event_source/event_source_controls.h"
#include "ui/radio_group_keys.h"
#include "ui/theme_icon.h"
#include "ui/user_io.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <iterator>

namespace
{
// These values are the button ids that MakeGroup gives the Destination buttons, which are their
// positions in the list.
enum Destination { destDrive, destClipboard, destSchedule };
// These values follow the order of the items in the When combo box.
enum When { whenDaily, whenWeekly, whenCalendar };

QButtonGroup* MakeGroup(QGroupBox* pBox, const QList<QPair<QString, const char*>>& buttons)
{
    auto* pGroup = new QButtonGroup(pBox);
    auto* pLayout = new QVBoxLayout(pBox);
    // Each button's id is its position in the list, so a group's enum or kinds must follow the
    // order in which its buttons are given.
    for (int i = 0; i < buttons.size(); ++i) {
        auto* pButton = new QRadioButton(buttons[i].first, pBox);
        pButton->setObjectName(QLatin1String(buttons[i].second));
        pGroup->addButton(pButton, i);
        pLayout->addWidget(pButton);
    }
    CRadioGroupKeys::Apply(pGroup);
    return pGroup;
}
} // namespace

CCreateShortcutDlg::CCreateShortcutDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Create shortcut"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* pStartBox = new QGroupBox(tr("Start mode"), this);
    // button(m_nStartKind) relies on each start kind being equal to its button's position here.
    m_pStartGroup = MakeGroup(pStartBox, {{tr("Full"), "startFull"},
                                          {tr("Short (files only)"), "startShort"},
                                          {tr("Auto (in tray)"), "startAuto"}});
    auto* pEventBox = new QGroupBox(tr("Auto mode"), this);
    // The event group's ids serve as event kinds in SelectEventKind and CreateSchedule, so this
    // order must match those kinds.
    m_pEventGroup = MakeGroup(pEventBox, {{tr("Clean folders"), "eventFolder"},
                                          {tr("Clean files"), "eventFile"},
                                          {tr("No event"), "eventNone"}});
    auto* pDestBox = new QGroupBox(tr("Destination"), this);
    m_pDestGroup = MakeGroup(pDestBox, {{tr("Drive"), "destDrive"},
                                        {tr("Clipboard"), "destClipboard"},
                                        {tr("Schedule"), "destSchedule"}});
    m_pSource = new CEventSourceControls(this);

    m_pScheduleBox = new QGroupBox(tr("Schedule"), this);
    m_pScheduleBox->setObjectName("scheduleGroup");
    m_pDescription = new QLineEdit(QStringLiteral("KV Event"), m_pScheduleBox);
    m_pDescription->setObjectName("description");
    m_pWhen = new QComboBox(m_pScheduleBox);
    m_pWhen->setObjectName("when");
    m_pWhen->addItems({tr("Daily"), tr("Weekly"), tr("Calendar:")});
    m_pCalendar = new QLineEdit(m_pScheduleBox);
    m_pCalendar->setObjectName("calendar");
    m_pCalendar->setAccessibleName(tr("Calendar:"));
    m_pCalendar->setPlaceholderText(tr("e.g. Mon..Fri 22:30"));
    // The calendar field starts disabled because the combo starts on Daily, and it is enabled only
    // while Calendar is chosen.
    m_pCalendar->setEnabled(false);
    auto* pScheduleGrid = new QGridLayout(m_pScheduleBox);
    auto* pDescriptionLabel = new QLabel(tr("D&escription:"), m_pScheduleBox);
    pDescriptionLabel->setBuddy(m_pDescription);
    pScheduleGrid->addWidget(pDescriptionLabel, 0, 0);
    pScheduleGrid->addWidget(m_pDescription, 0, 1, 1, 2);
    auto* pWhenLabel = new QLabel(tr("W&hen:"), m_pScheduleBox);
    pWhenLabel->setBuddy(m_pWhen);
    pScheduleGrid->addWidget(pWhenLabel, 1, 0);
    pScheduleGrid->addWidget(m_pWhen, 1, 1);
    pScheduleGrid->addWidget(m_pCalendar, 1, 2);
    pScheduleGrid->setColumnStretch(2, 1);
    // idToggled fires for the button that is unchecked as well as the one that is checked, so
    // leaving Schedule disables the box again.
    m_pScheduleBox->setEnabled(false);
    connect(m_pWhen, &QComboBox::currentIndexChanged, this,
            [this](int nWhen) { m_pCalendar->setEnabled(nWhen == whenCalendar); });
    connect(m_pDestGroup, &QButtonGroup::idToggled, this, [this](int nDest, bool bChecked) {
        if (nDest == destSchedule)
            m_pScheduleBox->setEnabled(bChecked);
    });

    auto* pCreate = new QPushButton(tr("Create"), this);
    pCreate->setObjectName("create");
    auto* pClose = new QPushButton(tr("Close"), this);
    pClose->setObjectName("close");
    // With Close as the default button, Enter in a field closes the dialog instead of creating
    // anything.
    pClose->setDefault(true);
    connect(pCreate, &QPushButton::clicked, this, &CCreateShortcutDlg::OnCreate);
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked fires only on user clicks, so setChecked inside the Select functions does not call
    // them again.
    connect(m_pStartGroup, &QButtonGroup::idClicked, this, &CCreateShortcutDlg::SelectStartKind);
    connect(m_pEventGroup, &QButtonGroup::idClicked, this, &CCreateShortcutDlg::SelectEventKind);

    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pStartBox);
    pLeft->addWidget(pEventBox);
    pLeft->addWidget(pDestBox);
    pLeft->addStretch(1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(pCreate);
    pButtons->addWidget(pClose);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(m_pSource);
    pRight->addWidget(m_pScheduleBox);
    pRight->addLayout(pButtons);
    auto* pMain = new QHBoxLayout(this);
    pMain->addLayout(pLeft);
    pMain->addLayout(pRight, 1);

    // Going through SelectStartKind checks the Full button. When the stored kind was different, it
    // also moves the event group to No event and disables those buttons.
    SelectStartKind(startFull);
    m_pDestGroup->button(destDrive)->setChecked(true);
}

void CCreateShortcutDlg::SelectStartKind(int nKind)
{
    // Changing the start kind clears the note, resets the event to No event and enables the event
    // buttons only for Auto. Clicking the current kind again only re-checks its button.
    if (nKind != m_nStartKind) {
        m_nStartKind = nKind;
        m_pSource->GetNote()->clear();
        SelectEventKind(kindNoEvent);
        for (QAbstractButton* p : m_pEventGroup->buttons())
            p->setEnabled(nKind == startAuto);
    }
    m_pStartGroup->button(m_nStartKind)->setChecked(true);
}

void CCreateShortcutDlg::SelectEventKind(int nKind)
{
    if (nKind != m_nEventKind) {
        m_nEventKind = nKind;
        // The source controls are rebuilt only when the kind really changes, so clicking the same
        // event again keeps whatever was typed.
        m_pSource->SetSourceControls(EventKindMode(EventKind(m_nEventKind)), false);
    }
    m_pEventGroup->button(m_nEventKind)->setChecked(true);
}

bool CCreateShortcutDlg::BuildCommandLine(std::vector<std::string>& args)
{
    // The settings are read in the mode of the current event kind. Both the building and the UTF-8
    // check must pass, and on failure the fault names the cause, which the source controls report.
    CEventSettings s = m_pSource->ReadSettings(EventKindMode(EventKind(m_nEventKind)));
    CCheckFault fault;
    if (::BuildCommandLine(m_nStartKind, s, args, fault) && CheckUtf8Arguments(args, fault))
        return true;
    m_pSource->ReportCause(fault);
    return false;
}

QString CCreateShortcutDlg::AskShortcutFile(const QString& description)
{
    // The description names the launcher, where launchers are seen: on the desktop, or
    // without one in the user's applications menu (not the program's hidden data folder).
    QString path = CUserIO::Get().SaveFileName(tr("Create shortcut"), LauncherFolder() + description + QStringLiteral(".desktop"),
                                               {tr("Launchers (*.desktop)")}, QStringLiteral("desktop"));
    // A name typed without a suffix gets .desktop, so "clean" becomes "clean.desktop", while
    // "clean.txt" keeps its suffix.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".desktop");
    return path;
}

QString CCreateShortcutDlg::LauncherFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A desktop location that is the home folder itself is not taken as a desktop, so the
    // applications menu folder is used instead.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir() && QDir(desktop) != QDir::home())
        return desktop + QLatin1Char('/');
    const QString menu = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    // The folder is created so that the save dialog opens in a folder that exists; a failure here
    // is not checked.
    QDir().mkpath(menu);
    return menu + QLatin1Char('/');
}

void CCreateShortcutDlg::OnCreate()
{
    QLabel* pNote = m_pSource->GetNote();
    pNote->clear();
    CUserIO& io = CUserIO::Get();
    std::vector<std::string> args;
    // When the arguments fail, nothing is copied, scheduled or written.
    if (!BuildCommandLine(args)) {
        // The cause stays above, naming the field to correct, as the event properties do.
        pNote->setText(pNote->text() + QLatin1Char('\n') + tr("Incorrect arguments. Create failed."));
        io.Beep(CUserIO::iconWarning);
        return;
    }
    const QString program = QCoreApplication::applicationFilePath();
    if (m_pDestGroup->checkedId() == destSchedule) {
        CreateSchedule(program.toStdString(), args);
        return;
    }
    if (m_pDestGroup->checkedId() == destClipboard) {
        // ShellCommand joins the program and the arguments into a single line for a shell.
        if (!io.SetClipboardText(QString::fromStdString(ShellCommand(program.toStdString(), args)))) {
            pNote->setText(tr("Failed while copy the command string to clipboard."));
            io.Beep(CUserIO::iconWarning);
            return;
        }
        pNote->setText(tr("Command string copied to clipboard successfully ."));
        io.Beep(CUserIO::iconInformation);
        return;
    }
    // A launcher always gets this fixed description, while a schedule takes the text from the
    // Description field.
    const QString description = QStringLiteral("KV Event");
    const QString path = AskShortcutFile(description);
    if (path.isEmpty())
        return;
    CLauncherFields fields;
    fields.m_strProgram = program;
    for (const std::string& a : args)
        fields.m_args.append(QString::fromStdString(a));
    fields.m_strWorkFolder = QString::fromStdString(GetProgramFolder());
    // Each event kind has its icon (installed in the icon theme); a window start has the program's.
    static_assert(std::size(kEventIcons) == kindNoEvent + 1);
    // Auto mode uses the icon of the event kind's entry, and that includes No event. The
    // static_assert guarantees that every kind up to kindNoEvent has an entry.
    fields.m_strIcon = QLatin1String(m_nStartKind == startAuto ? kEventIcons[m_nEventKind].m_pszName
                                                               : kProgramIcon.m_pszName);
    fields.m_strDescription = description;
    if (!WriteLauncherFile(path, fields)) {
        pNote->setText(tr("Fail while create shortcut."));
        io.Beep(CUserIO::iconWarning);
        return;
    }
    const bool bRemote = GetPathDriveType(path.toStdString()) == driveRemote;
    pNote->setText(tr("Shortcut is successfully created") +
                   (bRemote ? tr(" on a remote (network) drive. You necessary to change shortcut's target manually.")
                            : QStringLiteral(".")));
    io.Beep(CUserIO::iconInformation);
}

void CCreateShortcutDlg::ReportScheduleCause(const QString& text, QWidget* pFix)
{
    m_pSource->GetNote()->setText(text);
    CUserIO::Get().Beep(CUserIO::iconWarning);
    // Without pFix, focus goes to the calendar field, which is where the calendar-expression
    // causes point.
    QWidget* pFocus = pFix ? pFix : m_pCalendar;
    // Focus moves only to a widget that is enabled, since a disabled one cannot take it.
    if (pFocus->isEnabled())
        pFocus->setFocus();
}

void CCreateShortcutDlg::CreateSchedule(const std::string& strProgram, const std::vector<std::string>& args)
{
    QLabel* pNote = m_pSource->GetNote();
    CUserIO& io = CUserIO::Get();
    CTimerFields fields;
    fields.m_strProgram = strProgram;
    fields.m_args = args;
    fields.m_strWorkFolder = GetProgramFolder();
    fields.m_strDescription = m_pDescription->text().trimmed().toStdString();
    const int nWhen = m_pWhen->currentIndex();
    // Daily and Weekly map to fixed words, and Calendar takes the trimmed text from the field.
    fields.m_strCalendar = nWhen == whenDaily    ? "daily"
                           : nWhen == whenWeekly ? "weekly"
                                                 : m_pCalendar->text().trimmed().toStdString();
    // A timer starts the program when nobody may be there, and mostly without a display: a
    // window (Full or Short mode) or an event that waits for its start would be refused
    // every time.
    QString cause, explain;
    QWidget* pFix = nullptr;
    // The checks run in order (start mode, then event kind, then Wait), so only the first cause
    // found is reported.
    if (m_nStartKind != startAuto) {
        cause = tr("A schedule starts the program when nobody may be there to use its window, and "
                   "without a display the window cannot open.");
        explain = tr("Choose Auto (in tray).");
        pFix = m_pStartGroup->button(startAuto);
    } else if (m_nEventKind == kindNoEvent) {
        cause = tr("A schedule starts the event when nobody may be there to start it.");
        explain = tr("Choose Clean folders or Clean files.");
        // Button 0 is Clean folders, the first of the event buttons.
        pFix = m_pEventGroup->button(0);
    } else if (m_pSource->ReadSettings(EventKindMode(EventKind(m_nEventKind))).m_bWait) {
        cause = tr("A schedule starts the event when nobody may be there to start it.");
        explain = tr("Clear Wait.");
        pFix = m_pSource->GetWaitBox();
    }
    if (pFix) {
        ReportScheduleCause(tr("Cause: ") + cause + tr("\nExplaining: ") + explain, pFix);
        return;
    }
    // The expression is checked before anything is written.
    std::string strNormalized, strMessage;
    // The normalized form is kept for the crontab times used later.
    switch (CheckCalendar(fields.m_strCalendar, strNormalized, strMessage)) {
    case calendarValid:
        break;
    case calendarInvalid:
        ReportScheduleCause(tr("Cause: %1\nExplaining: Correct the calendar expression, e.g. Mon..Fri 22:30.")
                                .arg(QString::fromStdString(strMessage)));
        return;
    case calendarNoChecker:
        ReportScheduleCause(tr("Cause: systemd-analyze is missing, so the calendar expression can't be checked.\n"
                               "Explaining: Choose Daily or Weekly."));
        return;
    }

    const std::string strName = MakeUnitName(fields.m_strDescription);
    const std::string strFolder = GetUserUnitFolder();
    const QString timer = QString::fromStdString(strName + ".timer");
    const QString folder = QFile::decodeName(QByteArray::fromStdString(strFolder));
    // When a unit of this name already exists, any answer other than Yes leaves everything
    // unwritten.
    if (UserUnitExists(strFolder, strName) &&
        io.MessageBox(tr("%1 already exists in %2.\nDo you want to replace it?").arg(timer, folder),
                      tr("Create shortcut"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return;
    int nError = 0;
    if (!WriteTimerUnits(strFolder, strName, fields, nError)) {
        pNote->setText(tr("Fail while create schedule: %1")
                           .arg(QString::fromStdString(SystemErrorText(nError)).trimmed()));
        io.Beep(CUserIO::iconWarning);
        return;
    }
    pNote->setText(tr("Schedule is successfully created: %1 in %2.").arg(timer, folder));
    io.Beep(CUserIO::iconInformation);

    // With a running user manager, the user is offered to enable the timer; declining leaves the
    // units written but not enabled.
    if (IsUserManagerRunning()) {
        if (io.MessageBox(tr("Enable %1 now?\n(systemctl --user enable --now %1)").arg(timer),
                          tr("Create shortcut"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
            return;
        if (EnableUserTimer(strName, strMessage)) {
            pNote->setText(tr("Schedule is successfully created and enabled: %1.").arg(timer));
            return;
        }
        pNote->setText(tr("Fail while enable %1: %2").arg(timer, QString::fromStdString(strMessage)));
        io.Beep(CUserIO::iconWarning);
        return;
    }
    // Without a user systemd the timer waits for one; cron can run the same now.
    const std::string strTimes = CrontabTimes(strNormalized);
    // CrontabTimes gives an empty string when the expression has no crontab form, and the success
    // note is then extended instead of replaced.
    if (strTimes.empty()) {
        pNote->setText(pNote->text() + tr("\nNo user systemd runs here, and this calendar expression has no "
                                          "crontab form."));
        return;
    }
    const QString line = QString::fromStdString(CrontabLine(strTimes, strProgram, args));
    if (line.isEmpty()) {
        pNote->setText(pNote->text() + tr("\nNo user systemd runs here, and the command line can't be a "
                                          "crontab line (it holds a control character)."));
        return;
    }
    // Because of the &&, the clipboard is tried only after a Yes; declining leaves the note as it
    // was, and a failed copy appends to it.
    if (io.MessageBox(tr("No user systemd runs here, so the timer waits for one. The same schedule as a "
                         "crontab line (crontab -e):\n\n%1\n\nCopy it to the clipboard?")
                          .arg(line),
                      tr("Create shortcut"), CUserIO::iconQuestion, CUserIO::btnYesNo) == CUserIO::ansYes &&
        !io.SetClipboardText(line)) {
        pNote->setText(pNote->text() + tr("\nFail while copy the crontab line to clipboard."));
        io.Beep(CUserIO::iconWarning);
    }
}
