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
// The data folder's path, without making it.
const std::string& DataFolderPath();
// True when the folder at the path is the Program folder or the data folder, compared by
// identity (device and inode), so every spelling of them is caught.
bool IsProgramFolder(const std::string& strPath);
// The same for a folder that is open already.
bool IsProgramFolderAt(int nFolderFd);
// The user's home folder: HOME, or where it is unset or empty (env -i, some cron setups)
// the password database's entry for the running user, never "/" by default.
std::string HomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path (a relative one counts as unset, as systemd
// reads it), else ~/.config.
std::string ConfigHomeFolder();
