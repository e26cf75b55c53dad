/*
 * Wraps the panel in a fixed-size window that takes its size from the panel and its scale from the
 * owner. The title bar button and Escape, whether it comes as a key press or as the button's
 * shortcut, both end in closeButtonPressed. That hides the window and leaves the panel in place.
 */
#include "playlist/LUMBRIXPlaylistWindow.h"

LUMBRIXPlaylistWindow::LUMBRIXPlaylistWindow (LUMBRIXPlaylistComponent* panel, juce::Component* ownerComponent)
    : juce::DocumentWindow ("LUMBRIX Playlist", juce::Colour (0xff1d2a30), juce::DocumentWindow::closeButton, false)
{
    // The scale is stored before the window goes on the desktop, so its peer is made at that scale.
    if (ownerComponent != nullptr)
        scale = juce::Component::getApproximateScaleFactorForComponent (ownerComponent);

    setUsingNativeTitleBar (false);
    setContentOwned (panel, true);
    setResizable (false, false);
    // setContentOwned has just fitted the window to the panel, so centring must come after it.
    centreAroundComponent (ownerComponent, getWidth(), getHeight());
    getProperties().set ("lumbrixCompletePendingCaptionFocus", true);
    setVisible (false);
    addToDesktop();
}

LUMBRIXPlaylistComponent* LUMBRIXPlaylistWindow::getPanel() const
{
    return dynamic_cast<LUMBRIXPlaylistComponent*> (getContentComponent());
}

void LUMBRIXPlaylistWindow::closeButtonPressed()
{
    if (auto* panel = getPanel())
        panel->invalidatePendingActions();

    setVisible (false);
}

bool LUMBRIXPlaylistWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        closeButtonPressed();
        return true;
    }

    return juce::Component::keyPressed (key);
}

void LUMBRIXPlaylistWindow::resized()
{
    juce::DocumentWindow::resized();

    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    // This runs on every resize, so the shortcut is added only if the button lacks it.
    if (auto* close = getCloseButton())
        if (! close->isRegisteredForShortcut (escape))
            close->addShortcut (escape);
}

float LUMBRIXPlaylistWindow::getDesktopScaleFactor() const
{
    // A stored scale of 1.5 with a global scale of 2 gives 3.
    return scale * juce::Desktop::getInstance().getGlobalScaleFactor();
}
