#pragma once

#include <QObject>

class QButtonGroup;

// Keys of a group of radio buttons as on every desktop: Tab enters the group at the
// checked button (the others are reached with the arrows only), and an arrow key moves to
// the next or previous button and chooses it (clicks it, so the group's handlers run).
class CRadioGroupKeys : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the group, as its child.
    static void Apply(QButtonGroup* pGroup);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    explicit CRadioGroupKeys(QButtonGroup* pGroup);
    void FixTabStops();

    QButtonGroup* const m_pGroup;
};
