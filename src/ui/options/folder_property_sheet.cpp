/*
 * Builds a modal dialog around one CFPageOne tab and an OK, Cancel and Apply row. The page writes
 * into the record only through its Apply, which both OK and the Apply button call; Cancel just
 * closes. The Apply button starts grayed, and the page's changed signal enables it.
 */
#include "ui/options/folder_property_sheet.h"

#include "ui/options/f_page_one.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CFolderPropertySheet::CFolderPropertySheet(const QString& caption, CFolderData& rec,
                                           int32_t* pChanged, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(caption);
    m_pTabs = new QTabWidget(this);
    m_pPage = new CFPageOne(rec, pChanged, m_pTabs);
    m_pTabs->addTab(m_pPage, tr("General"));
    m_pTabs->setCurrentIndex(0);
    m_pButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    QPushButton* pApply = m_pButtons->button(QDialogButtonBox::Apply);
    // Grayed until the page reports a change, so pressing Apply with nothing edited cannot reach
    // the page's Apply.
    pApply->setEnabled(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(m_pButtons);

    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CFolderPropertySheet::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CFolderPropertySheet::reject);
    connect(pApply, &QPushButton::clicked, this, &CFolderPropertySheet::OnApply);
    connect(m_pPage, &CFPageOne::changed, pApply, [pApply] { pApply->setEnabled(true); });
}

void CFolderPropertySheet::accept()
{
    m_pPage->Apply();
    QDialog::accept();
}

void CFolderPropertySheet::OnApply()
{
    m_pPage->Apply();
    // Grayed again after storing, until the page's next changed signal.
    m_pButtons->button(QDialogButtonBox::Apply)->setEnabled(false);
}
