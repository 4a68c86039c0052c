#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

// What the enabling rules read; computed once per change of the selection, the list or
// the document's state.
struct CCommandState
{
    int m_nSelected = 0;
    int m_nRows = 0;
    bool m_bFindOpen = false;
    bool m_bModified = false;
    // The worker of an analyze or clean run has not ended yet (its window may be closed).
    bool m_bRunning = false;
};

using CEnabledRule = bool (*)(const CCommandState&);

// One command of the main window: the menu bar, the toolbar and the context menu take
// their actions from it. A command without a handler is not built yet and stays disabled.
struct CCommand
{
    int m_nId = 0;
    QString m_strText;   // menu-bar text
    QString m_strPrompt; // the status-bar prompt, a line break, the tooltip
    QList<QKeySequence> m_shortcuts;
    const char* m_pszThemeIcon = nullptr; // the desktop theme's icon, before our own
    QString m_strOwnIcon;                 // ":/icons/<name>.svg", or none
    CEnabledRule m_pfnEnabled = nullptr;  // menu bar and toolbar; none: always
    std::function<void()> m_fnHandler;
    bool m_bCheckable = false;
    // The context menu keeps its own texts, under the same rules; an empty text keeps the
    // command out.
    QString m_strContextText;
};
