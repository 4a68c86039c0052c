/*
 * Builds the event properties dialog: a General tab with one radio button per event kind above the
 * source controls, and OK, Cancel and Apply buttons. Choosing another kind re-lays the source
 * controls for that kind's mode and enables Apply. OK and Apply both go through OnApply, which
 * reads and checks the settings and writes them to the caller's CEventSettings only when the check
 * passes.
 */
#include "ui/tray/event_property_sheet.h"

#include "ui/event_source/event_source_controls.h"
#include "ui/radio_group_keys.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

CEventPropertySheet::CEventPropertySheet(CEventSettings& settings, QWidget* pParent)
    : QDialog(pParent), m_settings(settings)
{
    setWindowTitle(tr("Kelvane: Event's properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Opened from the notification area with no other window of the program around.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* pTabs = new QTabWidget(this);
    auto* pPage = new QWidget(pTabs);
    pTabs->addTab(pPage, tr("General"));
    auto* pModeBox = new QGroupBox(tr("Mode"), pPage);
    m_pKindGroup = new QButtonGroup(pModeBox);
    auto* pModeLayout = new QVBoxLayout(pModeBox);
    // Each button's id is its index here and is used as the EventKind, so this order must follow
    // that enum's values.
    const QList<QPair<QString, const char*>> kinds = {
        {tr("Clean folders"), "eventFolder"}, {tr("Clean files"), "eventFile"}, {tr("No event"), "eventNone"}};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* pButton = new QRadioButton(kinds[i].first, pModeBox);
        pButton->setObjectName(QLatin1String(kinds[i].second));
        m_pKindGroup->addButton(pButton, i);
        pModeLayout->addWidget(pButton);
    }
    CRadioGroupKeys::Apply(m_pKindGroup);
    m_pSource = new CEventSourceControls(pPage);
    auto* pPageLayout = new QVBoxLayout(pPage);
    pPageLayout->addWidget(pModeBox);
    pPageLayout->addWidget(m_pSource);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pTabs);
    pLayout->addWidget(m_pButtons);

    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (OnApply())
            accept();
    });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A passed Apply grays itself until the next change.
    connect(m_pButtons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] {
        if (OnApply())
            SetModified(false);
    });
    connect(m_pKindGroup, &QButtonGroup::idClicked, this, &CEventPropertySheet::SelectKind);
    connect(m_pSource, &CEventSourceControls::Modified, this, [this] { SetModified(true); });

    m_nKind = EventKindOf(settings.m_nMode);
    m_pSource->SetSourceControls(settings.m_nMode, true);
    m_pSource->ShowSettings(settings);
    m_pKindGroup->button(m_nKind)->setChecked(true);
    // Apply starts grayed once the current settings are shown.
    SetModified(false);
}

void CEventPropertySheet::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Brought to the front and given the focus on each show.
    raise();
    activateWindow();
}

void CEventPropertySheet::SelectKind(int nIndex)
{
    // Clicking the kind already chosen keeps the fields and the modified state.
    if (nIndex == m_nKind)
        return;
    m_nKind = EventKind(nIndex);
    m_pSource->SetSourceControls(EventKindMode(m_nKind), false);
    SetModified(true);
}

void CEventPropertySheet::SetModified(bool b)
{
    m_pButtons->button(QDialogButtonBox::Apply)->setEnabled(b);
}

bool CEventPropertySheet::OnApply()
{
    CEventSettings s = m_pSource->ReadSettings(EventKindMode(m_nKind));
    CCheckFault fault;
    if (!CheckEventSettings(s, fault)) {
        m_pSource->ReportCause(fault);
        return false;
    }
    m_settings = s;
    return true;
}
