/*
 * Talks to the window manager by reading and writing window properties and by sending client
 * messages, over one X connection that the functions share. Reads go through withProperty, which
 * getLongProperty and getTextProperty wrap for number lists and text. A state change takes one of
 * two paths: for a showing window it goes as a message to the root window, for one not showing it
 * is written into the window's own property. A true result from a request says only that it was
 * sent; whether the window manager acted on it shows when the property is read back.
 */
#include "platform/X11WindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>


namespace
{
    // One private connection for the whole run; opened on first use, closed at exit.
    class Connection
    {
    public:
        static Display* get()
        {
            // Built once, at the first call. A failed open is remembered as well: later calls
            // return the same null without trying again, so callers test the result each time.
            static Connection instance;
            return instance.display;
        }

        ~Connection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

    private:
        Connection()
        {
            display = XOpenDisplay (nullptr);

            // Xlib has one error handler for the whole process, not one per connection. The
            // handler found here is kept, so that handleError can pass on what does not concern
            // this connection.
            if (display != nullptr)
                previousHandler = XSetErrorHandler (handleError);
        }

        // A client window can vanish between listing and reading it; Xlib's default handler
        // would end the process for that, so errors on this connection are ignored.
        static int handleError (Display* errorDisplay, XErrorEvent* event)
        {
            // The display pointer tells whose error it is. One from another connection, such as
            // JUCE's, goes on to the handler that was installed before.
            if (errorDisplay == get() || previousHandler == nullptr)
                return 0;

            return previousHandler (errorDisplay, event);
        }

        Display* display = nullptr;
        // Static because Xlib calls handleError as a plain function, with no object to reach the
        // handler through.
        static inline XErrorHandler previousHandler = nullptr;
    };

    Atom atom (Display* display, const char* name)
    {
        // False means a name the server does not know yet is created rather than answered with
        // None, so a property can be written under a new name.
        return XInternAtom (display, name, False);
    }

    // Sends a client message about a window to the root window, where the window manager listens.
    // The meaning of l0 to l3 depends on the message type.
    bool sendToRoot (Display* display, ::Window window, const char* messageType,
                     long l0, long l1 = 0, long l2 = 0, long l3 = 0)
    {
        // Zeroed first, so the fifth data item, which is never set, goes out as 0.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom (display, messageType);
        event.xclient.format = 32;
        event.xclient.data.l[0] = l0;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;

        // The two masks deliver the event to the clients that selected them on the root window,
        // which is how the window manager gets it.
        const auto status = XSendEvent (display, DefaultRootWindow (display), False,
                                        SubstructureRedirectMask | SubstructureNotifyMask, &event);
        // Nothing here waits for an answer, so without the flush the message could stay in Xlib's
        // buffer until some later call.
        XFlush (display);
        return status != 0;
    }

    // Calls use (format, data, count) with the property's items when the window has it.
    template <typename Use>
    void withProperty (Display* display, ::Window window, const char* name, Atom type, long maxItems, Use&& use)
    {
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        // Xlib counts the length in 32-bit units whatever the format: a maxItems of 1024 reads at
        // most 4096 bytes of text, and the rest is left unread. When the property has another type
        // than the one asked for, the count is 0.
        if (XGetWindowProperty (display, window, atom (display, name), 0, maxItems, False, type,
                                &actualType, &actualFormat, &count, &remaining, &data) == Success
            && data != nullptr)
        {
            // The buffer is freed as soon as use returns, so use has to copy what it wants to
            // keep.
            use (actualFormat, data, count);
            XFree (data);
        }
    }

    std::vector<unsigned long> getLongProperty (Display* display, ::Window window, const char* name, Atom type)
    {
        std::vector<unsigned long> values;

        withProperty (display, window, name, type, 4096, [&] (int format, unsigned char* data, unsigned long count)
        {
            // Xlib hands format 32 items over as C longs, 8 bytes each on 64-bit Linux, hence the
            // unsigned long pointer. An absent property and one without items both give an empty
            // vector.
            if (format == 32)
            {
                const auto* longs = reinterpret_cast<const unsigned long*> (data);
                values.assign (longs, longs + count);
            }
        });

        return values;
    }

    juce::String getTextProperty (Display* display, ::Window window, const char* name, Atom type)
    {
        juce::String text;

        withProperty (display, window, name, type, 1024, [&] (int format, unsigned char* data, unsigned long count)
        {
            // Text in another format leaves the result empty, which lets callers fall back to
            // another property.
            if (format == 8)
                text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
        });

        return text;
    }

    bool hasState (::Window window, const char* stateName)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return false;

        const auto wanted = atom (display, stateName);

        for (auto value : getLongProperty (display, window, "_NET_WM_STATE", XA_ATOM))
            if ((Atom) value == wanted)
                return true;

        return false;
    }

    bool changeState (juce::Component& topLevel, const char* stateName, bool add)
    {
        auto* display = Connection::get();
        const auto window = (::Window) X11WindowState::getNativeWindow (topLevel);

        if (display == nullptr || window == 0)
            return false;

        if (! topLevel.isShowing())
        {
            // An unmapped window carries its wished state in the property; the manager reads it on map.
            const auto stateAtom = atom (display, "_NET_WM_STATE");
            const auto target = atom (display, stateName);
            // The list is read, the target taken out and, when adding, put at the end, so it never
            // appears twice. With ABOVE and FULLSCREEN set, removing ABOVE writes FULLSCREEN
            // alone; adding ABOVE writes FULLSCREEN, ABOVE.
            auto states = getLongProperty (display, window, "_NET_WM_STATE", XA_ATOM);
            std::vector<unsigned long> kept;

            for (auto s : states)
                if ((Atom) s != target)
                    kept.push_back (s);

            if (add)
                kept.push_back (target);

            // Replaces the whole list, so the other states must be in kept or they would be lost.
            // An empty list is written as a property with no items.
            XChangeProperty (display, window, stateAtom, XA_ATOM, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (kept.data()), (int) kept.size());
            XFlush (display);
            return true;
        }

        // The message carries the action, one state atom, 0 for no second state, and the kind of
        // sender, where 1 stands for a normal application.
        constexpr long removeState = 0, addState = 1, sourceApplication = 1;
        return sendToRoot (display, window, "_NET_WM_STATE", add ? addState : removeState,
                           (long) atom (display, stateName), 0, sourceApplication);
    }
}

namespace X11WindowState
{
    unsigned long getNativeWindow (juce::Component& topLevel)
    {
        // JUCE passes the X window id as a pointer-sized handle. Ask again for each call rather
        // than keep the id, since a new peer brings a new window.
        if (auto* peer = topLevel.getPeer())
            return (unsigned long) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());

        return 0;
    }

    bool setKeepAbove (juce::Component& topLevel, bool shouldBeAbove)
    {
        return changeState (topLevel, "_NET_WM_STATE_ABOVE", shouldBeAbove);
    }

    bool setFullScreen (juce::Component& topLevel, bool shouldBeFullScreen)
    {
        return changeState (topLevel, "_NET_WM_STATE_FULLSCREEN", shouldBeFullScreen);
    }

    bool isStateSupported (const char* stateName)
    {
        auto* display = Connection::get();

        if (display == nullptr)
            return false;

        const auto wanted = atom (display, stateName);

        // The list sits on the root window. Without a window manager that publishes it the list is
        // empty, and the answer is false.
        for (auto value : getLongProperty (display, DefaultRootWindow (display), "_NET_SUPPORTED", XA_ATOM))
            if ((Atom) value == wanted)
                return true;

        return false;
    }

    bool isKeptAbove (juce::Component& topLevel)
    {
        return hasState ((::Window) getNativeWindow (topLevel), "_NET_WM_STATE_ABOVE");
    }

    bool isFullScreen (juce::Component& topLevel)
    {
        return hasState ((::Window) getNativeWindow (topLevel), "_NET_WM_STATE_FULLSCREEN");
    }

    unsigned long findWindowByTitle (const juce::String& title)
    {
        auto* display = Connection::get();

        if (display == nullptr)
            return 0;

        const auto utf8 = atom (display, "UTF8_STRING");

        // The first match in the listed order wins when several windows share the title.
        for (auto window : getLongProperty (display, DefaultRootWindow (display), "_NET_CLIENT_LIST", XA_WINDOW))
        {
            auto name = getTextProperty (display, (::Window) window, "_NET_WM_NAME", utf8);

            // WM_NAME comes in more than one text type, so any type is accepted here.
            if (name.isEmpty())
                name = getTextProperty (display, (::Window) window, "WM_NAME", AnyPropertyType);

            if (name == title)
                return window;
        }

        return 0;
    }

    int getWindowProcessId (unsigned long window)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return 0;

        const auto pid = getLongProperty (display, (::Window) window, "_NET_WM_PID", XA_CARDINAL);
        // The property is optional, so a window without it gives 0.
        return pid.empty() ? 0 : (int) pid.front();
    }

    bool isMinimised (unsigned long window)
    {
        return hasState ((::Window) window, "_NET_WM_STATE_HIDDEN");
    }

    bool activate (unsigned long window)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return false;

        constexpr long sourceApplication = 1;
        // Mapping brings an iconic window back before the focus is asked for. The flush in
        // sendToRoot sends both requests.
        XMapRaised (display, (::Window) window);
        return sendToRoot (display, (::Window) window, "_NET_ACTIVE_WINDOW", sourceApplication, CurrentTime);
    }

    std::vector<unsigned long> getStackingOrder()
    {
        auto* display = Connection::get();

        if (display == nullptr)
            return {};

        return getLongProperty (display, DefaultRootWindow (display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    }

    juce::StringArray getWindowStateNames (unsigned long window)
    {
        juce::StringArray names;
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return names;

        for (auto value : getLongProperty (display, (::Window) window, "_NET_WM_STATE", XA_ATOM))
        {
            // Xlib allocates the name and returns null for an atom the server does not know, so
            // each name is freed after it has been copied into the list.
            if (auto* name = XGetAtomName (display, (Atom) value))
            {
                names.add (name);
                XFree (name);
            }
        }

        return names;
    }

    std::vector<unsigned long> getClientWindows()
    {
        auto* display = Connection::get();

        if (display == nullptr)
            return {};

        return getLongProperty (display, DefaultRootWindow (display), "_NET_CLIENT_LIST", XA_WINDOW);
    }

    juce::String getWindowTitle (unsigned long window)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return {};

        auto name = getTextProperty (display, (::Window) window, "_NET_WM_NAME", atom (display, "UTF8_STRING"));

        if (name.isEmpty())
            name = getTextProperty (display, (::Window) window, "WM_NAME", AnyPropertyType);

        return name;
    }

    bool setMark (juce::Component& topLevel, const char* propertyName)
    {
        auto* display = Connection::get();
        const auto window = (::Window) getNativeWindow (topLevel);

        if (display == nullptr || window == 0)
            return false;

        // An unsigned long although the value travels as 32 bits: Xlib reads format 32 data as an
        // array of longs.
        const unsigned long one = 1;
        // Replace mode keeps the property at a single item however often the mark is set.
        XChangeProperty (display, window, atom (display, propertyName), XA_CARDINAL, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (&one), 1);
        // Another process can see the mark only once the request has left the buffer.
        XFlush (display);
        return true;
    }

    bool hasMark (unsigned long window, const char* propertyName)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return false;

        // Only the presence of at least one CARDINAL item counts; the value is not looked at.
        return ! getLongProperty (display, (::Window) window, propertyName, XA_CARDINAL).empty();
    }

    bool restore (unsigned long window)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return false;

        // Unlike activate, this sends no _NET_ACTIVE_WINDOW message, so it does not ask for the
        // focus.
        XMapRaised (display, (::Window) window);
        XFlush (display);
        return true;
    }

    unsigned long getActiveWindow()
    {
        auto* display = Connection::get();

        if (display == nullptr)
            return 0;

        const auto active = getLongProperty (display, DefaultRootWindow (display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        // Some window managers keep the property with the value 0 when nothing is active; that
        // reads as 0 here, the same as an absent property.
        return active.empty() ? 0 : active.front();
    }

    bool demandAttention (unsigned long window)
    {
        auto* display = Connection::get();

        if (display == nullptr || window == 0)
            return false;

        // Goes out as a message even when the window is not showing, since there is no component
        // here to ask, only an id.
        constexpr long addState = 1, sourceApplication = 1;
        return sendToRoot (display, (::Window) window, "_NET_WM_STATE", addState,
                           (long) atom (display, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0, sourceApplication);
    }
}
