/* The floor of a warm tree walk: one thread that only reads folders. Each folder is read
 * with getdents64 and its subfolders (by d_type alone, never a stat) are opened relative
 * to it, depth first, never through a link. Prints the folders and other entries seen.
 *
 *   floor_walk TREE
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <unistd.h>

static char s_buffer[256 * 1024];
static long s_folders;
static long s_entries;

/* Reads the open folder fd and walks its subfolders; closes fd. The listing of a folder is
 * taken whole before its subfolders are entered, since the buffer is shared. */
static void Walk(int fd)
{
    ++s_folders;
    size_t nNames = 0, nCapacity = 0;
    char* pNames = NULL;
    for (;;) {
        const long nRead = getdents64(fd, s_buffer, sizeof s_buffer);
        if (nRead <= 0)
            break;
        for (long nPos = 0; nPos < nRead;) {
            const struct dirent64* d = (const struct dirent64*)(s_buffer + nPos);
            nPos += d->d_reclen;
            const char* psz = d->d_name;
            if (psz[0] == '.' && (psz[1] == '\0' || (psz[1] == '.' && psz[2] == '\0')))
                continue;
            ++s_entries;
            if (d->d_type != DT_DIR)
                continue;
            const size_t n = strlen(psz) + 1;
            if (nNames + n > nCapacity) {
                nCapacity = (nCapacity + n) * 2;
                pNames = realloc(pNames, nCapacity);
            }
            memcpy(pNames + nNames, psz, n);
            nNames += n;
        }
    }
    for (size_t nPos = 0; nPos < nNames; nPos += strlen(pNames + nPos) + 1) {
        const int sub = openat(fd, pNames + nPos, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0)
            Walk(sub);
    }
    free(pNames);
    close(fd);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: floor_walk TREE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    Walk(fd);
    s_entries -= s_folders - 1; /* subfolders were counted as entries of their parents */
    printf("folders: %ld  other entries: %ld\n", s_folders, s_entries);
    return 0;
}
