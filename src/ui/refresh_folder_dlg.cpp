/*
 * Builds the four-answer Refresh folder question. Each button ends the dialog with its
 * CUserIO::Answer as the exec result, and Ask casts that result back. Escape and the close box go
 * through reject and answer Cancel. The question sound plays when the application shows the
 * dialog.
 */
#include "ui/refresh_folder_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace
{
QPushButton* MakeButton(QDialog* pDlg, const QString& text, const char* name, CUserIO::Answer result)
{
    auto* p = new QPushButton(text, pDlg);
    p->setObjectName(QLatin1String(name));
    // The answer becomes the dialog's result code, which is what exec returns to Ask.
    QObject::connect(p, &QPushButton::clicked, pDlg, [pDlg, result] { pDlg->done(result); });
    return p;
}
} // namespace

CRefreshFolderDlg::CRefreshFolderDlg(const QString& path, const QString& cause, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(tr("Refresh folder"));
    auto* pIcon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size));
    auto* pCause = new QLabel(cause, this);
    pCause->setObjectName(QStringLiteral("cause"));
    auto* pPath = new QLineEdit(path, this);
    pPath->setObjectName(QStringLiteral("path"));
    pCause->setBuddy(pPath);
    pPath->setReadOnly(true);
    // Read-only and scrolled to the start, so a long path shows its beginning and can still be
    // selected.
    pPath->setCursorPosition(0);

    QPushButton* pYes = MakeButton(this, tr("Yes"), "yes", CUserIO::ansYes);
    QPushButton* pYesToAll = MakeButton(this, tr("Yes to All"), "yesToAll", CUserIO::ansYesToAll);
    QPushButton* pNo = MakeButton(this, tr("No"), "no", CUserIO::ansNo);
    QPushButton* pCancel = MakeButton(this, tr("Cancel"), "cancel", CUserIO::ansCancel);
    pYes->setDefault(true);

    auto* pText = new QGridLayout;
    // The icon spans the three text rows in column 0; column 1 takes any extra width.
    pText->addWidget(pIcon, 0, 0, 3, 1, Qt::AlignTop);
    pText->addWidget(pCause, 0, 1);
    pText->addWidget(pPath, 1, 1);
    pText->addWidget(new QLabel(tr("Remove this folder from folderlis?"), this), 2, 1);
    pText->setColumnStretch(1, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    for (QPushButton* p : {pYes, pYesToAll, pNo, pCancel})
        pButtons->addWidget(p);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pText);
    pMain->addLayout(pButtons);
    setMinimumWidth(420);
}

void CRefreshFolderDlg::reject()
{
    done(CUserIO::ansCancel);
}

void CRefreshFolderDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // the application's own show plays the sound.
    if (!pEvent->spontaneous())
        CUserIO::Get().Beep(CUserIO::iconQuestion);
}

CUserIO::Answer CRefreshFolderDlg::Ask(QWidget* pParent, const QString& path, const QString& cause)
{
    CRefreshFolderDlg dlg(path, cause, pParent);
    return CUserIO::Answer(dlg.exec());
}
