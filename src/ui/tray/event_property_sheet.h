#pragma once

#include "automation/command_line_builder.h"

#include <QDialog>

class CEventSourceControls;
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
    int m_nKindIndex = -1; // 0 folders, 1 files, 2 no event
    QButtonGroup* m_pKindGroup;
    CEventSourceControls* m_pSource;
    QDialogButtonBox* m_pButtons;
};
