/* Stands in for a full disk under the real program: loaded with LD_PRELOAD, it makes every
 * write to the N-th temporary puzzle file the program creates (N from the environment
 * variable VAKIDO_FAIL_TEMPORARY_FILE, counted from 1) fail with ENOSPC. Every other write
 * goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char seen[16][4096];
static int seenCount;

/* Which temporary file, counted from 1, the descriptor writes to; 0 for any other file. */
static int TemporaryFileNumber(int fd)
{
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return 0;
    target[length] = '\0';
    if (!strstr(target, "/.vakido-part-")) return 0;
    for (int i = 0; i < seenCount; ++i)
        if (strcmp(seen[i], target) == 0) return i + 1;
    if (seenCount == 16) return 0;
    strcpy(seen[seenCount], target);
    return ++seenCount;
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    static ssize_t (*realWrite)(int, const void*, size_t);
    if (!realWrite) {
        void* found = dlsym(RTLD_NEXT, "write");
        memcpy(&realWrite, &found, sizeof found); /* a function pointer from an object pointer */
    }
    const char* failing = getenv("VAKIDO_FAIL_TEMPORARY_FILE");
    if (failing && fd > 2 && TemporaryFileNumber(fd) == atoi(failing)) {
        errno = ENOSPC;
        return -1;
    }
    return realWrite(fd, bytes, size);
}
