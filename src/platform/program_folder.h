#pragma once

#include <string>

// The folder of the running program file, ending in "/".
const std::string& GetProgramFolder();
// True for an installed layout: ../share/kelvane/ beside the Program folder. Such a
// program never writes into its bin folder, even as root, and its package brings the
// launcher and the file type.
bool IsInstalledProgram();
// Where kv.log and bare list names live: the Program folder when the user may write to
// it and it is no installed layout (../share/kelvane/ beside it), otherwise
// $XDG_DATA_HOME/kelvane/ (made here when missing). Ends in "/".
std::string GetDataFolder();
// True when the path followed by "/" is the Program folder or the data folder, compared
// without regard to case.
bool IsProgramFolder(const std::string& strPath);
