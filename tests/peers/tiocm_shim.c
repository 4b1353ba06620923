/* Preloaded into a test: records every modem-line change (TIOCMBIS,
 * TIOCMBIC, TIOCMSET) with a CLOCK_MONOTONIC stamp and reports success, since
 * a pseudo terminal refuses them. A pty whose other end has gone (hung up)
 * fails them with EIO as an unplugged adapter does: that failure goes
 * through, unrecorded. Lines go to the file named by ZR_TIOCM_LOG:
 * "<ns> <S|C|=> <bits>"; without it nothing is recorded and the calls go
 * through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    static int (*real)(int, unsigned long, ...);
    if (!real)
        real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    const char *log = getenv("ZR_TIOCM_LOG");
    if (log && (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET) && arg) {
        const int r = real(fd, request, arg);
        if (r != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV))
            return r;
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        char line[96];
        const char op = request == TIOCMBIS ? 'S' : request == TIOCMBIC ? 'C' : '=';
        const int n = snprintf(line, sizeof line, "%lld %c %d\n",
                               (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, op, *(int *)arg);
        static int out = -1;
        static char opened[4096];
        if (out < 0 || strcmp(opened, log) != 0) {
            if (out >= 0)
                close(out);
            out = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            snprintf(opened, sizeof opened, "%s", log);
        }
        if (out >= 0 && write(out, line, (size_t)n) != n) {
        }
        return 0;
    }
    return real(fd, request, arg);
}
