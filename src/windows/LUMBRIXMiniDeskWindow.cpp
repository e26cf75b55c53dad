#include "windows/LUMBRIXMiniDeskWindow.h"

#include "controls/GlobalLookAndFeels.h"
#include "platform/X11SizeHints.h"
#include "platform/X11WindowState.h"

namespace
{
    const char* const vuCalNames[] = { "-18 dBFS", "-14 dBFS", "-12 dBFS", "-9 dBFS", "-6 dBFS", "-4 dBFS" };

    /** Applies the size limits and the fixed proportion to the content area rather than to the whole
        window, so the 4-pixel resize border round the content does not skew the meters' 664:208. */
    class ContentAreaConstrainer final : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit ContentAreaConstrainer (juce::ResizableWindow& w) : window (w) {}

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override
        {
            const auto border = window.getContentComponentBorder();
            auto inner = border.subtractedFrom (bounds);

            juce::ComponentBoundsConstrainer::checkBounds (inner, border.subtractedFrom (previousBounds),
                                                           limits.isEmpty() ? limits : border.subtractedFrom (limits),
                                                           isStretchingTop, isStretchingLeft,
                                                           isStretchingBottom, isStretchingRight);
            bounds = border.addedTo (inner);
        }

    private:
        juce::ResizableWindow& window;
    };
}

LUMBRIXMiniDeskWindow::LUMBRIXMiniDeskWindow (AnalogVUMeter* leftMeter, AnalogVUMeter* rightMeter, Callbacks callbacksIn)
    : juce::DocumentWindow ("LUMBRIX Mini Desk", LUMBRIXMiniDeskContent::backgroundColour, juce::DocumentWindow::closeButton, false),
      callbacks (std::move (callbacksIn))
{
    // No title bar: JUCE's own one at height 0, and the content moves the window.
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);

    // Marked above before the native window exists, so JUCE creates it above and counts it: the
    // dialogs JUCE opens then stay above it too. Later changes go to the window manager on this
    // very window, since JUCE's own always-on-top would recreate the native window on X11.
    juce::DocumentWindow::setAlwaysOnTop (true);
    setResizable (true, false);

    content = new LUMBRIXMiniDeskContent (leftMeter, rightMeter);
    content->onSkinCycle = [this] { cycleSkin(); };
    content->onMenuRequested = [this] (juce::Point<int> p) { showContextMenu (p); };

    setContentOwned (content, false);
    contentConstrainer = std::make_unique<ContentAreaConstrainer> (*this);
    setConstrainer (contentConstrainer.get());
    setContentComponentSize (LUMBRIXMiniDeskContent::designWidth, LUMBRIXMiniDeskContent::designHeight);
    contentConstrainer->setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    contentConstrainer->setFixedAspectRatio (aspectRatio);

    // Added to the desktop once everything that shapes the native window is set.
    addToDesktop();
    setBoundsConstrained (getBounds());
    centreWithSize (getWidth(), getHeight());

    applyAlwaysOnTop();
    updateRepainting();
}

LUMBRIXMiniDeskWindow::~LUMBRIXMiniDeskWindow()
{
    // The deck destroys this window first: nothing of the teardown may reach back into it.
    callbacks.setSkin = nullptr;
    callbacks.getSkin = nullptr;
    callbacks.setReferenceLevel = nullptr;
    callbacks.getReferenceLevel = nullptr;

    content->stopTimer();
    content->onSkinCycle = nullptr;
    content->onMenuRequested = nullptr;

    clearContentComponent();
    setConstrainer (nullptr);
}

juce::PopupMenu LUMBRIXMiniDeskWindow::createContextMenu() const
{
    const auto current = callbacks.getReferenceLevel ? callbacks.getReferenceLevel() : -9.0f;
    auto& look = GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel();

    juce::PopupMenu vuCal;
    vuCal.setLookAndFeel (&look);

    for (int i = 0; i < (int) std::size (vuCalPresets); ++i)
        vuCal.addItem (vuCalMinus18 + i, vuCalNames[i], true, current == vuCalPresets[i]);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSubMenu ("VU CAL", vuCal);
    menu.addSeparator();
    menu.addItem (alwaysOnTopItem, "Always on Top", true, alwaysOnTop);
    menu.addItem (resetSizeItem, "Reset Size");
    menu.addSeparator();
    menu.addItem (closeItem, "Close Mini Desk");
    return menu;
}

void LUMBRIXMiniDeskWindow::showContextMenu (juce::Point<int> screenPosition)
{
    const auto w = content != nullptr ? (float) content->getWidth() : (float) LUMBRIXMiniDeskContent::designWidth;
    const auto h = content != nullptr ? (float) content->getHeight() : (float) LUMBRIXMiniDeskContent::designHeight;
    const auto scale = juce::jmax (0.1f, juce::jmin (h / (float) LUMBRIXMiniDeskContent::designHeight,
                                                     w / (float) LUMBRIXMiniDeskContent::designWidth));

    GlobalLookAndFeels::miniDeskPopupMenuLookAndFeel().setScale (scale);

    juce::Component::SafePointer<LUMBRIXMiniDeskWindow> safeThis (this);

    createContextMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }),
                                       [safeThis] (int result)
                                       {
                                           if (auto* window = safeThis.getComponent())
                                               window->handleMenuResult (result);
                                       });
}

void LUMBRIXMiniDeskWindow::handleMenuResult (int itemId)
{
    if (itemId >= vuCalMinus18 && itemId <= vuCalMinus4)
    {
        if (callbacks.setReferenceLevel)
            callbacks.setReferenceLevel (vuCalPresets[itemId - vuCalMinus18]);
    }
    else if (itemId == alwaysOnTopItem)
    {
        alwaysOnTop = ! alwaysOnTop;
        applyAlwaysOnTop();
    }
    else if (itemId == resetSizeItem)
    {
        resetSize();
    }
    else if (itemId == closeItem)
    {
        setVisible (false);
    }
}

void LUMBRIXMiniDeskWindow::cycleSkin()
{
    if (callbacks.setSkin && callbacks.getSkin)
        callbacks.setSkin (AnalogVUMeter::nextSkin (callbacks.getSkin()));
}

void LUMBRIXMiniDeskWindow::resetSize()
{
    const auto centre = getBounds().getCentre();
    setContentComponentSize (LUMBRIXMiniDeskContent::designWidth, LUMBRIXMiniDeskContent::designHeight);
    setCentrePosition (centre);
}

void LUMBRIXMiniDeskWindow::closeButtonPressed()
{
    setVisible (false);
}

void LUMBRIXMiniDeskWindow::setVisible (bool shouldBeVisible)
{
    // The window manager drops the state of a withdrawn window; an unmapped window carries the
    // wish in its property, which the manager reads when the window is mapped again.
    if (shouldBeVisible && ! isVisible())
        applyAlwaysOnTop();

    juce::DocumentWindow::setVisible (shouldBeVisible);

    // JUCE places a new window once more at its first paint, rewriting the size hints without a
    // move or resize to say so: that paint is done now, then the hints are set.
    if (shouldBeVisible)
    {
        if (auto* peer = getPeer())
            peer->performAnyPendingRepaintsNow();

        applySizeHints();
    }
}

void LUMBRIXMiniDeskWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    updateRepainting();
}

void LUMBRIXMiniDeskWindow::moved()
{
    juce::DocumentWindow::moved();
    applySizeHints();
}

void LUMBRIXMiniDeskWindow::resized()
{
    juce::DocumentWindow::resized();
    applySizeHints();

    // The window manager keeps to the hints only roughly where a limit and the proportion meet:
    // its result is snapped to the constrainer's afterwards.
    if (contentConstrainer == nullptr || ! isShowing())
        return;

    auto constrained = getBounds();
    contentConstrainer->checkBounds (constrained, getBounds(), {}, false, false, false, false);

    if (constrained != getBounds())
    {
        juce::Component::SafePointer<LUMBRIXMiniDeskWindow> safeThis (this);
        juce::MessageManager::callAsync ([safeThis]
        {
            if (safeThis != nullptr && safeThis->isShowing())
                safeThis->setBoundsConstrained (safeThis->getBounds());
        });
    }
}

void LUMBRIXMiniDeskWindow::applySizeHints()
{
    // The window manager's own resizes (Alt+drag) follow these; JUCE sets none for a window without
    // a native title bar, and rewrites them at every bounds change.
    if (getPeer() == nullptr)
        return;

    const auto border = getContentComponentBorder();
    const juce::Point<int> frame { border.getLeftAndRight(), border.getTopAndBottom() };
    const auto tolerance = 0.6 / (double) minimumHeight;

    X11SizeHints::Limits limits;
    limits.minimum = juce::Point<int> { minimumWidth, minimumHeight } + frame;
    limits.maximum = juce::Point<int> { maximumWidth, maximumHeight } + frame;
    limits.minAspect = aspectRatio * (1.0 - tolerance);
    limits.maxAspect = aspectRatio * (1.0 + tolerance);
    limits.base = frame;
    X11SizeHints::apply (*this, limits);
}

void LUMBRIXMiniDeskWindow::applyAlwaysOnTop()
{
    X11WindowState::setKeepAbove (*this, alwaysOnTop);
}

void LUMBRIXMiniDeskWindow::updateRepainting()
{
    // Hidden only: JUCE on X11 does not reliably report a restore from minimised, and a repaint
    // stopped then would leave the needles frozen.
    if (content != nullptr)
        content->setRepainting (isVisible());
}
