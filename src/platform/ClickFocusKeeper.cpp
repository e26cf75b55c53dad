#include "platform/ClickFocusKeeper.h"

ClickFocusKeeper::ClickFocusKeeper()
    : lastFocused (juce::Component::getCurrentlyFocusedComponent())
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
    auto* peer = window->getPeer();

    if (peer == nullptr || ! asksForIt (*window))
        return;

    pending = {};

    if (juce::Component::getNumCurrentlyModalComponents() > 0)
        return;

    // The focus as it was before this click: focus changes are reported after the fact, so a
    // window activated in the same batch of events still counts as inactive here.
    const bool wasActive = lastFocused != nullptr && lastFocused->getTopLevelComponent() == window;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* stale = peer->getLastFocusedSubcomponent();

    // The clicked control (or the one around it) took the focus: guard it against a focus-in
    // still to come, which would hand the focus back to the stale control.
    if (isFocusableControlOf (focused, *window) && (focused == clicked || focused->isParentOf (clicked)))
    {
        if (! wasActive && stale != focused && isFocusableControlOf (stale, *window))
            pending = { window, focused, stale, juce::Time::getMillisecondCounter() };

        return;
    }

    // Nothing of the click's own took it (the window itself, or the first control JUCE picked for a
    // plain area): the control that had the focus has it back.
    auto* previous = wasActive ? lastFocused.getComponent() : stale;

    if (previous != focused && isFocusableControlOf (previous, *window))
        previous->grabKeyboardFocus();
}

void ClickFocusKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    lastFocused = focusedComponent;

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
