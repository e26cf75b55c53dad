#include "platform/SingleInstanceLock.h"

#include "common/MessagePump.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Each test uses a name of its own: parallel test processes share the abstract namespace.
    juce::String uniqueName (const juce::String& what)
    {
        return "lumbrix-lock-test-" + what + "-" + juce::String (getpid()) + "-" + juce::String (juce::Random().nextInt64());
    }

    using State = SingleInstanceLock::State;

    struct InjectedBind
    {
        int error;
        State expected;
    };
}

TEST (SingleInstanceLock, BindErrorsDecideTheState)
{
    const InjectedBind cases[] = {
        { 0, State::held },
        { EADDRINUSE, State::heldElsewhere },
        { EACCES, State::unverifiable },   // a security policy, not another copy
        { ENOMEM, State::unverifiable },
        { ENOBUFS, State::unverifiable },
    };

    for (const auto& c : cases)
    {
        juce::String boundName;
        SingleInstanceLock lock (uniqueName ("injected"), [&] (int, const sockaddr* address, unsigned int length)
        {
            const auto* un = reinterpret_cast<const sockaddr_un*> (address);
            boundName = juce::String::fromUTF8 (un->sun_path + 1, (int) (length - offsetof (sockaddr_un, sun_path) - 1));
            return c.error;
        });

        SCOPED_TRACE (std::strerror (c.error));
        EXPECT_EQ (lock.getState(), c.expected);
        EXPECT_EQ (lock.isHeld(), c.expected == State::held);
        EXPECT_EQ (lock.getError(), c.error);
        EXPECT_TRUE (boundName.startsWith ("lumbrix-lock-test-injected-")) << boundName;
    }
}

TEST (SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    const auto name = uniqueName ("pair");

    auto first = std::make_unique<SingleInstanceLock> (name);
    ASSERT_EQ (first->getState(), State::held);

    {
        SingleInstanceLock second (name);
        EXPECT_EQ (second.getState(), State::heldElsewhere);
        EXPECT_EQ (second.getError(), EADDRINUSE);

        // Another name is another lock.
        SingleInstanceLock other (name + "-other");
        EXPECT_EQ (other.getState(), State::held);
    }

    // The refused attempt must not have freed or spoilt the first holder's name.
    EXPECT_EQ (SingleInstanceLock (name).getState(), State::heldElsewhere);

    first->release();
    EXPECT_EQ (first->getState(), State::released);
    EXPECT_EQ (SingleInstanceLock (name).getState(), State::held);

    first = nullptr;
    EXPECT_EQ (SingleInstanceLock (name).getState(), State::held);
}

// Another process binds the very address the lock binds, then dies by SIGKILL: the kernel frees
// the name with it.
TEST (SingleInstanceLock, NameHeldByAnotherProcessIsFreedWhenItIsKilled)
{
    const auto name = uniqueName ("killed");

    // The address the lock would bind, taken from a bind that only records it.
    sockaddr_un address {};
    unsigned int addressLength = 0;
    SingleInstanceLock recorder (name, [&] (int, const sockaddr* a, unsigned int length)
    {
        std::memcpy (&address, a, length);
        addressLength = length;
        return 0;
    });
    ASSERT_GT (addressLength, 0u);

    int fromChild[2];
    ASSERT_EQ (pipe (fromChild), 0);

    const auto pid = fork();
    ASSERT_GE (pid, 0);

    if (pid == 0)
    {
        // Only async-signal-safe calls in the child of a threaded process.
        const auto s = socket (AF_UNIX, SOCK_STREAM, 0);
        const char result = (s >= 0 && bind (s, reinterpret_cast<const sockaddr*> (&address), addressLength) == 0) ? 'b' : 'e';
        (void) ! write (fromChild[1], &result, 1);

        for (;;)
            pause();
    }

    close (fromChild[1]);
    char reply = 0;
    ASSERT_EQ (read (fromChild[0], &reply, 1), 1);
    close (fromChild[0]);
    ASSERT_EQ (reply, 'b') << "the other process could not bind the name";

    EXPECT_EQ (SingleInstanceLock (name).getState(), State::heldElsewhere);

    ::kill (pid, SIGKILL);
    int status = 0;
    waitpid (pid, &status, 0);

    EXPECT_EQ (SingleInstanceLock (name).getState(), State::held);
}

// The player starts other programs (none yet keep running, but a file manager or a helper might):
// they must not inherit the socket and keep the lock after the player is gone.
TEST (SingleInstanceLock, ChildProcessesDoNotInheritTheLock)
{
    const auto name = uniqueName ("exec");
    auto lock = std::make_unique<SingleInstanceLock> (name);
    ASSERT_TRUE (lock->isHeld());

    juce::ChildProcess sleeper;
    ASSERT_TRUE (sleeper.start ("sleep 30", 0));

    // Until the child has replaced itself with the program it still holds a copy of the socket.
    lock = nullptr;
    EXPECT_TRUE (lumbrix::test::pumpUntil ([&] { return SingleInstanceLock (name).isHeld(); }, 3000));
    sleeper.kill();
}
