#include "ui/shortcut/create_shortcut_dlg.h"

#include "automation/command_line_builder.h"
#include "platform/launcher_file.h"
#include "platform/program_folder.h"
#include "platform/user_io.h"
#include "platform/volumes.h"
#include "ui/shortcut/event_source_controls.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
constexpr int32_t g_kinds[] = {modeAutoFolder, modeAutoFile, modeNoEvent};

enum Destination { destDrive, destClipboard };

QButtonGroup* MakeGroup(QGroupBox* pBox, const QList<QPair<QString, const char*>>& buttons)
{
    auto* pGroup = new QButtonGroup(pBox);
    auto* pLayout = new QVBoxLayout(pBox);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* pButton = new QRadioButton(buttons[i].first, pBox);
        pButton->setObjectName(QLatin1String(buttons[i].second));
        pGroup->addButton(pButton, i);
        pLayout->addWidget(pButton);
    }
    return pGroup;
}
} // namespace

CCreateShortcutDlg::CCreateShortcutDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Create shortcut"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* pStartBox = new QGroupBox(tr("Start mode"), this);
    m_pStartGroup = MakeGroup(pStartBox, {{tr("Full"), "startFull"},
                                          {tr("Short (files only)"), "startShort"},
                                          {tr("Auto (in tray)"), "startAuto"}});
    auto* pEventBox = new QGroupBox(tr("Auto mode"), this);
    m_pEventGroup = MakeGroup(pEventBox, {{tr("Clean folders"), "eventFolder"},
                                          {tr("Clean files"), "eventFile"},
                                          {tr("No event"), "eventNone"}});
    auto* pDestBox = new QGroupBox(tr("Destination"), this);
    m_pDestGroup = MakeGroup(pDestBox, {{tr("Drive"), "destDrive"}, {tr("Clipboard"), "destClipboard"}});
    m_pSource = new CEventSourceControls(this);

    auto* pCreate = new QPushButton(tr("Create"), this);
    pCreate->setObjectName("create");
    pCreate->setAutoDefault(false);
    auto* pClose = new QPushButton(tr("Close"), this);
    pClose->setObjectName("close");
    pClose->setDefault(true);
    connect(pCreate, &QPushButton::clicked, this, &CCreateShortcutDlg::OnCreate);
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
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
    pRight->addLayout(pButtons);
    auto* pMain = new QHBoxLayout(this);
    pMain->addLayout(pLeft);
    pMain->addLayout(pRight, 1);

    SelectStartKind(0);
    m_pDestGroup->button(destDrive)->setChecked(true);
}

void CCreateShortcutDlg::SelectStartKind(int nKind)
{
    if (nKind != m_nStartKind) {
        m_nStartKind = nKind;
        m_pSource->GetNote()->clear();
        SelectEventKind(2);
        for (QAbstractButton* p : m_pEventGroup->buttons())
            p->setEnabled(nKind == startAuto);
    }
    m_pStartGroup->button(m_nStartKind)->setChecked(true);
}

void CCreateShortcutDlg::SelectEventKind(int nKind)
{
    if (nKind != m_nEventKind) {
        m_nEventKind = nKind;
        m_pSource->SetSourceControls(g_kinds[nKind], false);
    }
    m_pEventGroup->button(m_nEventKind)->setChecked(true);
}

bool CCreateShortcutDlg::BuildCommandLine(std::vector<std::string>& args)
{
    CEventSettings s = m_pSource->ReadSettings(g_kinds[m_nEventKind]);
    CCheckFault fault;
    if (::BuildCommandLine(m_nStartKind, s, args, fault))
        return true;
    m_pSource->ReportCause(fault.m_nField, QString::fromStdString(fault.m_strCause));
    return false;
}

QString CCreateShortcutDlg::AskShortcutFile()
{
    QString path = CUserIO::Get().SaveFileName(tr("Create shortcut"), QString::fromStdString(GetDataFolder()),
                                               {tr("Launchers (*.desktop)")}, QStringLiteral("desktop"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".desktop");
    return path;
}

void CCreateShortcutDlg::OnCreate()
{
    QLabel* pNote = m_pSource->GetNote();
    pNote->clear();
    CUserIO& io = CUserIO::Get();
    std::vector<std::string> args;
    if (!BuildCommandLine(args)) {
        pNote->setText(tr("Incorrect arguments. Create failed."));
        io.Beep(CUserIO::iconWarning);
        return;
    }
    const QString program = QCoreApplication::applicationFilePath();
    if (m_pDestGroup->checkedId() == destClipboard) {
        io.SetClipboardText(QString::fromStdString(ShellCommand(program.toStdString(), args)));
        pNote->setText(tr("Command string copied to clipboard successfully ."));
        io.Beep(CUserIO::iconInformation);
        return;
    }
    const QString path = AskShortcutFile();
    if (path.isEmpty())
        return;
    CLauncherFields fields;
    fields.m_strProgram = program;
    for (const std::string& a : args)
        fields.m_args.append(QString::fromStdString(a));
    fields.m_strWorkFolder = QString::fromStdString(GetProgramFolder());
    fields.m_strIcon = QStringLiteral("kelvane");
    fields.m_strDescription = QStringLiteral("KV Event");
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
