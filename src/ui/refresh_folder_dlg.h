#pragma once

#include "ui/user_io.h"

#include <QDialog>

// "Refresh folder": asks whether a folder that cannot be found leaves the list.
class CRefreshFolderDlg : public QDialog
{
    Q_OBJECT
public:
    CRefreshFolderDlg(const QString& path, const QString& cause, QWidget* pParent = nullptr);

    // Escape and the close box answer Cancel.
    void reject() override;

    // Runs the dialog modally: ansYes, ansYesToAll, ansNo or ansCancel.
    static CUserIO::Answer Ask(QWidget* pParent, const QString& path, const QString& cause);

protected:
    void showEvent(QShowEvent* pEvent) override;
};
