#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CEventSourceControls;
class QButtonGroup;

// "Create shortcut": builds the command line of a start mode and an event and saves it
// as a launcher file or copies the whole command to the clipboard. Every outcome goes to
// the note line with a beep; only "Close" ends the dialog.
class CCreateShortcutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCreateShortcutDlg(QWidget* pParent = nullptr);

    // The arguments of the dialog's values; false (with the cause reported) when invalid.
    bool BuildCommandLine(std::vector<std::string>& args);

private:
    void SelectStartKind(int nKind);
    void SelectEventKind(int nKind);
    void OnCreate();
    // The launcher's path from the Save dialog, ".desktop" added when it has no extension;
    // empty when cancelled.
    QString AskShortcutFile();

    int m_nEventKind = -1; // 0 folders, 1 files, 2 no event
    int m_nStartKind = -1; // 0 full, 1 short, 2 auto
    QButtonGroup* m_pStartGroup;
    QButtonGroup* m_pEventGroup;
    QButtonGroup* m_pDestGroup;
    CEventSourceControls* m_pSource;
};
