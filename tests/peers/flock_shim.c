/* Preloaded into a test: while ZR_FLOCK_FAILS is set, flock fails with
 * ENOLCK, as on a file system that takes no lock; otherwise every call goes
 * through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/file.h>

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
