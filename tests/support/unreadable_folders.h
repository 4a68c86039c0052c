#pragma once

#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

// Folders that a search cannot list while the object lives: their mode is 0 and, when the
// tests run as root (whose permission checks always pass), the whole test process runs as
// the user nobody meanwhile. strRoot, the tree holding them, is opened to every user.
class CUnreadableFolders
{
public:
    CUnreadableFolders(const std::string& strRoot, std::vector<std::string> folders)
        : m_strRoot(strRoot), m_folders(std::move(folders))
    {
        ::chmod(m_strRoot.c_str(), 0755);
        for (const std::string& s : m_folders)
            ::chmod(s.c_str(), 0);
        m_bDropped = ::geteuid() == 0 && ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~CUnreadableFolders()
    {
        if (m_bDropped && ::seteuid(0) == 0)
            (void)::setegid(0);
        for (const std::string& s : m_folders)
            ::chmod(s.c_str(), 0755);
        ::chmod(m_strRoot.c_str(), 0700);
    }
    CUnreadableFolders(const CUnreadableFolders&) = delete;
    CUnreadableFolders& operator=(const CUnreadableFolders&) = delete;

    // False when root's rights could not be left: the folders are readable then.
    bool Unreadable() const { return ::geteuid() != 0; }

private:
    const std::string m_strRoot;
    const std::vector<std::string> m_folders;
    bool m_bDropped = false;
};
