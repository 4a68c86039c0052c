#pragma once

#include "automation/command_line_builder.h"
#include "ui/event_source/event_source_controls.h"

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;

// "Kelvane: Event's properties": the waiting event's kind, source, drives and options.
// OK and Apply check the kind's fields and keep the sheet open on a failed check; the
// settings change only when a check has passed.
class CEventPropertySheet : public QDialog
{
    Q_OBJECT
public:
    CEventPropertySheet(CEventSettings& settings, QWidget* pParent = nullptr);

    // The page's apply step: false keeps the sheet open with the cause shown.
    bool OnApply();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void SelectKind(int nIndex);
    void SetModified(bool b);

    CEventSettings& m_settings;
    EventKind m_nKind = kindNoEvent;
    QButtonGroup* m_pKindGroup;
    CEventSourceControls* m_pSource;
    QDialogButtonBox* m_pButtons;
};
