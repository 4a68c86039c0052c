#include "ui/preferences_dlg.h"

#include "engine/age_guard.h"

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
    m_pKeepHours->setRange(0, kMaxKeepHours);
    m_pKeepHours->setSpecialValueText(tr("0 (off)"));
    m_pKeepHours->setValue(KeepHoursSetting());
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
    const int nWidth = std::max(460, minimumSizeHint().width());
    resize(nWidth, heightForWidth(nWidth));
}

void CPreferencesDlg::Open(QWidget* pParent)
{
    CPreferencesDlg(pParent).exec();
}

QString CPreferencesDlg::GuardLine()
{
    const int nHours = KeepHoursSetting();
    return nHours > 0 ? tr("Files changed in the last %1 hour(s) are kept.").arg(nHours) : QString();
}

void CPreferencesDlg::accept()
{
    SetKeepHoursSetting(m_pKeepHours->value());
    QDialog::accept();
}
