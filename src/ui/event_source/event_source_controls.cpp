/*
 * Provides the option and source fields shared by the event dialogs, and maps between an EventKind
 * and its stored mode. SetSourceControls sets the fields up for a mode: which fields are enabled
 * or visible, the label texts, and the default checks. ShowSettings then fills in stored values,
 * and ReadSettings collects them back. ReportCause writes a check failure into the note and
 * focuses the field at fault. Each user edit clears the note and emits Modified.
 */
#include "ui/event_source/event_source_controls.h"

#include "platform/program_folder.h"
#include "platform/volumes.h"
#include "ui/user_io.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// The table is indexed by the kind, so nKind must be kindFolders, kindFiles or kindNoEvent, in
// that order, from 0 to 2.
int32_t EventKindMode(EventKind nKind)
{
    constexpr int32_t modes[] = {modeAutoFolder, modeAutoFile, modeNoEvent};
    return modes[nKind];
}

EventKind EventKindOf(int32_t nMode)
{
    // Any mode other than the two auto modes counts as no event.
    return nMode == modeAutoFolder ? kindFolders : nMode == modeAutoFile ? kindFiles : kindNoEvent;
}

CEventSourceControls::CEventSourceControls(QWidget* pParent) : QWidget(pParent)
{
    // The helper names a widget and returns it with its own type, so each line can both create and
    // store a widget.
    const auto make = [](auto* pWidget, const char* pszName) {
        pWidget->setObjectName(QLatin1String(pszName));
        return pWidget;
    };
    auto* pOptions = make(new QGroupBox(tr("Options"), this), "options");
    m_pRecycle = make(new QCheckBox(tr("Use Recycle Bin"), pOptions), "recycle");
    m_pNoCase = make(new QCheckBox(tr("No match case"), pOptions), "noCase");
    m_pWait = make(new QCheckBox(tr("Wait"), pOptions), "wait");
    auto* pOptionLayout = new QVBoxLayout(pOptions);
    for (QCheckBox* p : {m_pRecycle, m_pNoCase, m_pWait}) {
        pOptionLayout->addWidget(p);
        // clicked fires only on user action, so the setChecked calls in SetSourceControls and
        // ShowSettings do not report a change.
        connect(p, &QCheckBox::clicked, this, &CEventSourceControls::Modified);
    }

    auto* pSourceBox = make(new QGroupBox(tr("Source"), this), "sourceGroup");
    m_pType = make(new QLabel(tr("Type:"), pSourceBox), "type");
    m_pSource = make(new QLineEdit(pSourceBox), "source");
    m_pChange = make(new QPushButton(tr("Change"), pSourceBox), "change");
    m_pDriveLabel = make(new QLabel(tr("Drive:"), pSourceBox), "driveLabel");
    m_pDrives = make(new QLineEdit(pSourceBox), "drives");
    // The labels' texts follow the event kind; each stays its field's name.
    m_pType->setBuddy(m_pSource);
    m_pDriveLabel->setBuddy(m_pDrives);
    m_pExisting = make(new QPushButton(tr("Existing drive"), pSourceBox), "existing");
    auto* pGrid = new QGridLayout(pSourceBox);
    pGrid->addWidget(m_pType, 0, 0);
    pGrid->addWidget(m_pSource, 0, 1);
    pGrid->addWidget(m_pChange, 0, 2);
    pGrid->addWidget(m_pDriveLabel, 1, 0);
    pGrid->addWidget(m_pDrives, 1, 1);
    pGrid->addWidget(m_pExisting, 1, 2);

    m_pNote = make(new QLabel(this), "note");
    m_pNote->setTextFormat(Qt::PlainText);
    m_pNote->setWordWrap(true);
    m_pNote->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    // textEdited fires only on typing, not on setText. The note is cleared because it described
    // the text as it was before.
    for (QLineEdit* p : {m_pSource, m_pDrives})
        connect(p, &QLineEdit::textEdited, this, [this] {
            m_pNote->clear();
            emit Modified();
        });
    connect(m_pChange, &QPushButton::clicked, this, [this] {
        // A cancelled file dialog changes nothing and reports nothing.
        if (BrowseListFile())
            emit Modified();
    });
    connect(m_pExisting, &QPushButton::clicked, this, [this] {
        m_pDrives->setText(QString::fromStdString(GetExistingDrives()));
        m_pNote->clear();
        emit Modified();
    });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pOptions);
    pLayout->addWidget(pSourceBox);
    pLayout->addWidget(m_pNote);
}

bool CEventSourceControls::event(QEvent* pEvent)
{
    // A new note text asks for a new layout: the note's least height follows its text.
    if (pEvent->type() == QEvent::LayoutRequest)
        m_pNote->setMinimumHeight(
            std::max(m_pNote->fontMetrics().lineSpacing() * 3, m_pNote->heightForWidth(m_pNote->width())));
    return QWidget::event(pEvent);
}

void CEventSourceControls::SetSourceControls(int32_t nKind, bool bKeepSource)
{
    m_pNote->clear();
    // Change is enabled only for the folder mode, and "No match case" only for the file mode.
    m_pChange->setEnabled(nKind == modeAutoFolder);
    m_pNoCase->setEnabled(nKind == modeAutoFile);
    const bool bEvent = nKind == modeAutoFolder || nKind == modeAutoFile;
    // The checks are reset to the mode's defaults: both on when there is an event, and "No match
    // case" only for the file mode.
    m_pRecycle->setChecked(bEvent);
    m_pWait->setChecked(bEvent);
    m_pNoCase->setChecked(nKind == modeAutoFile);
    m_pType->setText(nKind == modeAutoFile ? tr("Mask:") : tr("File:"));
    // Drives exist only for the file mode, so other modes drop them.
    if (nKind != modeAutoFile)
        m_pDrives->clear();
    for (QWidget* p : {static_cast<QWidget*>(m_pDriveLabel), static_cast<QWidget*>(m_pDrives),
                       static_cast<QWidget*>(m_pExisting)})
        p->setVisible(nKind == modeAutoFile);
    for (QWidget* p : {static_cast<QWidget*>(m_pSource), static_cast<QWidget*>(m_pRecycle),
                       static_cast<QWidget*>(m_pWait)})
        p->setEnabled(bEvent);
    // The source text survives only when there is an event and bKeepSource asks for it.
    if (!bEvent || !bKeepSource)
        m_pSource->clear();
}

// Only texts and checks are set here; which fields are enabled or shown still follows the last
// SetSourceControls.
void CEventSourceControls::ShowSettings(const CEventSettings& s)
{
    m_pSource->setText(QString::fromStdString(s.m_strSource));
    m_pDrives->setText(QString::fromStdString(s.m_strDrives));
    // Without an event the two stand disabled and unchecked, whatever was kept.
    const bool bEvent = s.m_nMode == modeAutoFolder || s.m_nMode == modeAutoFile;
    m_pRecycle->setChecked(bEvent && s.m_bUseRecycleBin);
    m_pWait->setChecked(bEvent && s.m_bWait);
    m_pNoCase->setChecked(s.m_nMode == modeAutoFile && s.m_bNoMatchCase);
}

CEventSettings CEventSourceControls::ReadSettings(int32_t nKind) const
{
    CEventSettings s;
    s.m_nMode = nKind;
    s.m_strSource = m_pSource->text().toStdString();
    // Drives are stored only for the file mode; any other mode gets an empty string.
    s.m_strDrives = nKind == modeAutoFile ? m_pDrives->text().toStdString() : std::string();
    // The check boxes are read as they stand, even when disabled.
    s.m_bUseRecycleBin = m_pRecycle->isChecked();
    s.m_bNoMatchCase = m_pNoCase->isChecked();
    s.m_bWait = m_pWait->isChecked();
    return s;
}

void CEventSourceControls::ReportCause(const CCheckFault& fault)
{
    // The cause is a translation key in the "CheckTexts" context. Every "%1" in the translated
    // text is replaced with the fault's argument.
    m_pNote->setText(QCoreApplication::translate("CheckTexts", fault.m_strCause.c_str())
                         .replace(QLatin1String("%1"), QString::fromStdString(fault.m_strArg)));
    CUserIO::Get().Beep(CUserIO::iconWarning);
    // A drives fault focuses the drives field, and any other fault the source field. A disabled
    // field is not focused.
    QLineEdit* pField = fault.m_nField == CCheckFault::fieldDrives ? m_pDrives : m_pSource;
    if (pField->isEnabled())
        pField->setFocus();
}

bool CEventSourceControls::BrowseListFile()
{
    // The browser opens in the data folder and lists .kvl files.
    const QString path = CUserIO::Get().OpenFileName(tr("Kelvane: Open file"), QString::fromStdString(GetDataFolder()),
                                                     {tr("KV Files (*.kvl)")});
    // An empty path means the user cancelled, and the note and source are left as they were.
    if (path.isEmpty())
        return false;
    m_pNote->clear();
    m_pSource->setText(path);
    return true;
}
