#pragma once

#include <QHeaderView>
#include <algorithm>

// Widens each column that is narrower than its header's text, so no language cuts a
// header; the widths the window sets stay where they are wide enough.
inline void FitHeaderTexts(QHeaderView* pHeader)
{
    for (int i = 0; i < pHeader->count(); ++i)
        pHeader->resizeSection(i, std::max(pHeader->sectionSize(i), pHeader->sectionSizeHint(i)));
}
