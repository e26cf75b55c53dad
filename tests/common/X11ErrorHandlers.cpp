/*
 * Swaps Xlib's process-wide error handler for one that drops every error event.
 */
#include "common/X11ErrorHandlers.h"

#include <X11/Xlib.h>

namespace lumbrix::test
{
    namespace
    {
        int ignoreError (Display*, XErrorEvent*) { return 0; }
    }

    void installX11ErrorHandlers()
    {
        XSetErrorHandler (ignoreError);
    }
}
