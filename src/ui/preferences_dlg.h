#pragma once

#include <QDialog>

class QSpinBox;

// "Preferences": the program-wide settings, kept in the program's settings file. Today the
// one setting is the age guard, "Keep files changed in the last N hours" (0: off).
class CPreferencesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDlg(QWidget* pParent = nullptr);

    // Runs the dialog modally; OK stores what was set.
    static void Open(QWidget* pParent);
    // The line a clean's question and the preview show while the guard is on; empty when off.
    static QString GuardLine();

    void accept() override;

private:
    QSpinBox* m_pKeepHours;
};
