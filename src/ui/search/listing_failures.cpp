/*
 * Records the folders a search could not list. The worker's thread reports each one through Failed
 * or Take, and the interface thread calls Begin before a search, calls End after it, and opens the
 * details list. The mutex guards the failure list and the quiet flag. Failed shows its box without
 * holding the mutex, so Count, Summary and ShowDetails are not blocked while the box waits for the
 * user.
 */
#include "ui/search/listing_failures.h"

#include "platform/system_error.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CListingFailures::CListingFailures(QWidget* pDialog, std::function<QString(int)> text, QString caption,
                                   CUserIO::Icon icon)
    : m_pDialog(pDialog), m_text(std::move(text)), m_caption(std::move(caption)), m_nIcon(icon),
      m_pDetails(new QPushButton(QObject::tr("Unread folders..."), pDialog))
{
    m_pDetails->setObjectName(QStringLiteral("unreadFolders"));
    m_pDetails->setVisible(false);
    // The lambda captures this, so this object must outlive the button's connection, which lasts
    // as long as pDialog.
    QObject::connect(m_pDetails, &QPushButton::clicked, pDialog, [this] { ShowDetails(); });
}

void CListingFailures::Begin()
{
    const std::lock_guard lock(m_mutex);
    m_failures.clear();
    // Clearing the quiet flag makes the first failure of the new search ask again.
    m_bQuiet = false;
    m_pDetails->setVisible(false);
}

void CListingFailures::Failed(const std::string& strFolder, int nError, CStopFlag& nStop)
{
    {
        const std::lock_guard lock(m_mutex);
        m_failures.push_back({strFolder, nError});
        // Once the user chose not to see more, later failures are still recorded but show no box.
        if (m_bQuiet)
            return;
    }
    // The worker waits here for the answer, so no other failure comes meanwhile.
    QString text = m_text(nError);
    // This puts the folder on its own line below the error text.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text += QString::fromUtf8(strFolder);
    switch (CUserIO::Get().AskSearchFailure(text, m_caption, m_nIcon)) {
    // Cancel stops the search and also silences further boxes, No only silences them, and any
    // other answer lets the next failure ask again.
    case CUserIO::ansCancel:
        nStop = 1;
        [[fallthrough]];
    case CUserIO::ansNo: {
        const std::lock_guard lock(m_mutex);
        m_bQuiet = true;
        break;
    }
    default:
        break;
    }
}

QString CListingFailures::End()
{
    // Count takes the lock itself, so End holds no lock here.
    const bool bFailed = Count() > 0;
    m_pDetails->setVisible(bFailed);
    return bFailed ? QStringLiteral("; ") + Summary() : QString();
}

int CListingFailures::Count() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_failures.size());
}

QString CListingFailures::Summary() const
{
    // Summary locks through Count, so it must not be called while m_mutex is held; ShowDetails
    // calls it only after its locked block ends.
    const int nCount = Count();
    if (nCount == 0)
        return {};
    return nCount == 1 ? QObject::tr("1 folder could not be read")
                       : QObject::tr("%1 folders could not be read").arg(nCount);
}

void CListingFailures::ShowDetails()
{
    // Not modal: the user may keep it open beside the dialog while going through them.
    auto* pDlg = new QDialog(m_pDialog);
    pDlg->setObjectName(QStringLiteral("unreadFoldersList"));
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->setWindowTitle(QObject::tr("Unread folders"));
    auto* pList = new QTreeWidget(pDlg);
    pList->setObjectName(QStringLiteral("folders"));
    pList->setAccessibleName(QObject::tr("Unread folders"));
    pList->setHeaderLabels({QObject::tr("Folder"), QObject::tr("Cause")});
    pList->setRootIsDecorated(false);
    pList->setUniformRowHeights(true);
    {
        // The worker's thread appends under this same lock, so the items are built from a
        // consistent list.
        const std::lock_guard lock(m_mutex);
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(m_failures.size()));
        for (const CFailure& failure : m_failures) {
            items.append(new QTreeWidgetItem({QString::fromUtf8(failure.m_strFolder),
                                              QString::fromStdString(SystemErrorCause(failure.m_nError))}));
        }
        pList->addTopLevelItems(items);
    }
    pList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The folder column takes the spare width, and the cause column is as wide as its longest
    // text.
    pList->header()->setStretchLastSection(false);
    pList->resizeColumnToContents(1);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, pDlg);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pDlg, &QDialog::close);
    auto* pLayout = new QVBoxLayout(pDlg);
    pLayout->addWidget(new QLabel(Summary() + QLatin1Char(':'), pDlg));
    pLayout->addWidget(pList);
    pLayout->addWidget(pButtons);
    pDlg->resize(640, 360);
    pDlg->show();
}
