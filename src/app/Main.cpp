#include "deck/MainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    /** The deck in a plain window, until the main window with its full-screen and on-top handling
        takes its place. */
    class DeckWindow final : public juce::DocumentWindow
    {
    public:
        DeckWindow()
            : juce::DocumentWindow ("LUMBRIX", juce::Colour (0xff1d2a30), juce::DocumentWindow::allButtons)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (new MainComponent(), false);
            setResizable (true, false);
            centreWithSize (800, 450);
            setVisible (true);
        }

        void closeButtonPressed() override
        {
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckWindow)
    };
}

class LUMBRIXApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return "LUMBRIX"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override          { return true; }

    void initialise (const juce::String&) override      { window = std::make_unique<DeckWindow>(); }
    void shutdown() override                            { window = nullptr; }
    void systemRequestedQuit() override                 { quit(); }

private:
    std::unique_ptr<DeckWindow> window;
};

START_JUCE_APPLICATION (LUMBRIXApplication)
