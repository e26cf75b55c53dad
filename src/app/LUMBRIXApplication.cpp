#include "app/LUMBRIXApplication.h"

#include "app/MainWindow.h"
#include "platform/ClickFocusKeeper.h"

LUMBRIXApplication::LUMBRIXApplication() = default;

LUMBRIXApplication::~LUMBRIXApplication() = default;

const juce::String LUMBRIXApplication::getApplicationName()     { return "LUMBRIX"; }
const juce::String LUMBRIXApplication::getApplicationVersion()  { return "0.9.626"; }

// JUCE's own instance check stays off.
bool LUMBRIXApplication::moreThanOneInstanceAllowed()           { return true; }

void LUMBRIXApplication::initialise (const juce::String&)
{
    clickFocusKeeper = std::make_unique<ClickFocusKeeper>();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void LUMBRIXApplication::shutdown()
{
    mainWindow = nullptr;
    clickFocusKeeper = nullptr;
}

void LUMBRIXApplication::anotherInstanceStarted (const juce::String&) {}

void LUMBRIXApplication::systemRequestedQuit()
{
    quit();
}

void LUMBRIXApplication::memoryWarningReceived() {}

bool LUMBRIXApplication::backButtonPressed()
{
    return false;
}
