/*
 * A check-box list of volumes for File Clean. Each row shows the volume's name and icon, keeps the
 * root's raw bytes under a user role and shows the root as a tooltip. CheckedRoots reads those
 * bytes back from checked rows. The context menu checks or unchecks all rows, and JoinedRoots
 * turns the roots into one string for the run history.
 */
#include "ui/search/drive_checklist.h"

#include "ui/search/drive_icon.h"

#include <QCoreApplication>
#include <QMenu>

namespace
{
constexpr int kDriveRootRole = Qt::UserRole;

} // namespace

CDriveChecklist::CDriveChecklist(const std::vector<CVolume>& volumes, QWidget* pParent) : QTreeWidget(pParent)
{
    setObjectName(QStringLiteral("drives"));
    setAccessibleName(QCoreApplication::translate("CFileCleanDlg", "Drive"));
    setHeaderLabels({QCoreApplication::translate("CFileCleanDlg", "Drive")});
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setColumnWidth(0, 270);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFixedHeight(110);
    for (const CVolume& volume : volumes) {
        auto* pItem = new QTreeWidgetItem(this, {QString::fromUtf8(volume.m_strName)});
        pItem->setIcon(0, DriveIcon(volume.m_nType));
        // Stored as bytes, not text, so a root that is not valid UTF-8 comes back unchanged in
        // CheckedRoots.
        pItem->setData(0, kDriveRootRole, QByteArray::fromStdString(volume.m_strRoot)); // its bytes
        pItem->setToolTip(0, QString::fromUtf8(volume.m_strRoot));
        pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
        pItem->setCheckState(0, Qt::Unchecked);
    }
    m_bHaveDrives = !volumes.empty();
    // With no volumes a placeholder row is shown and the whole list disabled; HasDrives lets
    // EnableForSearch keep it disabled after a run.
    if (!m_bHaveDrives) {
        new QTreeWidgetItem(this, {QCoreApplication::translate("CFileCleanDlg", "Can't get drive info.")});
        setEnabled(false);
    }
    setCurrentItem(topLevelItem(0));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* pItem) {
        pItem->setCheckState(0, pItem->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(this, &QWidget::customContextMenuRequested, this, &CDriveChecklist::OnMenu);
}

std::vector<std::string> CDriveChecklist::CheckedRoots() const
{
    std::vector<std::string> roots;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = topLevelItem(i);
        // The placeholder row has no root data, so it is never returned even if checked.
        if (pItem->checkState(0) == Qt::Checked && pItem->data(0, kDriveRootRole).isValid())
            roots.push_back(pItem->data(0, kDriveRootRole).toByteArray().toStdString());
    }
    return roots;
}

void CDriveChecklist::OnMenu(const QPoint& pos)
{
    const int nRows = topLevelItemCount();
    // Nothing to offer for an empty or disabled list, as during a search.
    if (nRows == 0 || !isEnabled())
        return;
    int nMarked = 0;
    for (int i = 0; i < nRows; ++i)
        nMarked += topLevelItem(i)->checkState(0) == Qt::Checked;
    const auto markAll = [this, nRows](Qt::CheckState state) {
        for (int i = 0; i < nRows; ++i)
            topLevelItem(i)->setCheckState(0, state);
    };
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("CFileCleanDlg", "Select all drives"), this,
                   [markAll] { markAll(Qt::Checked); })
        ->setEnabled(nMarked < nRows);
    menu.addAction(QCoreApplication::translate("CFileCleanDlg", "Unselect all drives"), this,
                   [markAll] { markAll(Qt::Unchecked); })
        ->setEnabled(nMarked > 0);
    menu.exec(viewport()->mapToGlobal(pos));
}

std::string JoinedRoots(const std::vector<std::string>& roots)
{
    std::string strJoined;
    for (const std::string& strRoot : roots)
        strJoined += (strJoined.empty() ? "" : ":") + strRoot;
    return strJoined;
}
