#pragma once

#include "audio/LoopbackCaptureControl.h"
#include "deck/DeckNotifier.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** What the deck takes from the world outside it. Every field left empty means the real thing;
    tests fill in the ones they need to drive. The deck resolves the empty ones once, at
    construction (withDefaults).
*/
struct DeckEnvironment
{
    /** Shows a chooser; the result comes back as the chosen files (none when cancelled). */
    using ChooserLauncher = std::function<void (juce::FileChooser& chooser, int flags,
                                                std::function<void (const juce::Array<juce::File>&)> onResult)>;

    /** Every message box, confirmation and text prompt. Empty: JUCE's alert windows. */
    std::shared_ptr<DeckNotifier> notifier;

    /** An audio device type added before the device manager starts, so JUCE adds none of its
        own. Empty: JUCE's types of this platform. */
    std::function<std::unique_ptr<juce::AudioIODeviceType>()> makeAudioDeviceType;

    /** The folder of the settings file. Empty: the settings store's own (the user's). */
    juce::File settingsFolder;

    /** The Loopback capture. Empty: the system's default output through the sound server. */
    std::function<std::unique_ptr<LoopbackCaptureControl>()> makeCapture;

    /** Empty: JUCE's own asynchronous chooser. */
    ChooserLauncher launchChooser;

    /** A whole number from 0 to bound - 1. Empty: JUCE's system random source. */
    std::function<int (int bound)> nextRandomInt;

    /** Whether a device type takes the output for itself. Empty: the platform's rule. */
    std::function<bool (const juce::String& deviceTypeName)> isExclusiveModeDevice;

    /** This environment with every empty field given the real thing, except the two the deck
        hands on empty: no device type (JUCE's own) and no folder (the store's). */
    DeckEnvironment withDefaults() const;
};
