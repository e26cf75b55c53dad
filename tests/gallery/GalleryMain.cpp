#include "gallery/Gallery.h"

#include "common/X11ErrorHandlers.h"

#include <iostream>
#include <map>

namespace lumbrix::gallery
{
    static std::map<juce::String, Renderer>& renderers()
    {
        static std::map<juce::String, Renderer> all;
        return all;
    }

    Registrar::Registrar (const char* name, Renderer renderer)
    {
        renderers()[name] = std::move (renderer);
    }

    void saveSnapshot (juce::Component& component, const juce::File& outputFolder,
                       const juce::String& name, float scale)
    {
        auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
        auto file = outputFolder.getChildFile (name + ".png");
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            std::cerr << "could not write " << file.getFullPathName() << std::endl;
    }

    void saveSnapshots (juce::Component& component, const juce::File& outputFolder, const juce::String& name)
    {
        saveSnapshot (component, outputFolder, name + "@1x", 1.0f);
        saveSnapshot (component, outputFolder, name + "@2x", 2.0f);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    lumbrix::test::installX11ErrorHandlers();

    const auto folder = juce::File::getCurrentWorkingDirectory()
                            .getChildFile (argc > 1 ? juce::String (argv[1]) : juce::String ("gallery"));
    folder.createDirectory();

    int count = 0;

    for (auto& [name, render] : lumbrix::gallery::renderers())
    {
        const auto subFolder = folder.getChildFile (name);
        subFolder.createDirectory();
        render (subFolder);
        ++count;
    }

    std::cout << "gallery: " << count << " sets written to " << folder.getFullPathName() << std::endl;
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
