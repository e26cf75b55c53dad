// JUCE's display connection, so these hints are ordered after the ones JUCE writes.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/X11SizeHints.h"

namespace
{
    // X stores a proportion as a fraction of two integers: 1.5 becomes 150000 / 100000.
    constexpr int aspectDenominator = 100000;
    // The hints that update replaces as a group; the others on the window, such as gravity, are
    // written back as they were read.
    constexpr long ourFlags = PMinSize | PMaxSize | PAspect | PBaseSize;

    ::Display* juceDisplay()
    {
        // Asking must not start a window system, so before JUCE has one there is simply no
        // display.
        if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
            return system->getDisplay();

        return nullptr;
    }

    ::Window nativeWindowOf (juce::Component& c)
    {
        if (auto* peer = c.getPeer())
            return (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());

        return 0;
    }

    // Serves both apply and clear: without limits it only removes our group of hints.
    bool update (juce::Component& topLevel, const std::optional<X11SizeHints::Limits>& limits)
    {
        auto* display = juceDisplay();
        auto* peer = topLevel.getPeer();
        const auto window = nativeWindowOf (topLevel);

        if (display == nullptr || peer == nullptr || window == 0)
            return false;

        // JUCE's peer writes min/max hints of its own from its constrainer at every configure
        // event, dropping the proportion; with none it leaves the hints alone. The window keeps
        // its constrainer for its own bounds changes.
        peer->setConstrainer (nullptr);

        const auto scale = peer->getPlatformScaleFactor();
        // X counts physical pixels: 300 at a scale of 1.25 becomes 375. Nothing goes below 1.
        const auto physical = [scale] (int v) { return juce::jmax (1, juce::roundToInt (v * scale)); };

        // Held to the end, so that no other thread using this display gets between reading the
        // hints and writing them back.
        juce::XWindowSystemUtilities::ScopedXLock xLock;

        XSizeHints hints {};
        long supplied = 0;

        // A window without hints is no failure; it starts from an empty set.
        if (XGetWMNormalHints (display, window, &hints, &supplied) == 0)
            hints = {};

        // Clearing the bits is enough to withdraw the old values, since fields without their flag
        // are ignored.
        hints.flags &= ~ourFlags;

        if (limits.has_value())
        {
            hints.flags |= PMinSize | PMaxSize;
            hints.min_width = physical (limits->minimum.x);
            hints.min_height = physical (limits->minimum.y);
            hints.max_width = physical (limits->maximum.x);
            hints.max_height = physical (limits->maximum.y);

            // Without a usable range the size limits still apply, only with no proportion.
            if (limits->minAspect > 0.0 && limits->maxAspect >= limits->minAspect)
            {
                hints.flags |= PAspect | PBaseSize;
                hints.min_aspect.x = juce::roundToInt (limits->minAspect * aspectDenominator);
                hints.max_aspect.x = juce::roundToInt (limits->maxAspect * aspectDenominator);
                hints.min_aspect.y = hints.max_aspect.y = aspectDenominator;
                // The window manager subtracts the base size before it checks the proportion. With
                // a base of 0 x 40 and a proportion of 2, a window of 800 x 440 fits, as 800 / 400
                // is 2.
                hints.base_width = juce::roundToInt (limits->base.x * scale);
                hints.base_height = juce::roundToInt (limits->base.y * scale);
            }
        }

        XSetWMNormalHints (display, window, &hints);
        // Sends the request now; otherwise it could sit in Xlib's buffer until a later call.
        XFlush (display);
        return true;
    }
}

namespace X11SizeHints
{
    bool apply (juce::Component& topLevel, const Limits& limits)
    {
        return update (topLevel, limits);
    }

    bool clear (juce::Component& topLevel)
    {
        return update (topLevel, std::nullopt);
    }

    // Gives the values as X holds them, in physical pixels, so at a scale other than 1 they differ
    // from the limits passed to apply.
    std::optional<Limits> read (unsigned long window)
    {
        auto* display = juceDisplay();

        if (display == nullptr || window == 0)
            return std::nullopt;

        juce::XWindowSystemUtilities::ScopedXLock xLock;

        XSizeHints hints {};
        long supplied = 0;

        // Both size limits must be present; a window with only one of them counts as having none.
        if (XGetWMNormalHints (display, (::Window) window, &hints, &supplied) == 0
            || (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize))
            return std::nullopt;

        Limits limits;
        limits.minimum = { hints.min_width, hints.min_height };
        limits.maximum = { hints.max_width, hints.max_height };

        // A zero denominator would make the division meaningless, so such a proportion is left
        // out.
        if ((hints.flags & PAspect) != 0 && hints.min_aspect.y > 0 && hints.max_aspect.y > 0)
        {
            limits.minAspect = (double) hints.min_aspect.x / (double) hints.min_aspect.y;
            limits.maxAspect = (double) hints.max_aspect.x / (double) hints.max_aspect.y;
        }

        if ((hints.flags & PBaseSize) != 0)
            limits.base = { hints.base_width, hints.base_height };

        return limits;
    }
}
