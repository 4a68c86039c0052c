#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "Select folder:": the folder tree from "/", listed by the bytes of the names, so a
// folder whose name is not UTF-8 is listed (shown with replacement characters) and chosen
// as it is. Links are not followed: a link is not a folder here, as in every walk of the
// program. Each folder is listed when it is first opened.
class CFolderChooserDlg : public QDialog
{
    Q_OBJECT
public:
    // Opens at strStart (the home folder when empty or gone).
    CFolderChooserDlg(const QString& title, const std::string& strStart, QWidget* pParent = nullptr);

    // The chosen folder's bytes; empty when none is selected.
    std::string ChosenFolder() const;

    // The folder the user chose, or empty when cancelled.
    static std::string Choose(QWidget* pParent, const QString& title, const std::string& strStart);

private:
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* pParent, const std::string& strPath, const QString& name);
    // Lists the subfolders of the item's folder, once.
    void Fill(QTreeWidgetItem* pItem);
    // Opens the tree down to the folder and selects it; false when it is not there.
    bool Reveal(const std::string& strPath);

    QTreeWidget* m_pTree;
    QLineEdit* m_pPath;
};
