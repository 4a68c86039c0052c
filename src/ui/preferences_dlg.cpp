/*
 * Shows and stores the one program-wide setting, the age guard's hours, and gives other windows
 * the guard's text line and the guard for a run. Each static method reads KeepHoursSetting afresh,
 * so a value stored by accept is seen by the next GuardLine or Guard. A setting with no valid
 * number is kept apart as "not set": the spin box gets the extra value -1 for it, and
 * SayIfGuardNotSet warns about it once per run of the program.
 */
#include "ui/preferences_dlg.h"

#include "platform/settings_file.h"
#include "ui/user_io.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

CPreferencesDlg::CPreferencesDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Preferences"));
    setObjectName(QStringLiteral("preferencesDlg"));
    m_pKeepHours = new QSpinBox(this);
    m_pKeepHours->setObjectName(QStringLiteral("keepHours"));
    const CKeepHoursSetting setting = KeepHoursSetting();
    // Not set: below every valid number, until one is chosen.
    m_pKeepHours->setRange(setting.IsValid() ? 0 : -1, kMaxKeepHours);
    // The special text shows at the range's minimum. That is "0 (off)" when the range starts at 0
    // and "not set" when it starts at -1.
    m_pKeepHours->setSpecialValueText(setting.IsValid() ? tr("0 (off)") : tr("not set"));
    m_pKeepHours->setValue(setting.IsValid() ? setting.m_nHours : -1);
    // Wide enough for the longer special text plus four digits, so the shown value is not clipped.
    m_pKeepHours->setMinimumWidth(m_pKeepHours->fontMetrics().horizontalAdvance(QStringLiteral("0 (off)0000")));
    auto* pLabel = new QLabel(tr("&Keep files changed in the last"), this);
    pLabel->setBuddy(m_pKeepHours);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pLabel);
    pRow->addWidget(m_pKeepHours);
    pRow->addWidget(new QLabel(tr("hours"), this));
    pRow->addStretch();
    auto* pHint = new QLabel(
        tr("Analyze, the preview, the clean, File Clean and the unattended events leave such files alone and do "
           "not count them. \"Changed\" is the later of the modification and the status-change time, so a file "
           "unpacked today with an old date counts as new. 0 turns this off."),
        this);
    pHint->setWordWrap(true);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pRow);
    pMain->addWidget(pHint);
    pMain->addWidget(pButtons);
    // The explanation wraps: the height is the one its lines take at the dialog's width, in
    // whatever language (the size hint's would be for another width, and cut lines off).
    pHint->setObjectName(QStringLiteral("hint"));
    // At least 460 pixels wide, or wider if the controls need more.
    const int nWidth = std::max(460, minimumSizeHint().width());
    resize(nWidth, heightForWidth(nWidth));
}

void CPreferencesDlg::Open(QWidget* pParent)
{
    // Built on the stack: exec runs the dialog modally, and it is destroyed on return. By then OK
    // has already stored the value through accept.
    CPreferencesDlg(pParent).exec();
}

QString CPreferencesDlg::GuardLine()
{
    const CKeepHoursSetting setting = KeepHoursSetting();
    if (!setting.IsValid())
        return tr("Keep files changed in the last N hours is not set: fresh files are not kept.");
    // There are three outcomes. A setting that is not set gives a warning line, a positive count
    // gives a "kept" line with the number, and 0 gives an empty string.
    return setting.m_nHours > 0 ? tr("Files changed in the last %1 hour(s) are kept.").arg(setting.m_nHours)
                                : QString();
}

CAgeGuard CPreferencesDlg::Guard()
{
    SayIfGuardNotSet();
    return CAgeGuard::StartingNow(KeepHoursSetting().m_nHours);
}

void CPreferencesDlg::SayIfGuardNotSet()
{
    // A function-local static, so the box shows at most once per run of the program, even when
    // many runs start while the setting stays invalid.
    static bool s_bSaid = false;
    if (s_bSaid || KeepHoursSetting().IsValid())
        return;
    s_bSaid = true;
    CUserIO::Get().MessageBox(
        tr("The setting \"Keep files changed in the last N hours\" in %1 is not a whole number from 0 to %2, so it "
           "is not set: fresh files are not kept, and unattended events do not run.\nChoose it in Edit > "
           "Preferences.")
            .arg(QString::fromStdString(SettingsFilePath()))
            .arg(kMaxKeepHours),
        tr("Attention"), CUserIO::iconWarning);
}

void CPreferencesDlg::accept()
{
    // "Not set" stays as the file has it: nothing was chosen.
    if (m_pKeepHours->value() >= 0)
        SetKeepHoursSetting(m_pKeepHours->value());
    QDialog::accept();
}
