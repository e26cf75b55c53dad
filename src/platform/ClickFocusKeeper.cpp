#include "platform/ClickFocusKeeper.h"

ClickFocusKeeper::ClickFocusKeeper()
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.addGlobalMouseListener (this);
    desktop.addFocusChangeListener (this);
}

ClickFocusKeeper::~ClickFocusKeeper()
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.removeFocusChangeListener (this);
    desktop.removeGlobalMouseListener (this);
}

bool ClickFocusKeeper::asksForIt (juce::Component& window)
{
    auto* peer = window.getPeer();

    return peer != nullptr
        && (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) == 0
        && (bool) window.getProperties().getWithDefault (propertyName, false);
}

bool ClickFocusKeeper::isFocusableControlOf (juce::Component* c, juce::Component& window)
{
    return c != nullptr && c != &window && window.isParentOf (c) && c->getPeer() == window.getPeer()
        && c->isEnabled() && c->isShowing() && c->getWantsKeyboardFocus();
}

void ClickFocusKeeper::mouseDown (const juce::MouseEvent& event)
{
    auto* clicked = event.originalComponent;

    if (clicked == nullptr)
        return;

    auto* window = clicked->getTopLevelComponent();
    auto* topLevel = dynamic_cast<juce::TopLevelWindow*> (window);
    auto* peer = window->getPeer();

    // A click in a window that was active already brings no focus-in after it.
    if (topLevel == nullptr || peer == nullptr || ! asksForIt (*window) || topLevel->isActiveWindow())
        return;

    pending = {};

    if (juce::Component::getNumCurrentlyModalComponents() > 0)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* stale = peer->getLastFocusedSubcomponent();

    // The clicked control (or the one around it) took the focus: guard it against the focus-in.
    if (isFocusableControlOf (focused, *window) && (focused == clicked || focused->isParentOf (clicked)))
    {
        if (stale != focused && isFocusableControlOf (stale, *window))
            pending = { window, focused, stale, juce::Time::getMillisecondCounter() };

        return;
    }

    // Nothing of the click's own took it: the last focused control has it back.
    if ((focused == nullptr || focused == window || ! window->isParentOf (focused)) && isFocusableControlOf (stale, *window))
        stale->grabKeyboardFocus();
}

void ClickFocusKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    if (pending.window == nullptr)
        return;

    if (juce::Time::getMillisecondCounter() - pending.time > lateFocusMilliseconds)
    {
        pending = {};
        return;
    }

    // The click's own focus change; the focus-in has not come yet.
    if (focusedComponent == pending.clicked)
        return;

    const auto p = std::exchange (pending, {});

    // Only the focus-in's hand-back is undone; a focus moved anywhere else stays where it went.
    if (focusedComponent == nullptr || focusedComponent != p.stale || p.window == nullptr)
        return;

    auto* peer = p.window->getPeer();

    if (peer != nullptr && peer->isFocused() && juce::Component::getNumCurrentlyModalComponents() == 0
        && isFocusableControlOf (p.clicked, *p.window))
        p.clicked->grabKeyboardFocus();
}
