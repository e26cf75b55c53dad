#include "platform/X11WindowMark.h"

#include "platform/X11WindowState.h"

X11WindowMark::X11WindowMark (juce::Component& topLevel, const char* propertyName)
    : component (&topLevel), property (propertyName)
{
    topLevel.addComponentListener (this);
    markCurrentWindow();
}

X11WindowMark::~X11WindowMark()
{
    if (component != nullptr)
        component->removeComponentListener (this);
}

// JUCE reports a new peer as a change of the component's own hierarchy.
void X11WindowMark::componentParentHierarchyChanged (juce::Component&)
{
    markCurrentWindow();
}

void X11WindowMark::componentBeingDeleted (juce::Component& deleted)
{
    deleted.removeComponentListener (this);
    component = nullptr;
    markedWindow = 0;
}

void X11WindowMark::markCurrentWindow()
{
    if (component == nullptr)
        return;

    const auto window = X11WindowState::getNativeWindow (*component);

    if (window == 0)
    {
        markedWindow = 0;
        return;
    }

    // Set every time: a new window may reuse the id of the one it replaced.
    markedWindow = X11WindowState::setMark (*component, property) ? window : 0;
}
