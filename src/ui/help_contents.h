#pragma once

#include <string>

// "Help > Contents": the help pages in the default browser; the "Help Error" box when
// that fails.
void OnHelpContents();
// The folder of the help pages for a program in this folder (ending in "/"): installed
// beside the program's share folder, or the source tree's pages for a build tree. The
// bytes as the file system has them; empty when none is found.
std::string HelpFolder(const std::string& strProgramFolder);
