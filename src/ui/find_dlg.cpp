/*
 * Builds the modeless Find dialog and exposes its state through getters: the text, the two match
 * boxes and the direction, which is Down by default. Clicking Find Next only emits FindNext, which
 * carries no data, so its handler reads the getters. KeepClearOf moves the dialog off the row just
 * found, and SetFields fills every field at once.
 */
#include "ui/find_dlg.h"

#include "ui/radio_group_keys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

CFindDlg::CFindDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Find"));
    m_pEdit = new QLineEdit(this);
    auto* pLabel = new QLabel(tr("Fi&nd what:"), this);
    pLabel->setBuddy(m_pEdit);
    m_pWholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_pMatchCase = new QCheckBox(tr("Match &case"), this);
    auto* pDirection = new QGroupBox(tr("Direction"), this);
    m_pUp = new QRadioButton(tr("&Up"), pDirection);
    m_pDown = new QRadioButton(tr("&Down"), pDirection);
    m_pDown->setChecked(true);
    // Tab enters the direction at the chosen one; the arrows choose the other.
    auto* pDirections = new QButtonGroup(pDirection);
    pDirections->addButton(m_pUp);
    pDirections->addButton(m_pDown);
    CRadioGroupKeys::Apply(pDirections);
    auto* pDirLayout = new QHBoxLayout(pDirection);
    pDirLayout->addWidget(m_pUp);
    pDirLayout->addWidget(m_pDown);
    m_pFindNext = new QPushButton(tr("&Find Next"), this);
    m_pFindNext->setDefault(true);
    // Find Next starts disabled because the field starts empty. The textChanged connection below
    // enables it for any text that is not empty.
    m_pFindNext->setEnabled(false);
    auto* pCancel = new QPushButton(tr("Cancel"), this);

    auto* pLeft = new QVBoxLayout;
    auto* pTextRow = new QHBoxLayout;
    pTextRow->addWidget(pLabel);
    pTextRow->addWidget(m_pEdit);
    pLeft->addLayout(pTextRow);
    auto* pOptions = new QHBoxLayout;
    auto* pChecks = new QVBoxLayout;
    pChecks->addWidget(m_pWholeWord);
    pChecks->addWidget(m_pMatchCase);
    pOptions->addLayout(pChecks);
    pOptions->addWidget(pDirection);
    pLeft->addLayout(pOptions);
    auto* pButtons = new QVBoxLayout;
    pButtons->addWidget(m_pFindNext);
    pButtons->addWidget(pCancel);
    pButtons->addStretch();
    auto* pMain = new QHBoxLayout(this);
    pMain->addLayout(pLeft);
    pMain->addLayout(pButtons);

    connect(m_pEdit, &QLineEdit::textChanged, this, [this](const QString& s) { m_pFindNext->setEnabled(!s.isEmpty()); });
    connect(m_pFindNext, &QPushButton::clicked, this, &CFindDlg::FindNext);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CFindDlg::FindText() const
{
    return m_pEdit->text();
}

bool CFindDlg::MatchWholeWord() const
{
    return m_pWholeWord->isChecked();
}

bool CFindDlg::MatchCase() const
{
    return m_pMatchCase->isChecked();
}

bool CFindDlg::SearchDown() const
{
    return m_pDown->isChecked();
}

void CFindDlg::KeepClearOf(const QRect& area)
{
    const QRect frame = frameGeometry();
    if (!frame.intersects(area) || !screen())
        return;
    const QRect screenArea = screen()->availableGeometry();
    constexpr int kGap = 8;
    // Example: the available screen runs from 0 to 1079, the frame is 200 high and the area runs
    // from 500 to 519. Then y = 519 + 1 + 8 = 528, and 528 + 200 = 728 fits, so the dialog goes 8
    // pixels below the row. With the area at 950 to 969, y = 978 would end at 1178, so y = 950 - 8
    // - 200 = 742, above the row. std::max keeps the top on the screen, and the left edge never
    // changes.
    int y = area.bottom() + 1 + kGap;
    if (y + frame.height() > screenArea.bottom() + 1)
        y = area.top() - kGap - frame.height();
    move(frame.left(), std::max(screenArea.top(), y));
}

// Checking the chosen direction clears the other one, since the button group is exclusive. setText
// emits textChanged, so Find Next is enabled or disabled to match the new text.
void CFindDlg::SetFields(const QString& text, bool bWholeWord, bool bMatchCase, bool bDown)
{
    m_pEdit->setText(text);
    m_pWholeWord->setChecked(bWholeWord);
    m_pMatchCase->setChecked(bMatchCase);
    (bDown ? m_pDown : m_pUp)->setChecked(true);
}
