/*
 * Ignores every ending of the dialog while IsBusy reports a worker.
 */
#include "ui/worker/busy_dialog.h"

void CBusyDialog::done(int nResult)
{
    if (!IsBusy())
        QDialog::done(nResult);
}
