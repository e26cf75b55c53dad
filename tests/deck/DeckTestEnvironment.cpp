#include "deck/DeckTestEnvironment.h"

#include "deck/DeckSettingsStore.h"

namespace lumbrix::test
{
    void RecordingNotifier::showMessage (Icon icon, const juce::String& title, const juce::String& text, juce::Component*)
    {
        boxes.push_back ({ Box::Kind::message, icon, title, text, {}, {}, {}, {} });
    }

    void RecordingNotifier::showOkCancel (Icon icon, const juce::String& title, const juce::String& text,
                                          const juce::String& first, const juce::String& second, juce::Component*,
                                          std::function<void (bool)> onResult)
    {
        // Box is filled by position, so the order here must follow its fields: the empty braces
        // stand for the prompt and for the text callback.
        boxes.push_back ({ Box::Kind::okCancel, icon, title, text, { first, second }, {}, std::move (onResult), {} });
    }

    void RecordingNotifier::showTextPrompt (const TextPrompt& prompt, juce::Component*,
                                            std::function<void (std::optional<juce::String>)> onResult)
    {
        Box box { Box::Kind::textPrompt, Icon::none, prompt.title, prompt.text,
                  { prompt.firstButton, prompt.secondButton }, prompt, {}, std::move (onResult) };
        boxes.push_back (std::move (box));
    }

    DeckTestEnvironment::DeckTestEnvironment (std::vector<TestDeviceSpec> d) : devices (std::move (d)) {}

    DeckEnvironment DeckTestEnvironment::make() const
    {
        DeckEnvironment env;
        env.notifier = notifier;
        env.settingsFolder = folder.getFolder();
        // Copies the device list, so changing devices after make() does not affect an environment
        // already made. The notifier and the folder, by contrast, are shared by all environments
        // from one fixture.
        env.makeAudioDeviceType = [d = devices] { return std::make_unique<TestAudioDeviceType> (d); };
        env.makeCapture = [] { return std::make_unique<IdleCapture>(); };
        return env;
    }

    void DeckTestEnvironment::writeSettings (const juce::StringPairArray& values) const
    {
        auto options = DeckSettingsStore::makeOptions (folder.getFolder());
        options.doNotSave = false;   // the store writes through its own path; a test writes directly
        // Opening the file loads what it already holds, so keys missing from values keep their
        // earlier setting.
        juce::PropertiesFile file (options);

        for (auto& key : values.getAllKeys())
            file.setValue (key, values[key]);

        file.saveIfNeeded();
    }

    std::unique_ptr<juce::PropertiesFile> DeckTestEnvironment::readSettings() const
    {
        // Each call loads the file anew; an object returned earlier does not follow later writes.
        return std::make_unique<juce::PropertiesFile> (DeckSettingsStore::makeOptions (folder.getFolder()));
    }

    juce::String makeDeviceState (const juce::String& deviceName, double rate)
    {
        // The element and attribute names are those JUCE's AudioDeviceManager reads back, so they
        // must keep this exact spelling. No input device is named.
        juce::XmlElement state ("DEVICESETUP");
        state.setAttribute ("deviceType", "Test Audio");
        state.setAttribute ("audioOutputDeviceName", deviceName);
        state.setAttribute ("audioDeviceRate", rate);
        return state.toString();
    }
}
