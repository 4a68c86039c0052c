#pragma once

#include <QPoint>
#include <QString>
#include <string>

class QWidget;

// The popup of a file in a file list (File Clean's found list, the preview): "Open " + name,
// "Browse folder of " + name, "Properties of " + name and "Cancel", at a global position.
// The desktop gets the path's bytes; only the menu shows them as text.
void ExecFilePopup(QWidget* pParent, const std::string& strPath, const QString& name, const QPoint& globalPos);
