#pragma once

#include <QDialog>

class QCheckBox;

// "Clean selected": asks before a clean and whether it goes into the trash. "Yes" copies
// the check box into *pbRecycle and ends with 6; "No", Escape and the close box end the
// dialog without touching it. The box is checked again at every start.
class CCleanConfirmDlg : public QDialog
{
    Q_OBJECT
public:
    enum { IDYES = 6 };

    CCleanConfirmDlg(int* pbRecycle, QWidget* pParent = nullptr);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnYes();

    int* m_pbRecycle;
    QCheckBox* m_pRecycle;
};
