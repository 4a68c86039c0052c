#pragma once

#include <QDialog>

// "About Kelvane v.2.0": the program icon, the version line and OK.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);
};
