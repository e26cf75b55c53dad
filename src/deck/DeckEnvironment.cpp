/*
 * Fills the empty hooks of a copied environment with real implementations, leaving the original
 * and the fields already set untouched.
 */
#include "deck/DeckEnvironment.h"

#include "audio/WasapiLoopbackCapture.h"
#include "deck/JuceDeckNotifier.h"
#include "platform/AudioDeviceTypes.h"

DeckEnvironment DeckEnvironment::withDefaults() const
{
    auto env = *this;

    if (env.notifier == nullptr)
        env.notifier = std::make_shared<JuceDeckNotifier>();

    if (env.makeCapture == nullptr)
        env.makeCapture = [] { return std::make_unique<WasapiLoopbackCapture>(); };

    if (env.launchChooser == nullptr)
        env.launchChooser = [] (juce::FileChooser& chooser, int flags,
                                std::function<void (const juce::Array<juce::File>&)> onResult)
        {
            // launchAsync returns before the user answers, so onResult is captured by value. The
            // chooser is only borrowed: the caller has to keep it alive until the answer arrives.
            chooser.launchAsync (flags, [onResult] (const juce::FileChooser& done)
            {
                if (onResult != nullptr)
                    onResult (done.getResults());
            });
        };

    // nextInt needs a bound above zero.
    if (env.nextRandomInt == nullptr)
        env.nextRandomInt = [] (int bound) { return juce::Random::getSystemRandom().nextInt (bound); };

    if (env.isExclusiveModeDevice == nullptr)
        env.isExclusiveModeDevice = [] (const juce::String& typeName)
        {
            return AudioDeviceTypes::isExclusiveModeDevice (typeName);
        };

    return env;
}
