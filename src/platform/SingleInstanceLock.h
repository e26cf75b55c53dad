#pragma once

#include <juce_core/juce_core.h>

#include <functional>

struct sockaddr;

/** A computer-wide lock held by one running copy: a Unix socket bound to a name in the abstract
    namespace.

    The kernel frees the name when the socket closes, so a copy that dies, even by SIGKILL, leaves
    no stale lock behind. The abstract namespace belongs to the network namespace, which every
    session and user of a normal desktop share: a copy of another user or on another display holds
    the same name.
*/
class SingleInstanceLock
{
public:
    enum class State
    {
        held,           // this process owns the name
        heldElsewhere,  // another process has the name bound
        unverifiable,   // the socket could not be made or bound for another reason
        released        // was held, given up with release()
    };

    /** Binds a socket to its address; returns 0 or the errno value. The default calls ::bind. */
    using BindCall = std::function<int (int socket, const sockaddr* address, unsigned int length)>;

    /** Tries to take the lock at once; never waits. */
    explicit SingleInstanceLock (const juce::String& name, BindCall bindCall = {});

    /** Releases the name when held. */
    ~SingleInstanceLock();

    State getState() const noexcept          { return state; }
    bool isHeld() const noexcept             { return state == State::held; }

    /** The errno value of a refused attempt; 0 when held. */
    int getError() const noexcept            { return error; }

    /** Gives the name up now (idempotent). */
    void release();

private:
    State state = State::unverifiable;
    int error = 0;
    int socketHandle = -1;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceLock)
};
