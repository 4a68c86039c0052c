/*
 * Gives a QButtonGroup of radio buttons desktop-style keys. Apply makes a filter object parented
 * to the group, so it dies with the group. The constructor filters the group's buttons and, on
 * each toggle, resets the tab stops so only the checked button, or the first, is reached by Tab.
 * eventFilter turns arrow presses into focusing and clicking the next usable button, wrapping
 * round the group.
 */
#include "ui/radio_group_keys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

void CRadioGroupKeys::Apply(QButtonGroup* pGroup)
{
    new CRadioGroupKeys(pGroup);
}

CRadioGroupKeys::CRadioGroupKeys(QButtonGroup* pGroup) : QObject(pGroup), m_pGroup(pGroup)
{
    // Only buttons already in the group are filtered; buttons added later get no arrow handling.
    for (QAbstractButton* p : pGroup->buttons())
        p->installEventFilter(this);
    connect(pGroup, &QButtonGroup::buttonToggled, this, &CRadioGroupKeys::FixTabStops);
    FixTabStops();
}

void CRadioGroupKeys::FixTabStops()
{
    // With none checked the first one is the group's stop.
    QAbstractButton* pStop = m_pGroup->checkedButton();
    if (!pStop && !m_pGroup->buttons().isEmpty())
        pStop = m_pGroup->buttons().first();
    for (QAbstractButton* p : m_pGroup->buttons())
        p->setFocusPolicy(p == pStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool CRadioGroupKeys::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return QObject::eventFilter(pObject, pEvent);
    int nStep = 0;
    switch (static_cast<QKeyEvent*>(pEvent)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        nStep = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        nStep = -1;
        break;
    default:
        return QObject::eventFilter(pObject, pEvent);
    }
    const QList<QAbstractButton*> buttons = m_pGroup->buttons();
    const int nCount = int(buttons.size());
    int nIndex = int(buttons.indexOf(static_cast<QAbstractButton*>(pObject)));
    // The next one that can be chosen, round the group.
    for (int i = 1; i < nCount; ++i) {
        // The double modulo keeps the index in range for backward steps: with 4 buttons, index 0
        // and step -1 give ((-1) % 4 + 4) % 4 = 3, the last button.
        QAbstractButton* pNext = buttons[((nIndex + nStep * i) % nCount + nCount) % nCount];
        if (pNext->isEnabled() && pNext->isVisible()) {
            pNext->setFocus(Qt::TabFocusReason);
            pNext->click();
            break;
        }
    }
    return true;
}
