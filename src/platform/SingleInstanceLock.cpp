#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SingleInstanceLock::SingleInstanceLock (const juce::String& name, BindCall bindCall)
{
    if (bindCall == nullptr)
        bindCall = [] (int s, const sockaddr* address, unsigned int length)
        {
            return ::bind (s, address, (socklen_t) length) == 0 ? 0 : errno;
        };

    sockaddr_un address {};
    address.sun_family = AF_UNIX;

    // A leading zero byte puts the name in the abstract namespace: no file, nothing to clean up.
    const auto utf8 = name.toRawUTF8();
    const auto nameLength = juce::jmin (std::strlen (utf8), sizeof (address.sun_path) - 1);
    std::memcpy (address.sun_path + 1, utf8, nameLength);
    const auto length = (unsigned int) (offsetof (sockaddr_un, sun_path) + 1 + nameLength);

    // Close-on-exec: a child the player starts must not keep the lock after the player is gone.
    socketHandle = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (socketHandle < 0)
    {
        error = errno;
        state = State::unverifiable;
        return;
    }

    error = bindCall (socketHandle, reinterpret_cast<const sockaddr*> (&address), length);

    if (error == 0)
    {
        state = State::held;
        return;
    }

    state = error == EADDRINUSE ? State::heldElsewhere : State::unverifiable;
    ::close (socketHandle);
    socketHandle = -1;
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

void SingleInstanceLock::release()
{
    if (socketHandle >= 0)
    {
        ::close (socketHandle);
        socketHandle = -1;
    }

    if (state == State::held)
        state = State::released;
}
