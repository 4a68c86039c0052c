/*
 * Builds and runs the question asked before a clean: a question icon, the warning text, a "Use
 * Recycle Bin" check box, an optional guard line taken from the preferences, and Yes and No
 * buttons with No as the default. Ask runs the dialog modally and turns its end into an answer.
 * Only Yes carries the check box's state; any other way out answers No. Each time the program
 * shows the dialog, showEvent checks the box again, moves the focus to No and beeps.
 */
#include "ui/clean_confirm_dlg.h"

#include "ui/preferences_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

CCleanConfirmDlg::CCleanConfirmDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Clean selected"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName("icon");
    const int nSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(nSize));
    pIcon->setAlignment(Qt::AlignTop);

    auto* pText = new QLabel(
        tr("Data contains in selected folder(s) will be lost!\nAre You sure of continuation?"), this);
    pText->setObjectName("text");
    pText->setTextFormat(Qt::PlainText);

    m_pRecycle = new QCheckBox(tr("Use &Recycle Bin"), this);
    m_pRecycle->setObjectName("recycle");

    auto* pYes = new QPushButton(tr("Yes"), this);
    pYes->setObjectName("yes");
    auto* pNo = new QPushButton(tr("No"), this);
    pNo->setObjectName("no");
    // No is the default, so Enter alone never confirms a clean.
    pNo->setDefault(true);
    connect(pYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(pNo, &QPushButton::clicked, this, &QDialog::reject);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pIcon);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pText);
    pRight->addWidget(m_pRecycle);
    // Nobody is to be surprised by what a clean leaves.
    const QString guard = CPreferencesDlg::GuardLine();
    if (!guard.isEmpty()) {
        auto* pGuard = new QLabel(guard, this);
        pGuard->setObjectName("guard");
        pRight->addWidget(pGuard);
    }
    pTop->addLayout(pRight, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(pYes);
    pButtons->addWidget(pNo);
    pButtons->addStretch(1);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    pMain->addLayout(pButtons);
    // The size is fixed after every part is laid out, so the guard line, when present, is counted
    // in.
    setFixedSize(sizeHint());
}

void CCleanConfirmDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Shows sent by the window system (such as a restore after a minimize) leave the user's choice
    // of the box and the focus as they were.
    if (pEvent->spontaneous())
        return;
    m_pRecycle->setChecked(true);
    // The No button is found again by the object name it was given in the constructor.
    findChild<QPushButton*>("no")->setFocus();
    CUserIO::Get().Beep(CUserIO::iconQuestion);
}

CUserIO::CCleanConfirm CCleanConfirmDlg::Ask(QWidget* pParent)
{
    CCleanConfirmDlg dlg(pParent);
    if (dlg.exec() != QDialog::Accepted)
        return {CUserIO::ansNo, false};
    return {CUserIO::ansYes, dlg.m_pRecycle->isChecked()};
}
