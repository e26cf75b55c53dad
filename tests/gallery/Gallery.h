#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lumbrix::gallery
{
    /** Renders pictures into the output folder; registered by a static Registrar. */
    using Renderer = std::function<void (const juce::File& outputFolder)>;

    struct Registrar
    {
        Registrar (const char* name, Renderer renderer);
    };

    /** Notes something the gallery could not write; any such note makes the program fail. */
    void reportFailure (const juce::String& what);

    /** Snapshots a component at its current size and scale into outputFolder/name.png. */
    void saveSnapshot (juce::Component& component, const juce::File& outputFolder,
                       const juce::String& name, float scale = 1.0f);

    /** Saves the component at 1x and 2x as name@1x.png and name@2x.png. */
    void saveSnapshots (juce::Component& component, const juce::File& outputFolder, const juce::String& name);
}
