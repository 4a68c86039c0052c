#pragma once

#include <QDialog>

class CCleanOptionGroup;
class CFolderData;
class QPushButton;

// "Set clean options": chooses options for many folders at once, starting from none.
// "Set" reads the controls into the scratch record; "Cancel" is the default button.
class CSetOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    CSetOptionsDlg(CFolderData& scratch, const QString& caption, QWidget* pParent = nullptr);

    void accept() override;


private:
    CCleanOptionGroup* m_pOptions;
    QPushButton* m_pSet;
    QPushButton* m_pCancel;
    CFolderData& m_scratch;
};
