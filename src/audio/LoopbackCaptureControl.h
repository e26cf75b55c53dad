#pragma once

#include "audio/CaptureFifoReader.h"

#include <juce_core/juce_core.h>

/** What the deck needs of the Loopback capture beside the FIFO the router reads: starting and
    stopping it, and the checks of its watchdog. The system capture implements it; tests give the
    deck a fake to drive refusals and restarts. Everything here but the FIFO side is called on the
    message thread.
*/
class LoopbackCaptureControl : public CaptureFifoReader
{
public:
    ~LoopbackCaptureControl() override = default;

    /** Starts capturing unless it runs; false (with the reason in getLastError) when it cannot. */
    virtual bool start() = 0;

    /** Makes sure the current default output is being captured, waiting up to the given time. */
    virtual bool startAndWait (int milliseconds) = 0;

    /** Ends the capture, waiting up to 2000 ms. */
    virtual void stop() = 0;

    /** True while capturing when the system's default output is no longer the one captured. */
    virtual bool hasDefaultDeviceChanged() const = 0;

    virtual juce::String getLastError() const = 0;
};
