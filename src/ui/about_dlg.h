#pragma once

#include <QDialog>

// "About Kelvane v.2.0": the program icon, the version line and OK.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    // "Help > About": runs the box. Asked again while it is open (from the tray of an
    // unattended run), the open box comes to the front instead of a second.
    static void Open(QWidget* pParent);
};
