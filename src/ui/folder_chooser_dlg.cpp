/*
 * Builds a folder tree rooted at "/" whose items keep each folder's path bytes under kPathRole, so
 * the path handed back is the bytes as listed, never a round trip through QString. An item's
 * subfolders are read on its first expand and marked under kFilledRole, so each folder is read
 * once. Reveal walks a start path name by name, filling and expanding each level, and makes the
 * last one current. The read-only path line and the OK button follow the current item, and Choose
 * runs the dialog modally.
 */
#include "ui/folder_chooser_dlg.h"

#include "platform/folder_listing.h"
#include "ui/qt_text.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kPathRole = Qt::UserRole;        // the folder's bytes
constexpr int kFilledRole = Qt::UserRole + 1;  // its subfolders are listed
} // namespace

CFolderChooserDlg::CFolderChooserDlg(const QString& title, const std::string& strStart, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(title);
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("folders"));
    m_pTree->setAccessibleName(tr("Folders"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setUniformRowHeights(true);
    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName(QStringLiteral("path"));
    m_pPath->setAccessibleName(tr("Chosen folder"));
    m_pPath->setReadOnly(true);
    // It shows the folder chosen in the tree and takes no typing: it looks like a text of the
    // window, not like a field (its text can still be selected and copied).
    m_pPath->setFrame(false);
    QPalette look = m_pPath->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    m_pPath->setPalette(look);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTree);
    pLayout->addWidget(m_pPath);
    pLayout->addWidget(pButtons);
    resize(420, 480);

    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTree, &QTreeWidget::itemExpanded, this, &CFolderChooserDlg::Fill);
    // When there is no current item, the path line is emptied and OK is disabled.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this, pButtons](QTreeWidgetItem* pItem) {
        m_pPath->setText(pItem ? QString::fromUtf8(pItem->data(0, kPathRole).toByteArray()) : QString());
        pButtons->button(QDialogButtonBox::Ok)->setEnabled(pItem != nullptr);
    });

    // The start path is tried first, then the home folder in the file system's encoding. When
    // neither is found, no item is current.
    AddFolder(nullptr, "/", QStringLiteral("/"));
    if (strStart.empty() || !Reveal(strStart))
        Reveal(QFile::encodeName(QDir::homePath()).toStdString());
}

QTreeWidgetItem* CFolderChooserDlg::AddFolder(QTreeWidgetItem* pParent, const std::string& strPath,
                                              const QString& name)
{
    auto* pItem = pParent ? new QTreeWidgetItem(pParent, {name}) : new QTreeWidgetItem(m_pTree, {name});
    pItem->setData(0, kPathRole, QByteArray::fromStdString(strPath));
    pItem->setIcon(0, QIcon(QStringLiteral(":/icons/folder.svg")));
    // Every new item shows an expand arrow before it is listed, and Fill removes the arrow when
    // the folder has no subfolders.
    pItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return pItem;
}

void CFolderChooserDlg::Fill(QTreeWidgetItem* pItem)
{
    // kFilledRole is set before the read, so a folder that fails to read is not read again on a
    // later expand.
    if (pItem->data(0, kFilledRole).toBool())
        return;
    pItem->setData(0, kFilledRole, true);
    const std::string strPath = pItem->data(0, kPathRole).toByteArray().toStdString();
    CFolderListing listing;
    int nError = 0;
    listing.ReadPath(strPath, nError); // an unreadable folder shows no subfolders
    for (size_t i = 0; i < listing.Count(); ++i) {
        if (!listing.IsFolder(i))
            continue;
        std::string strChild = strPath;
        AppendName(strChild, listing.NameView(i));
        AddFolder(pItem, strChild, ToQ(listing.NameView(i)));
    }
    if (pItem->childCount() == 0)
        pItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

bool CFolderChooserDlg::Reveal(const std::string& strPath)
{
    QTreeWidgetItem* pItem = m_pTree->topLevelItem(0);
    size_t nPos = 0;
    // Each pass takes the next name between slashes, so doubled and trailing slashes are skipped,
    // and a path of slashes alone selects the root. Example: "/home//ann/" gives home, then ann.
    // Each level is filled, and among its children the one is sought whose bytes equal what
    // AppendName builds from the item's own bytes.
    while (nPos < strPath.size()) {
        const size_t nStart = strPath.find_first_not_of('/', nPos);
        if (nStart == std::string::npos)
            break;
        const size_t nEnd = std::min(strPath.find('/', nStart), strPath.size());
        const std::string_view name(strPath.data() + nStart, nEnd - nStart);
        nPos = nEnd;
        // Fill comes before setExpanded so that the children exist to search. The itemExpanded
        // signal that follows finds the item already filled.
        Fill(pItem);
        std::string strChild = pItem->data(0, kPathRole).toByteArray().toStdString();
        AppendName(strChild, name);
        QTreeWidgetItem* pNext = nullptr;
        for (int i = 0; i < pItem->childCount() && !pNext; ++i) {
            if (pItem->child(i)->data(0, kPathRole).toByteArray().toStdString() == strChild)
                pNext = pItem->child(i);
        }
        // A name missing from the listing, such as a file or anything under an unreadable folder,
        // returns false. The levels passed stay expanded and the current item is unchanged.
        if (!pNext)
            return false;
        pItem->setExpanded(true);
        pItem = pNext;
    }
    m_pTree->setCurrentItem(pItem);
    m_pTree->scrollToItem(pItem);
    return true;
}

std::string CFolderChooserDlg::ChosenFolder() const
{
    const QTreeWidgetItem* pItem = m_pTree->currentItem();
    return pItem ? pItem->data(0, kPathRole).toByteArray().toStdString() : std::string();
}

std::string CFolderChooserDlg::Choose(QWidget* pParent, const QString& title, const std::string& strStart)
{
    CFolderChooserDlg dlg(title, strStart, pParent);
    // Rejecting, or accepting with no current item, gives an empty string.
    return dlg.exec() == QDialog::Accepted ? dlg.ChosenFolder() : std::string();
}
