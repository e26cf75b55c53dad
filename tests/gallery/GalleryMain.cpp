/*
 * Runs picture renderers that are registered before main starts and saves what they draw as PNG
 * files, one subfolder per set. Registrar fills a shared map, main walks it in name order, and the
 * renderers pass their components to saveSnapshot or saveSnapshots. A failed write adds to a
 * shared counter instead of stopping the run, and main turns a non-zero counter into exit code 1.
 */
#include "gallery/Gallery.h"

#include "common/X11ErrorHandlers.h"

#include <iostream>
#include <map>

namespace lumbrix::gallery
{
    // Built on first use, because Registrar objects in other source files may be constructed
    // before this file's own statics.
    static std::map<juce::String, Renderer>& renderers()
    {
        static std::map<juce::String, Renderer> all;
        return all;
    }

    Registrar::Registrar (const char* name, Renderer renderer)
    {
        renderers()[name] = std::move (renderer);
    }

    static int& failedWrites()
    {
        static int count = 0;
        return count;
    }

    void reportFailure (const juce::String& what)
    {
        std::cerr << "gallery: could not write " << what << std::endl;
        ++failedWrites();
    }

    // An existing file has to go first, since FileOutputStream would append to it; deleteFile also
    // succeeds when there is none.
    static bool writePng (const juce::Image& image, const juce::File& file)
    {
        if (! image.isValid() || ! file.deleteFile())
            return false;

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            return false;

        // Pushes out buffered bytes before the status is read, so that a late write error still
        // counts.
        stream.flush();
        return stream.getStatus().wasOk();
    }

    void saveSnapshot (juce::Component& component, const juce::File& outputFolder,
                       const juce::String& name, float scale)
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
        const auto file = outputFolder.getChildFile (name + ".png");

        if (! writePng (image, file))
            reportFailure (file.getFullPathName());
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

    // An absolute argument replaces the working directory; a relative one is resolved against it.
    const auto folder = juce::File::getCurrentWorkingDirectory()
                            .getChildFile (argc > 1 ? juce::String (argv[1]) : juce::String ("gallery"));
    int count = 0;

    for (auto& [name, render] : lumbrix::gallery::renderers())
    {
        const auto subFolder = folder.getChildFile (name);

        if (! subFolder.createDirectory())
        {
            lumbrix::gallery::reportFailure (subFolder.getFullPathName());
            continue;
        }

        render (subFolder);
        ++count;
    }

    // juceInit is still alive here, so these objects are deleted while JUCE is initialised.
    juce::DeletedAtShutdown::deleteAll();

    if (lumbrix::gallery::failedWrites() > 0)
    {
        std::cerr << "gallery: " << lumbrix::gallery::failedWrites() << " pictures or folders could not be written"
                  << std::endl;
        return 1;
    }

    std::cout << "gallery: " << count << " sets written to " << folder.getFullPathName() << std::endl;
    return 0;
}
