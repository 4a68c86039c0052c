#pragma once

#include "engine/age_guard.h"

#include <QDialog>

class QSpinBox;

// "Preferences": the program-wide settings, kept in the program's settings file. Today the
// one setting is the age guard, "Keep files changed in the last N hours" (0: off). A
// setting that holds no valid number shows as not set, and stays as it is until OK is
// pressed with a number chosen.
class CPreferencesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDlg(QWidget* pParent = nullptr);

    // Runs the dialog modally; OK stores what was set.
    static void Open(QWidget* pParent);
    // The line a clean's question and the preview show while the guard is on or not set;
    // empty when off.
    static QString GuardLine();
    // The guard of a run that starts now. While the setting holds no valid number the guard
    // is not set (off), which the user is told once.
    static CAgeGuard Guard();
    // Tells the user once, in a box, when the setting holds no valid number.
    static void SayIfGuardNotSet();

    void accept() override;

private:
    QSpinBox* m_pKeepHours;
};
