#pragma once

#include <QDialog>

// A small properties window of our own, for desktops whose file manager offers none:
// path, kind, size (a folder's files directly inside it), dates and permissions.
class CPropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPropertiesDlg(const QString& path, QWidget* pParent = nullptr);
};

// Shows the desktop's properties window for a folder or file; where none can be started,
// our own. Returns at once: the window stays open on its own.
void ShowShellProperties(QWidget* pOwner, const QString& path);
