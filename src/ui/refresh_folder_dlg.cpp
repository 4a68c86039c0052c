#include "ui/refresh_folder_dlg.h"

#include "app/user_io.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {
CRefreshFolderDlg::AnswerProvider g_provider;

QPushButton* MakeButton(QDialog* pDlg, const QString& text, const char* name, int result)
{
    auto* p = new QPushButton(text, pDlg);
    p->setObjectName(QLatin1String(name));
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
    m_pCause = new QLabel(cause, this);
    m_pCause->setObjectName(QStringLiteral("cause"));
    m_pPath = new QLineEdit(path, this);
    m_pPath->setObjectName(QStringLiteral("path"));
    m_pPath->setReadOnly(true);
    m_pPath->setCursorPosition(0);

    m_pYes = MakeButton(this, tr("Yes"), "yes", resYes);
    m_pYesToAll = MakeButton(this, tr("Yes to All"), "yesToAll", resYesToAll);
    m_pNo = MakeButton(this, tr("No"), "no", resNo);
    m_pCancel = MakeButton(this, tr("Cancel"), "cancel", resCancel);
    m_pYes->setDefault(true);

    auto* pText = new QGridLayout;
    pText->addWidget(pIcon, 0, 0, 3, 1, Qt::AlignTop);
    pText->addWidget(m_pCause, 0, 1);
    pText->addWidget(m_pPath, 1, 1);
    pText->addWidget(new QLabel(tr("Remove this folder from folderlis?"), this), 2, 1);
    pText->setColumnStretch(1, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    for (QPushButton* p : {m_pYes, m_pYesToAll, m_pNo, m_pCancel})
        pButtons->addWidget(p);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pText);
    pMain->addLayout(pButtons);
    setMinimumWidth(420);
}

void CRefreshFolderDlg::reject()
{
    done(resCancel);
}

void CRefreshFolderDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous())
        CUserIO::Get().Beep(CUserIO::iconQuestion);
}

int CRefreshFolderDlg::Ask(QWidget* pParent, const QString& path, const QString& cause)
{
    if (g_provider)
        return g_provider(pParent, path, cause);
    CRefreshFolderDlg dlg(path, cause, pParent);
    return dlg.exec();
}

void CRefreshFolderDlg::SetAnswerProvider(AnswerProvider provider)
{
    g_provider = std::move(provider);
}
