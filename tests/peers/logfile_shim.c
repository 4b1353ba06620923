/* Preloaded into a test, as the file system or another program would act:
 * - while ZR_FLOCK_FAILS is set, flock fails with ENOLCK (a file system
 *   that takes no lock);
 * - while ZR_FSYNC_APPEND is set, the next fsync first appends its text to
 *   the file through a handle of its own (another program appending), then
 *   fails with EIO; the variable is then cleared.
 * Otherwise every call goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

int flock(int fd, int operation)
{
    static int (*real)(int, int);
    const char *fails = getenv("ZR_FLOCK_FAILS");
    if (fails && *fails) {
        errno = ENOLCK;
        return -1;
    }
    if (!real)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}

int fsync(int fd)
{
    static int (*real)(int);
    const char *text = getenv("ZR_FSYNC_APPEND");
    if (text && *text) {
        char path[64];
        snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        const int other = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (other >= 0) {
            const ssize_t n = write(other, text, strlen(text));
            (void)n;
            close(other);
        }
        unsetenv("ZR_FSYNC_APPEND");
        errno = EIO;
        return -1;
    }
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}
