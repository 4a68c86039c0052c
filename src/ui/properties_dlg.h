#pragma once

#include <QDialog>
#include <string>

// A small properties window of our own, for desktops whose file manager offers none:
// path, kind, size (a folder's files directly inside it), dates and permissions.
class CPropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    // The path is the name's bytes as the file system has them.
    explicit CPropertiesDlg(const std::string& path, QWidget* pParent = nullptr);
};

// Shows the desktop's properties window for a folder or file; where none can be started,
// our own. Returns at once: the window stays open on its own.
void ShowShellProperties(QWidget* pOwner, const std::string& path);
