#pragma once

#include "automation/command_line_builder.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The event kinds as their buttons stand (the button's id), with their start modes.
enum EventKind { kindFolders, kindFiles, kindNoEvent };
// modeAutoFolder, modeAutoFile or modeNoEvent.
int32_t EventKindMode(EventKind nKind);
// The kind of a start mode; any mode but the two events is no event.
EventKind EventKindOf(int32_t nMode);

// The Options and Source groups and the note line that the event properties and the
// shortcut builder share, with their logic: the kind's defaults, the checks with their
// causes, and the list-file chooser.
class CEventSourceControls : public QWidget
{
    Q_OBJECT
public:
    explicit CEventSourceControls(QWidget* pParent = nullptr);

    QLabel* GetNote() const { return m_pNote; }
    // The Wait box, where a check can send the focus.
    QCheckBox* GetWaitBox() const { return m_pWait; }
    // Arranges the groups for the kind (modeAutoFolder, modeAutoFile or modeNoEvent).
    void SetSourceControls(int32_t nKind, bool bKeepSource);
    // Shows the settings' source, drives and options (after SetSourceControls).
    void ShowSettings(const CEventSettings& s);
    // The fields and boxes as they stand, for the kind.
    CEventSettings ReadSettings(int32_t nKind) const;
    // The cause in the note line, the warning beep, the focus in the field.
    void ReportCause(const CCheckFault& fault);
    // The open dialog for a list file; fills the source field. False when cancelled.
    bool BrowseListFile();

protected:
    // A longer note grows the window rather than squeezing the controls above it.
    bool event(QEvent* pEvent) override;

signals:
    // A field or a box changed by the user.
    void Modified();

private:
    QCheckBox* m_pRecycle;
    QCheckBox* m_pNoCase;
    QCheckBox* m_pWait;
    QLabel* m_pType;
    QLineEdit* m_pSource;
    QLabel* m_pDriveLabel;
    QLineEdit* m_pDrives;
    QPushButton* m_pExisting;
    QPushButton* m_pChange;
    QLabel* m_pNote;
};
