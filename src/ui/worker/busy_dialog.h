#pragma once

#include <QDialog>

// A dialog that cannot be ended (Close, the close box, Escape or any other result) while
// its worker runs.
class CBusyDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    // True while a worker runs.
    virtual bool IsBusy() const = 0;
    void done(int nResult) override;

signals:
    // A worker has ended and the dialog is idle again.
    void WorkerEnded();
};
