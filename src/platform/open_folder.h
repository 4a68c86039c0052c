#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <vector>

// Opens a folder named by a full path for reading, resolving it one component at a time
// with O_NOFOLLOW, so a link that somebody else planted in the path cannot lead a clean
// or a search into another folder. A link on the way is followed only when it belongs to
// root or to the user running the program (a user's own ~/Downloads link keeps working);
// any other link refuses the path with EPERM, unless nothing is found at the path at all
// (ENOENT or ENOTDIR). A path holding a NUL byte never reaches the file system (ENOENT).
// Returns the descriptor, or -1 with nError.
int OpenFolder(const std::string& strPath, int& nError);

// Resolves the path of a file as OpenFolder resolves a folder's, its last component
// included: a link there is followed only under the same rule, so a file written there is
// never one another user's link points at. Returns the folder that holds the file, opened
// for reading, and the file's name in it (nothing may be there yet); -1 with nError
// (EISDIR when the path names a folder).
int OpenFileFolder(const std::string& strPath, std::string& strName, int& nError);

// The path the kernel gives for an open descriptor (through /proc), as a folder's path
// for messages and for naming the file a recovery copy belongs to.
std::string DescriptorPath(int fd);

// The folder part of a file's full path ("/" for a file right under the root) into
// strFolder; returns the file's name inside strPath, or nullptr for a path without a
// slash or ending in one.
const char* SplitFilePath(const std::string& strPath, std::string& strFolder);

// Opens the folder that holds the file named by a full path, as OpenFolder does, and
// points pszName at the file's name inside strPath. Unlike OpenFileFolder, the last
// component is left as it stands: a link there is the entry itself, never followed (a
// deletion takes the link, a history file is never written through one). -1 with nError
// (EINVAL for a path without a slash or ending in one).
int OpenParentFolder(const std::string& strPath, const char*& pszName, int& nError);

// Opens the folders of a run one after another as OpenFolder does, keeping open the
// folders of the previous path, so the next path resolves only the components that
// differ (a list's folders mostly share their ancestors). A kept folder is the folder
// itself, as resolved then under the link-owner rule: a link put in its place since
// leads nowhere, just as during a tree walk.
class CFolderOpener
{
public:
    int Open(const std::string& strPath, int& nError);

private:
    friend class CFolderChain;
    // The folders from "/" down, as O_PATH descriptors; m_names[k] is the name that led
    // from m_fds[k] to m_fds[k + 1], for as far as the previous path's own components go
    // (no link followed, no "..").
    std::vector<CUniqueFd> m_fds;
    std::vector<std::string> m_names;
};
