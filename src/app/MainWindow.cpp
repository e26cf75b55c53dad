#include "app/MainWindow.h"

#include "deck/MainComponent.h"
#include "platform/X11SizeHints.h"
#include "platform/X11WindowState.h"

namespace
{
    constexpr int deckWidth = 800, deckHeight = 450;
    constexpr int boxWatchIntervalMs = 100;

    // Any client our rule produces is within half a pixel of 16:9 at the smallest size: the window
    // manager's proportion is held to that band, so it never fights the snap that follows.
    X11SizeHints::Limits deckLimits (juce::BorderSize<int> frame)
    {
        using C = ClientAspectConstrainer;
        const auto tolerance = 0.6 / (double) C::minimumClientHeight;
        const juce::Point<int> framePart { frame.getLeftAndRight(), frame.getTopAndBottom() };

        X11SizeHints::Limits limits;
        limits.minimum = juce::Point<int> { C::minimumClientWidth, C::minimumClientHeight } + framePart;
        limits.maximum = juce::Point<int> { C::maximumClientWidth, C::maximumClientHeight } + framePart;
        limits.minAspect = C::aspect * (1.0 - tolerance);
        limits.maxAspect = C::aspect * (1.0 + tolerance);
        limits.base = framePart;
        return limits;
    }
}

LUMBRIXApplication::MainWindow::MainWindow (const juce::String& name, DeckEnvironment deckEnvironment)
    : juce::DocumentWindow (name, juce::Colour (backgroundColour),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      aspectConstrainer ([this] { return getContentComponentBorder(); })
{
    setUsingNativeTitleBar (true);
    setConstrainer (nullptr);
    setResizable (true, false);
    setConstrainer (&aspectConstrainer);
    setWantsKeyboardFocus (true);

    // The deck applies the stored on-top flag through its setter here, before the first show.
    auto* deck = new MainComponent (std::move (deckEnvironment));
    deck->setFullscreenHandlers ([this] { toggleFullScreen(); }, [this] { return isInFullScreen; });
    deck->setAlwaysOnTopHandlers ([this] (bool onTop) { setDeckAlwaysOnTop (onTop); }, [this] { return alwaysOnTop; });
    setContentOwned (deck, false);
    setContentComponentSize (deckWidth, deckHeight);

    setContentComponentSize (deckWidth, deckHeight);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    // JUCE places a new window once more at its first paint, which rewrites the size hints
    // without a move or resize to say so: that paint is done before the hints are set.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();

    shown = true;
    settledBounds = getBounds();
    applySizeHints();

    // Until something in the window has the focus, real keys reach no keyPressed.
    toFront (true);
    takeFocusIfNothingHasIt();
}

LUMBRIXApplication::MainWindow::~MainWindow()
{
    stopTimer();
    cancelPendingUpdate();
    clearContentComponent();

    // Off the desktop first: with a native title bar a constrainer change would recreate the window.
    removeFromDesktop();
    setConstrainer (nullptr);
}

LUMBRIXApplication::MainWindow::FullScreenPlacement LUMBRIXApplication::MainWindow::placeFullScreen (juce::Rectangle<int> area)
{
    FullScreenPlacement placement;
    const auto a = area.getWidth(), b = area.getHeight();

    if (a <= 0 || b <= 0)
        return placement;

    const auto aspect = ClientAspectConstrainer::aspect;
    const auto size = (double) a / (double) b > aspect ? juce::Point<int> (juce::roundToInt (b * aspect), b)
                                                       : juce::Point<int> (a, juce::roundToInt (a / aspect));

    placement.bounds = juce::Rectangle<int> (area.getX() + a / 2 - size.x / 2, area.getY() + b / 2 - size.y / 2, size.x, size.y);
    placement.exact = std::abs (size.x - a) <= 1 && std::abs (size.y - b) <= 1;
    return placement;
}

MainComponent* LUMBRIXApplication::MainWindow::getDeck() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}

void LUMBRIXApplication::MainWindow::toggleFullScreen()
{
    if (isInFullScreen)
        leaveFullScreen();
    else
        enterFullScreen();
}

void LUMBRIXApplication::MainWindow::enterFullScreen()
{
    if (isInFullScreen)
        return;

    savedBounds = getBounds();

    FullScreenPlacement placement;

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (savedBounds))
        placement = placeFullScreen (display->totalArea);

    isInFullScreen = true;
    usedKioskFullScreen = false;

    // The title bar, the constrainer and the resizable flag stay: changing any of them recreates a
    // natively titled window, and only a resizable one can be restored by the window manager.
    // The limits go.
    X11SizeHints::clear (*this);

    if (placement.bounds.has_value())
        setBounds (*placement.bounds);

    // On a display that is not 16:9 as well: the window covers it, and the deck draws its face at
    // 16:9 in the middle. A bare rectangle there would need the frame taken off the live window,
    // and JUCE goes on placing a window by the frame it measured first, so it would land off by
    // the old title bar.
    usedKioskFullScreen = X11WindowState::setFullScreen (*this, true);

    toFront (true);
    grabKeyboardFocus();
}

void LUMBRIXApplication::MainWindow::leaveFullScreen()
{
    if (! isInFullScreen)
        return;

    if (usedKioskFullScreen)
    {
        X11WindowState::setFullScreen (*this, false);
        usedKioskFullScreen = false;
    }

    isInFullScreen = false;

    if (savedBounds.getWidth() < 1 || savedBounds.getHeight() < 1)
        setContentComponentSize (deckWidth, deckHeight);
    else
        setBounds (savedBounds);

    settledBounds = getBounds();
    applySizeHints();

    X11WindowState::setKeepAbove (*this, alwaysOnTop);
    toFront (true);
    grabKeyboardFocus();
}

void LUMBRIXApplication::MainWindow::setDeckAlwaysOnTop (bool shouldBeOnTop)
{
    alwaysOnTop = shouldBeOnTop;

    // Before the first show JUCE may recreate the window at no cost, and a window it creates on top
    // keeps its own boxes above it too.
    if (! shown)
    {
        juce::Component::setAlwaysOnTop (shouldBeOnTop);
        return;
    }

    X11WindowState::setKeepAbove (*this, shouldBeOnTop);

    if (shouldBeOnTop && ! isAlwaysOnTop())
    {
        startTimer (boxWatchIntervalMs);
        return;
    }

    stopTimer();

    for (auto& box : boxesKeptAbove)
        if (box != nullptr)
            X11WindowState::setKeepAbove (*box, false);

    boxesKeptAbove.clear();
}

void LUMBRIXApplication::MainWindow::timerCallback()
{
    // JUCE does not know the window is above others, so it opens its boxes as ordinary windows,
    // which would then sit behind it. Each one that opens now is put above too.
    boxesKeptAbove.removeIf ([] (const auto& box) { return box == nullptr; });

    for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
    {
        auto* modal = juce::Component::getCurrentlyModalComponent (i);
        auto* box = modal != nullptr ? modal->getTopLevelComponent() : nullptr;

        if (box == nullptr || box == this || ! box->isOnDesktop() || ! box->isShowing() || box->isAlwaysOnTop())
            continue;

        if (std::none_of (boxesKeptAbove.begin(), boxesKeptAbove.end(), [box] (const auto& b) { return b == box; })
            && X11WindowState::setKeepAbove (*box, true))
            boxesKeptAbove.add (box);
    }
}

bool LUMBRIXApplication::MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (isInFullScreen && key.isKeyCode (juce::KeyPress::escapeKey))
    {
        leaveFullScreen();
        return true;
    }

    if (auto* deck = getDeck())
        if (deck->handleShortcutKey (key))
            return true;

    return juce::DocumentWindow::keyPressed (key);
}

void LUMBRIXApplication::MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

void LUMBRIXApplication::MainWindow::moved()
{
    juce::DocumentWindow::moved();

    if (settledBounds.getWidth() == getWidth() && settledBounds.getHeight() == getHeight())
        settledBounds = getBounds();

    applySizeHints();
}

void LUMBRIXApplication::MainWindow::resized()
{
    juce::DocumentWindow::resized();
    applySizeHints();

    // A resize by the window manager never passes the constrainer: it is snapped afterwards.
    if (shown && ! isInFullScreen)
        triggerAsyncUpdate();
}

void LUMBRIXApplication::MainWindow::handleAsyncUpdate()
{
    if (isInFullScreen || ! isShowing() || isMinimised())
        return;

    const auto current = getBounds();
    const auto previous = settledBounds;

    // Which edges moved tells which one the window manager dragged.
    const bool top = current.getY() != previous.getY() && current.getBottom() == previous.getBottom();
    const bool bottom = current.getBottom() != previous.getBottom() && current.getY() == previous.getY();
    const bool left = current.getX() != previous.getX() && current.getRight() == previous.getRight();
    const bool right = current.getRight() != previous.getRight() && current.getX() == previous.getX();

    auto snapped = current;
    aspectConstrainer.checkBounds (snapped, previous, {}, top, left, bottom, right);
    settledBounds = snapped;

    if (snapped != current)
        setBounds (snapped);
}

void LUMBRIXApplication::MainWindow::applySizeHints()
{
    if (! shown || getPeer() == nullptr)
        return;

    if (isInFullScreen)
        X11SizeHints::clear (*this);
    else
        X11SizeHints::apply (*this, deckLimits (aspectConstrainer.getFrame()));
}

void LUMBRIXApplication::MainWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    applySizeHints();
}

void LUMBRIXApplication::MainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    if (isActiveWindow())
        takeFocusIfNothingHasIt();
}

void LUMBRIXApplication::MainWindow::takeFocusIfNothingHasIt()
{
    if (isShowing() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}
