#pragma once

#include <juce_core/juce_core.h>

#include <alsa/asoundlib.h>
#include <cstdlib>

namespace lumbrix::test
{
    /** ALSA's pulse plugin and libpulse go to this server while the object lives. ALSA decides once,
        when it reads its configuration, whether "default" goes to a running server, and keeps that
        for the process: the configuration is read again on each change here. */
    struct ScopedPulseServer
    {
        explicit ScopedPulseServer (const juce::String& address)
        {
            if (const char* old = std::getenv ("PULSE_SERVER"))
                previous = old;

            setenv ("PULSE_SERVER", address.toRawUTF8(), 1);
            snd_config_update_free_global();
        }

        ~ScopedPulseServer()
        {
            if (previous.isNotEmpty())
                setenv ("PULSE_SERVER", previous.toRawUTF8(), 1);
            else
                unsetenv ("PULSE_SERVER");

            snd_config_update_free_global();
        }

        juce::String previous;
    };
}
