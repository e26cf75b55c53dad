/* Loaded with LD_PRELOAD into the real player by the app tests: every bind of an abstract Unix
   socket whose name starts with the player's lock name fails with EACCES, as a security policy
   would refuse it. Every other bind goes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

static const char lockPrefix[] = "Hollowfen_LUMBRIX";

int bind (int fd, const struct sockaddr* address, socklen_t length)
{
    static int (*realBind) (int, const struct sockaddr*, socklen_t) = NULL;
    const size_t nameStart = offsetof (struct sockaddr_un, sun_path) + 1;

    if (address != NULL && address->sa_family == AF_UNIX && length >= nameStart + sizeof (lockPrefix) - 1)
    {
        const struct sockaddr_un* un = (const struct sockaddr_un*) address;

        if (un->sun_path[0] == '\0' && memcmp (un->sun_path + 1, lockPrefix, sizeof (lockPrefix) - 1) == 0)
        {
            errno = EACCES;
            return -1;
        }
    }

    if (realBind == NULL)
        realBind = (int (*) (int, const struct sockaddr*, socklen_t)) dlsym (RTLD_NEXT, "bind");

    return realBind (fd, address, length);
}
