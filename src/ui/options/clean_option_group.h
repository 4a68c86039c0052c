#pragma once

#include <QObject>

class CFolderData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The clean-option controls shared by the folder's property page and the "Set clean options"
// dialog, with their enabling rules. The caller lays the controls out; they are children of
// the given parent.
class CCleanOptionGroup : public QObject
{
    Q_OBJECT
public:
    // bOwnIncludeHint: the inclusion list has a hint of its own; otherwise one hint serves both.
    CCleanOptionGroup(QWidget* pParent, bool bOwnIncludeHint);

    // Fills the controls from a record, then lets the include options win over the exclude ones.
    void Load(const CFolderData& rec);
    // Writes the six options and the checked lists into the record; a checked box with an
    // empty list is unchecked first. Stamps the change time.
    void Store(CFolderData& rec);

    QCheckBox* m_pExcludeProgram;
    QCheckBox* m_pExcludeLibrary;
    QCheckBox* m_pExcludeNoExt;
    QCheckBox* m_pExcludeCustom;
    QLineEdit* m_pExcludeList;
    QCheckBox* m_pIncludeNoExt;
    QCheckBox* m_pIncludeOnly;
    QLineEdit* m_pIncludeList;
    QLabel* m_pHint;
    QLabel* m_pIncludeHint; // or the same label as m_pHint

signals:
    // A click on any option box.
    void clicked();

private:
    void OnExcludeClicked();
    void OnIncludeClicked();
    void OnExcludeCustomClicked();
    void OnIncludeOnlyClicked();
    bool AnyExclude() const;
    bool AnyInclude() const;
    // The groups exclude each other: a checked box of one group disables and unchecks the other.
    void ApplyToInclude();
    void ApplyToExclude();
    // Enables or empties and disables each list after its box, and shows the hints in use.
    void UpdateLists();
};
