/*
 * Shows one folder record as a property page: read-only path, dates and last result above the
 * shared clean-option group, with a comment field below. The constructor fills every control from
 * the record and only then connects the option clicks and comment edits to changed. Apply writes
 * the comment and the options back into the same record and sets the caller's change flag to 1.
 */
#include "ui/options/f_page_one.h"

#include "model/folder_data.h"
#include "ui/options/clean_option_group.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{
// The comment field, where Tab moves on and Ctrl+Tab types a tab.
class CCommentEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        // Only Ctrl alone counts; plain Tab reaches the base class, which moves focus because
        // tabChangesFocus is set.
        if (pEvent->key() == Qt::Key_Tab && pEvent->modifiers() == Qt::ControlModifier)
            insertPlainText(QStringLiteral("\t"));
        else
            QPlainTextEdit::keyPressEvent(pEvent);
    }
};
} // namespace

// The record and the flag are kept by reference and pointer, so both must outlive the page; Apply
// writes through pChanged without a null check.
CFPageOne::CFPageOne(CFolderData& rec, int32_t* pChanged, QWidget* pParent)
    : QWidget(pParent), m_rec(rec), m_pChanged(pChanged)
{
    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName(QStringLiteral("path"));
    m_pPath->setReadOnly(true);
    m_pAdded = new QLabel(this);
    m_pAdded->setObjectName(QStringLiteral("added"));
    m_pLastClean = new QLabel(this);
    m_pLastClean->setObjectName(QStringLiteral("lastClean"));
    m_pLastResult = new QLabel(this);
    m_pLastResult->setObjectName(QStringLiteral("lastResult"));

    // The exclude options in one column, the include options in the other: Tab goes down
    // the first, then the second.
    auto* pGroup = new QGroupBox(tr("Clean options"), this);
    // Passing false makes one hint serve both lists; it is laid out below both columns.
    m_pOptions = new CCleanOptionGroup(pGroup, false);
    // The closing stretch keeps the shorter column's controls at the top beside the taller one.
    const auto column = [](std::initializer_list<QWidget*> controls) {
        auto* pColumn = new QVBoxLayout;
        for (QWidget* p : controls)
            pColumn->addWidget(p);
        pColumn->addStretch();
        return pColumn;
    };
    auto* pColumns = new QHBoxLayout;
    pColumns->addLayout(column({m_pOptions->m_pExcludeProgram, m_pOptions->m_pExcludeLibrary,
                                m_pOptions->m_pExcludeNoExt, m_pOptions->m_pExcludeCustom, m_pOptions->m_pExcludeList}));
    pColumns->addLayout(column({m_pOptions->m_pIncludeNoExt, m_pOptions->m_pIncludeOnly, m_pOptions->m_pIncludeList}));
    auto* pOpt = new QVBoxLayout(pGroup);
    pOpt->addLayout(pColumns);
    pOpt->addWidget(m_pOptions->m_pHint);

    // Made after the options, so Tab reaches it in the order the page shows. Tab leaves it;
    // Ctrl+Tab types a tab.
    m_pComment = new CCommentEdit(this);
    m_pComment->setObjectName(QStringLiteral("comment"));
    m_pComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pComment->setTabChangesFocus(true);

    auto* pTop = new QGridLayout;
    auto* pPathLabel = new QLabel(tr("&Folder:"), this);
    pPathLabel->setBuddy(m_pPath);
    pTop->addWidget(pPathLabel, 0, 0);
    pTop->addWidget(m_pPath, 0, 1);
    pTop->addWidget(new QLabel(tr("Added to list:"), this), 1, 0);
    pTop->addWidget(m_pAdded, 1, 1);
    pTop->addWidget(new QLabel(tr("Last clean:"), this), 2, 0);
    pTop->addWidget(m_pLastClean, 2, 1);
    pTop->addWidget(new QLabel(tr("Last result:"), this), 3, 0);
    pTop->addWidget(m_pLastResult, 3, 1);
    pTop->setColumnStretch(1, 1);

    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pTop);
    pMain->addWidget(pGroup);
    auto* pCommentLabel = new QLabel(tr("Co&mment:"), this);
    pCommentLabel->setBuddy(m_pComment);
    pMain->addWidget(pCommentLabel);
    pMain->addWidget(m_pComment);

    m_pPath->setText(ToQ(rec.GetPath()));
    // An empty last result is shown as "Unknown".
    m_pLastResult->setText(rec.GetLastResult().empty() ? tr("Unknown") : ToQ(rec.GetLastResult()));
    m_pLastClean->setText(rec.m_dtLastClean.Format());
    m_pAdded->setText(rec.m_dtAdded.Format());
    m_pComment->setPlainText(ToQ(rec.GetComment()));
    m_pOptions->Load(rec);

    // The connections come after the controls are filled, so setPlainText and Load do not report
    // the page as changed while it opens.
    connect(m_pOptions, &CCleanOptionGroup::clicked, this, &CFPageOne::changed);
    connect(m_pComment, &QPlainTextEdit::textChanged, this, &CFPageOne::changed);
}

void CFPageOne::Apply()
{
    // Surrounding whitespace is dropped, and a blank comment such as "  \n" is stored as the
    // translated "No comment" text.
    QString comment = m_pComment->toPlainText().trimmed();
    if (comment.isEmpty())
        comment = tr("No comment");
    m_rec.SetComment(comment.toUtf8().toStdString());
    // Store may uncheck a box whose field is empty, so the page then shows what was saved.
    m_pOptions->Store(m_rec);
    *m_pChanged = 1;
}
