#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ClickFocusKeeper;

/** The program's application object: one main window around the deck. The command line is not
    read. */
class LUMBRIXApplication final : public juce::JUCEApplication
{
public:
    class MainWindow;

    LUMBRIXApplication();
    ~LUMBRIXApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void memoryWarningReceived() override;
    bool backButtonPressed() override;

    MainWindow* getMainWindow() const noexcept    { return mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> mainWindow;

    // Keeps the focus a click gives in the windows that ask for it; outlives the windows.
    std::unique_ptr<ClickFocusKeeper> clickFocusKeeper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXApplication)
};
