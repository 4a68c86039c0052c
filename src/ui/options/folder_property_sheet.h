#pragma once

#include <QDialog>
#include <cstdint>

class CFPageOne;
class CFolderData;
class QDialogButtonBox;
class QTabWidget;

// The modal property sheet of one folder with OK, Cancel and Apply and its one page.
class CFolderPropertySheet : public QDialog
{
    Q_OBJECT
public:
    // *pChanged becomes 1 when the page is applied (OK or Apply); it stays so after Cancel.
    CFolderPropertySheet(const QString& caption, CFolderData& rec, int32_t* pChanged,
                         QWidget* pParent = nullptr);

    void accept() override;


private:
    CFPageOne* m_pPage;
    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    void OnApply();
};
