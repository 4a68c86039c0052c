#pragma once

#include "ui/search/file_clean_dlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// Shows the dialog expanded, its one drive marked and the mask typed: ready for "Find".
inline void PrepareFind(CFileCleanDlg& dlg, const QString& mask)
{
    dlg.show();
    dlg.findChild<QPushButton*>("advanced")->click();
    dlg.findChild<QTreeWidget*>("drives")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dlg.findChild<QLineEdit*>("mask")->setText(mask);
}
