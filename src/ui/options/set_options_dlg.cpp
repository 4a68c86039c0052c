/*
 * Lays out the controls of one CCleanOptionGroup in two framed columns, exclude and include, over
 * a Set and a Cancel button. Only Set, through accept, stores the controls into the scratch record
 * given to the constructor. Cancel, or closing the window, leaves that record as it was.
 */
#include "ui/options/set_options_dlg.h"

#include "ui/options/clean_option_group.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSetOptionsDlg::CSetOptionsDlg(CFolderData& scratch, const QString& caption, QWidget* pParent)
    : QDialog(pParent), m_scratch(scratch)
{
    setWindowTitle(caption);
    auto* pExclude = new QGroupBox(tr("Exclude only"), this);
    auto* pInclude = new QGroupBox(tr("Include only"), this);
    // The controls belong to the dialog; the group boxes only frame them.
    m_pOptions = new CCleanOptionGroup(this, true);
    auto* pEx = new QVBoxLayout(pExclude);
    pEx->addWidget(m_pOptions->m_pExcludeProgram);
    pEx->addWidget(m_pOptions->m_pExcludeLibrary);
    pEx->addWidget(m_pOptions->m_pExcludeNoExt);
    pEx->addWidget(m_pOptions->m_pExcludeCustom);
    pEx->addWidget(m_pOptions->m_pExcludeList);
    // Each hint sits under its own column's controls. addStretch keeps the controls at the top
    // when one box is taller than the other.
    pEx->addWidget(m_pOptions->m_pHint);
    pEx->addStretch();
    auto* pIn = new QVBoxLayout(pInclude);
    pIn->addWidget(m_pOptions->m_pIncludeNoExt);
    pIn->addWidget(m_pOptions->m_pIncludeOnly);
    pIn->addWidget(m_pOptions->m_pIncludeList);
    pIn->addWidget(m_pOptions->m_pIncludeHint);
    pIn->addStretch();

    m_pSet = new QPushButton(tr("Set"), this);
    m_pSet->setObjectName(QStringLiteral("set"));
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    // Enter cancels unless the focus is on "Set".
    m_pCancel->setDefault(true);
    // Set goes through the overridden accept, so the store happens before the dialog closes with
    // Accepted.
    connect(m_pSet, &QPushButton::clicked, this, &CSetOptionsDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CSetOptionsDlg::reject);

    auto* pGroups = new QHBoxLayout;
    pGroups->addWidget(pExclude);
    pGroups->addWidget(pInclude);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(m_pSet);
    pButtons->addWidget(m_pCancel);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pGroups);
    pMain->addLayout(pButtons);
}

void CSetOptionsDlg::accept()
{
    // This is the only place the dialog writes the record, so a caller that gets Rejected can take
    // the scratch record as untouched by this dialog.
    m_pOptions->Store(m_scratch);
    QDialog::accept();
}
