#pragma once

#include "ui/user_io.h"

#include <QDialog>

class QCheckBox;

// "Clean selected": asks before a clean and whether it goes into the trash. "Yes" answers
// with the check box; "No", Escape and the close box answer No. The box is checked again
// at every start.
class CCleanConfirmDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCleanConfirmDlg(QWidget* pParent = nullptr);

    // Runs the dialog modally.
    static CUserIO::CCleanConfirm Ask(QWidget* pParent);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QCheckBox* m_pRecycle;
};
