#include "common/MessagePump.h"

// JUCE's X window system and its Xlib entry points, for handlePendingWindowEvents.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// The event loop's fd callbacks and the one-message dispatcher below are JUCE's private code, with
// no public way to reach them: what is used here was read in JUCE 7.0.5 and holds only there.
#if JUCE_VERSION != 0x70005
 #error "tests/common/MessagePump.cpp uses JUCE 7.0.5's private LinuxEventLoopInternal::invokeEventLoopCallbackForFd and dispatchNextMessageOnSystemQueue: check both in this JUCE, then change the version here"
#endif
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <cstdlib>

namespace juce
{
    // JUCE's own one-message dispatcher; the modal loop that wraps it is compiled out.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace lumbrix::test
{
    void pumpMessages (int milliseconds)
    {
        pumpUntil ([] { return false; }, milliseconds);
    }

    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

        for (;;)
        {
            if (condition())
                return true;

            if (juce::Time::getMillisecondCounterHiRes() >= end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
    }

    void handlePendingWindowEvents()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

        if (display == nullptr)
            return;

        auto& x = *juce::X11Symbols::getInstance();

        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            x.xSync (display, False);
        }

        // The connection's own callback: it handles events until Xlib's queue is empty.
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x.xConnectionNumber (display));
    }

    bool hasDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0;
    }
}
