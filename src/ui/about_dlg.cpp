#include "ui/about_dlg.h"

#include "kv_version.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
// What a title bar takes beside its text: the window menu and the close, maximize and
// minimize buttons, and margins.
constexpr int kTitleButtonsRoom = 120;
} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("About %1 v.%2").arg(QStringLiteral(KV_PRODUCT_NAME), QStringLiteral(KV_VERSION)));
    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(QIcon(QStringLiteral(":/icons/kelvane.svg")).pixmap(32, 32));
    auto* pText = new QLabel(tr("%1, version %2").arg(QStringLiteral(KV_PRODUCT_NAME), QStringLiteral(KV_VERSION)),
                             this);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pIcon, 0, Qt::AlignTop);
    pRow->addSpacing(12);
    pRow->addWidget(pText, 1);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pRow);
    pMain->addWidget(pButtons);
    // The title bar shows the whole caption (in the bold face most window managers use,
    // beside room for their buttons), however short the box's text.
    QFont titleFont = font();
    titleFont.setBold(true);
    pButtons->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleButtonsRoom);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutDlg::Open(QWidget* pParent)
{
    static QPointer<CAboutDlg> s_pOpen;
    if (s_pOpen) {
        s_pOpen->showNormal();
        s_pOpen->raise();
        s_pOpen->activateWindow();
        return;
    }
    CAboutDlg dlg(pParent);
    s_pOpen = &dlg;
    dlg.exec();
}
