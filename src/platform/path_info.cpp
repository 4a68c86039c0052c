/*
 * Gathers what a properties view shows of a path. lstat gives its times, permission bits and
 * owner, and the names come from the user and group databases. Then a link's target is read, a
 * folder's regular files are counted, or a file's size is taken.
 */
#include "platform/path_info.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string UserName(uid_t uid)
{
    // getpwuid_r writes into a caller buffer. When there is no entry or the lookup fails, the
    // number is shown instead of a name.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* pResult = nullptr;
    if (getpwuid_r(uid, &pw, buf.data(), buf.size(), &pResult) == 0 && pResult)
        return pw.pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    std::vector<char> buf(16384);
    group gr{};
    group* pResult = nullptr;
    if (getgrgid_r(gid, &gr, buf.data(), buf.size(), &pResult) == 0 && pResult)
        return gr.gr_name;
    return std::to_string(gid);
}

// The regular files directly inside an open folder; the descriptor is taken over.
void CountFiles(int fd, CPathInfo& info)
{
    // fdopendir takes ownership of the descriptor only when it succeeds, hence the close when it
    // fails.
    DIR* pDir = fdopendir(fd);
    if (!pDir) {
        ::close(fd);
        return;
    }
    while (const dirent* pEntry = readdir(pDir)) {
        struct stat st;
        // AT_SYMLINK_NOFOLLOW: a link to a file is not counted, and neither is its target's size.
        if (fstatat(dirfd(pDir), pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ++info.m_nFiles;
            info.m_nSize += st.st_size;
        }
    }
    closedir(pDir);
}

} // namespace

bool IsRegularFilePath(const std::string& strPath)
{
    struct stat st;
    return strPath.find('\0') == std::string::npos && ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadPathInfo(const std::string& strPath, CPathInfo& info, int& nError)
{
    info = CPathInfo();
    struct stat st;
    if (::lstat(strPath.c_str(), &st) != 0) {
        nError = errno;
        return false;
    }
    info.m_nModified = st.st_mtim.tv_sec;
    info.m_nAccessed = st.st_atim.tv_sec;
    info.m_nMode = st.st_mode & 07777;
    info.m_strOwner = UserName(st.st_uid);
    info.m_strGroup = GroupName(st.st_gid);
    if (S_ISLNK(st.st_mode)) {
        info.m_nKind = CPathInfo::kindLink;
        // The buffer is the target's length from st_size plus one byte, or 4097 bytes when st_size
        // is 0.
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(strPath.c_str(), target.data(), target.size());
        if (n > 0)
            info.m_strLinkTarget.assign(target.data(), size_t(n));
    } else if (S_ISDIR(st.st_mode)) {
        info.m_nKind = CPathInfo::kindFolder;
        // O_NOFOLLOW: if a link has replaced the folder since the lstat, the open fails and no
        // files are counted.
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            CountFiles(fd, info);
    } else {
        info.m_nSize = st.st_size;
    }
    return true;
}
