#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ClickFocusKeeper;
class SingleInstanceLock;
class X11WindowMark;

/** The program's application object: one main window around the deck, in one running copy per
    computer. A second start brings the running copy's main window forward and quits. The command
    line is not read. */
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

    /** The computer-wide lock's name; the abstract socket of that name is held by the running copy. */
    static constexpr const char* instanceLockName = "Hollowfen_LUMBRIX_1_0_SingleInstance";

    /** The X property that tells the main window apart from the copy's other windows. */
    static constexpr const char* mainWindowProperty = "_LUMBRIX_MAIN_WINDOW";

    /** The executable another copy must run for its window to count. */
    static constexpr const char* executableName = "LUMBRIX";

    /** How long a second copy looks for the running copy's main window before it gives up. */
    static constexpr int runningCopyWaitMs = 10000;

private:
    void bringRunningCopyForward();
    void showBoxThenQuit (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text);

    std::unique_ptr<MainWindow> mainWindow;

    // Held from start-up to shutdown by the first copy only.
    std::unique_ptr<SingleInstanceLock> instanceLock;

    // Keeps the main window findable by another copy, across recreations of its native window.
    std::unique_ptr<X11WindowMark> mainWindowMark;

    // Keeps the focus a click gives in the windows that ask for it; outlives the windows.
    std::unique_ptr<ClickFocusKeeper> clickFocusKeeper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LUMBRIXApplication)
};
