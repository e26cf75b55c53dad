#pragma once

namespace lumbrix::test
{
    /** JUCE installs its ignoring X error handlers only in a standalone app; a test binary is not one,
        so Xlib's default handler would end the process on the first harmless error (a window that
        vanished, an atom race with the window manager). This installs the app's behaviour. */
    void installX11ErrorHandlers();
}
