#pragma once

#include "platform/volumes.h"

#include <QTreeWidget>
#include <string>
#include <vector>

// File Clean's list of drives to search, each with a check box: the volumes given, or "Can't
// get drive info." and nothing to check when there are none. A double click checks or
// unchecks a drive; its context menu checks or unchecks them all.
class CDriveChecklist : public QTreeWidget
{
    Q_OBJECT
public:
    CDriveChecklist(const std::vector<CVolume>& volumes, QWidget* pParent);

    bool HasDrives() const { return m_bHaveDrives; }
    // The roots of the checked drives, in the list's order.
    std::vector<std::string> CheckedRoots() const;

private:
    void OnMenu(const QPoint& pos);

    bool m_bHaveDrives = false;
};

// The roots as the clean history names them, joined as in a Drive string.
std::string JoinedRoots(const std::vector<std::string>& roots);
