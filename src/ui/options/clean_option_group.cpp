/*
 * Builds the check boxes, extension fields and hint labels as children of the caller's widget and
 * keeps the exclude and include groups mutually exclusive. Each user click on a box runs a slot
 * that first opens the box's field if it has one. It then disables and clears the other group,
 * empties and disables any field whose box is off, and finally emits clicked. Load and Store move
 * the six flags and two lists between the controls and a CFolderData record, and both end by
 * reapplying the same rules, so the controls always match them.
 */
#include "ui/options/clean_option_group.h"

#include "model/folder_data.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
// Every control gets an object name so it can be looked up by name under the parent.
QCheckBox* MakeBox(QWidget* pParent, const QString& text, const char* name)
{
    auto* p = new QCheckBox(text, pParent);
    p->setObjectName(QLatin1String(name));
    return p;
}

// Fields start disabled; only a checked custom or include-only box enables them, on click or in
// Load.
QLineEdit* MakeList(QWidget* pParent, const char* name)
{
    auto* p = new QLineEdit(pParent);
    p->setObjectName(QLatin1String(name));
    p->setEnabled(false);
    return p;
}

// Hints start hidden; UpdateLists shows them while a box with a list is checked.
QLabel* MakeHint(QWidget* pParent, const char* name)
{
    auto* p = new QLabel(CCleanOptionGroup::tr("Enter extensions of files (e.g. prg,obj,dat)"), pParent);
    p->setObjectName(QLatin1String(name));
    p->setAlignment(Qt::AlignCenter);
    p->hide();
    return p;
}

} // namespace

CCleanOptionGroup::CCleanOptionGroup(QWidget* pParent, bool bOwnIncludeHint) : QObject(pParent)
{
    m_pExcludeProgram = MakeBox(pParent, tr("Exclude program files (exe, com)"), "excludeProgram");
    m_pExcludeLibrary = MakeBox(pParent, tr("Exclude library files (dll, lib)"), "excludeLibrary");
    m_pExcludeNoExt = MakeBox(pParent, tr("Exclude files without extensions"), "excludeNoExt");
    m_pExcludeCustom = MakeBox(pParent, tr("Exclude custom files:"), "excludeCustom");
    m_pExcludeList = MakeList(pParent, "excludeList");
    m_pIncludeNoExt = MakeBox(pParent, tr("Include files without extensions"), "includeNoExt");
    m_pIncludeOnly = MakeBox(pParent, tr("Include only files:"), "includeOnly");
    m_pIncludeList = MakeList(pParent, "includeList");
    m_pHint = MakeHint(pParent, "hint");
    // With bOwnIncludeHint false both pointers hold one label, and UpdateLists tests this equality
    // to decide how the hints are shown.
    m_pIncludeHint = bOwnIncludeHint ? MakeHint(pParent, "includeHint") : m_pHint;
    // Each extension list is named by the box that turns it on.
    m_pExcludeList->setAccessibleName(m_pExcludeCustom->text());
    m_pIncludeList->setAccessibleName(m_pIncludeOnly->text());

    // The three boxes without a list share one slot; the two boxes with lists get slots that first
    // open their field.
    for (QCheckBox* p : {m_pExcludeProgram, m_pExcludeLibrary, m_pExcludeNoExt})
        connect(p, &QCheckBox::clicked, this, &CCleanOptionGroup::OnExcludeClicked);
    connect(m_pExcludeCustom, &QCheckBox::clicked, this, &CCleanOptionGroup::OnExcludeCustomClicked);
    connect(m_pIncludeNoExt, &QCheckBox::clicked, this, &CCleanOptionGroup::OnIncludeClicked);
    connect(m_pIncludeOnly, &QCheckBox::clicked, this, &CCleanOptionGroup::OnIncludeOnlyClicked);
}

bool CCleanOptionGroup::AnyExclude() const
{
    return m_pExcludeProgram->isChecked() || m_pExcludeLibrary->isChecked()
        || m_pExcludeNoExt->isChecked() || m_pExcludeCustom->isChecked();
}

bool CCleanOptionGroup::AnyInclude() const
{
    return m_pIncludeNoExt->isChecked() || m_pIncludeOnly->isChecked();
}

// Unchecking here emits no clicked signal, since QCheckBox::clicked comes only from user
// interaction; with no exclude box checked the include boxes are re-enabled and keep their state.
void CCleanOptionGroup::ApplyToInclude()
{
    const bool bFree = !AnyExclude();
    for (QCheckBox* p : {m_pIncludeNoExt, m_pIncludeOnly}) {
        p->setEnabled(bFree);
        if (!bFree)
            p->setChecked(false);
    }
}

void CCleanOptionGroup::ApplyToExclude()
{
    const bool bFree = !AnyInclude();
    for (QCheckBox* p : {m_pExcludeProgram, m_pExcludeLibrary, m_pExcludeNoExt, m_pExcludeCustom}) {
        p->setEnabled(bFree);
        if (!bFree)
            p->setChecked(false);
    }
}

void CCleanOptionGroup::UpdateLists()
{
    for (auto [pBox, pEdit] : {std::pair{m_pExcludeCustom, m_pExcludeList},
                               std::pair{m_pIncludeOnly, m_pIncludeList}}) {
        // A field is emptied only while it is still enabled, so unchecking "Include only files"
        // with "prg,obj" typed clears the text once and later passes leave it alone.
        if (!pBox->isChecked() && pEdit->isEnabled()) {
            pEdit->clear();
            pEdit->setEnabled(false);
        }
    }
    // A shared hint shows while either list box is checked; separate hints each follow their own
    // box.
    if (m_pIncludeHint == m_pHint) {
        m_pHint->setVisible(m_pExcludeCustom->isChecked() || m_pIncludeOnly->isChecked());
    } else {
        m_pHint->setVisible(m_pExcludeCustom->isChecked());
        m_pIncludeHint->setVisible(m_pIncludeOnly->isChecked());
    }
}

void CCleanOptionGroup::OnExcludeClicked()
{
    ApplyToInclude();
    UpdateLists();
    emit clicked();
}

void CCleanOptionGroup::OnIncludeClicked()
{
    ApplyToExclude();
    UpdateLists();
    emit clicked();
}

void CCleanOptionGroup::OnExcludeCustomClicked()
{
    // The field is enabled before the common path, so UpdateLists leaves it open; when the box is
    // unchecked, that path empties and disables it.
    if (m_pExcludeCustom->isChecked()) {
        m_pExcludeList->setEnabled(true);
        m_pExcludeList->setFocus();
    }
    OnExcludeClicked();
}

void CCleanOptionGroup::OnIncludeOnlyClicked()
{
    if (m_pIncludeOnly->isChecked()) {
        m_pIncludeList->setEnabled(true);
        m_pIncludeList->setFocus();
    }
    OnIncludeClicked();
}

void CCleanOptionGroup::Load(const CFolderData& rec)
{
    m_pExcludeProgram->setChecked(rec.m_bExcludeProgram != 0);
    m_pExcludeLibrary->setChecked(rec.m_bExcludeLibrary != 0);
    m_pExcludeNoExt->setChecked(rec.m_bExcludeNoExt != 0);
    m_pExcludeCustom->setChecked(rec.m_bExcludeCustom != 0);
    if (rec.m_bExcludeCustom) {
        m_pExcludeList->setEnabled(true);
        m_pExcludeList->setText(ToQ(rec.GetExcludeList()));
    }
    m_pIncludeNoExt->setChecked(rec.m_bIncludeNoExt != 0);
    m_pIncludeOnly->setChecked(rec.m_bIncludeOnly != 0);
    if (rec.m_bIncludeOnly) {
        m_pIncludeList->setEnabled(true);
        m_pIncludeList->setText(ToQ(rec.GetIncludeList()));
    }
    // Include options win: a record with options of both groups opens with its exclude
    // boxes unchecked.
    ApplyToExclude();
    // The order matters: ApplyToExclude runs first and clears the exclude boxes, so ApplyToInclude
    // finds none checked and leaves the include boxes enabled; the reverse order would clear the
    // include boxes instead.
    ApplyToInclude();
    UpdateLists();
}

void CCleanOptionGroup::Store(CFolderData& rec)
{
    rec.m_bExcludeProgram = m_pExcludeProgram->isChecked() ? 1 : 0;
    rec.m_bExcludeLibrary = m_pExcludeLibrary->isChecked() ? 1 : 0;
    rec.m_bExcludeNoExt = m_pExcludeNoExt->isChecked() ? 1 : 0;
    if (m_pExcludeCustom->isChecked()) {
        // The list is written before the empty check, so a field emptied by the user still
        // replaces the record's old list while the flag becomes 0.
        rec.SetExcludeList(FromQ(m_pExcludeList->text()));
        if (m_pExcludeList->text().isEmpty())
            m_pExcludeCustom->setChecked(false);
    }
    rec.m_bExcludeCustom = m_pExcludeCustom->isChecked() ? 1 : 0;
    rec.m_bIncludeNoExt = m_pIncludeNoExt->isChecked() ? 1 : 0;
    if (m_pIncludeOnly->isChecked()) {
        rec.SetIncludeList(FromQ(m_pIncludeList->text()));
        if (m_pIncludeList->text().isEmpty())
            m_pIncludeOnly->setChecked(false);
    }
    rec.m_bIncludeOnly = m_pIncludeOnly->isChecked() ? 1 : 0;
    // The change time is stamped on every Store, even when no option differs from the record.
    rec.m_dtChanged = CKVDateTime::Now();
    // A box unchecked here frees the other group again while the window stays open (Apply).
    ApplyToExclude();
    ApplyToInclude();
    // This also empties and disables a field whose box was just unchecked for having an empty
    // list.
    UpdateLists();
}
