#pragma once

class QDialog;
class QToolButton;

// The short mode's commands on File Clean, its only window, where the desktop owns the
// window menu: "Continue with KV full mode" (ends the dialog with nContinueResult), "Clean
// history", "Help contents" (also F1 in the dialog) and "About Kelvane ...".
QToolButton* ShortModeMenuButton(QDialog* pDialog, int nContinueResult);
