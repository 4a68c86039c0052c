#pragma once

#include <QString>

// "Help > Contents": the help pages in the default browser; the "Help Error" box when
// that fails.
void OnHelpContents();
// The folder of the help pages: installed beside the program's share folder, or the
// source tree's pages for a build tree. Empty when none is found.
QString HelpFolder();
