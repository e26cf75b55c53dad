/*
 * Changes a fake deck's fields and reads back what the loopback panel's labels and toggle show.
 * State reaches the panel only when it asks through its callbacks, so a test either calls
 * refreshStatus() for an immediate look or pumps messages until the panel's own timer asks.
 * Requests go the other way, from a click on the toggle through setLoopbackEnabled into the deck's
 * list. The fixture holds the device manager and the deck, and each panel is local to a test body,
 * so the panel is destroyed first.
 */
#include "windows/LoopbackAudioSettingsComponent.h"

#include "common/MessagePump.h"
#include "platform/AudioDeviceTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

// Filled by name only: a positional brace list of six look-alike callbacks must not compile.
static_assert (! std::is_aggregate_v<LoopbackAudioSettingsComponent::Callbacks>);

namespace
{
    /** The deck's side of the panel, as a component so the panel can hold it safely. */
    struct FakeDeck : juce::Component
    {
        bool loopback = false, capturing = true, exclusive = false, refuse = false;
        double rate = 48000.0;
        int channels = 2;
        std::vector<bool> requests;

        void setLoopbackEnabled (bool on)
        {
            // Recorded before the refusal check, so a refused request still counts: the click test
            // waits for a second entry while loopback stays false.
            requests.push_back (on);

            // Only switching on can be refused; a request for off takes effect even with refuse
            // set.
            if (! (on && refuse))
                loopback = on;
        }
    };

    /** Builds the six callbacks the way the deck does: each answers a neutral value once the deck is gone. */
    std::unique_ptr<LoopbackAudioSettingsComponent> makePanel (juce::AudioDeviceManager& manager, FakeDeck& deck, bool initial)
    {
        // Each lambda copies this weak pointer instead of referring to the deck parameter, so the
        // deck may be deleted before the panel that holds the callbacks.
        juce::Component::SafePointer<FakeDeck> safe (&deck);

        LoopbackAudioSettingsComponent::Callbacks cb;
        // With the deck gone a request is dropped. The getters below then answer false, 0.0 and 0,
        // which the panel shows as "UNAVAILABLE", off and "--".
        cb.setLoopbackEnabled = [safe] (bool on) { if (auto* d = safe.getComponent()) d->setLoopbackEnabled (on); };
        cb.isLoopbackEnabled = [safe] { auto* d = safe.getComponent(); return d != nullptr && d->loopback; };
        cb.isCapturing = [safe] { auto* d = safe.getComponent(); return d != nullptr && d->capturing; };
        cb.getCaptureSampleRate = [safe] { auto* d = safe.getComponent(); return d != nullptr ? d->rate : 0.0; };
        cb.getCaptureChannelCount = [safe] { auto* d = safe.getComponent(); return d != nullptr ? d->channels : 0; };
        cb.isExclusiveModeDevice = [safe] { auto* d = safe.getComponent(); return d != nullptr && d->exclusive; };
        return std::make_unique<LoopbackAudioSettingsComponent> (manager, initial, std::move (cb));
    }

    class LoopbackPanelTest : public ::testing::Test
    {
    protected:
        juce::AudioDeviceManager manager;
        FakeDeck deck;
    };

    juce::Colour textColour (const juce::Label& label)
    {
        // findColour falls back to the look and feel when the label has no colour of its own, so a
        // match tells which colour is used, not where it was set.
        return label.findColour (juce::Label::textColourId);
    }
}

// The rate is shown in kHz without a trailing ".0", so 48000 gives "48", while 22050 is 22.05 and
// rounds to "22.1". One and two channels get names, 3 and 6 print as numbers, and a count of 0 or
// -1 drops the slash and what follows. A zero, negative or NaN rate gives "--" even beside a valid
// count of 2.
TEST (LoopbackPanelFormat, RateAndChannelsText)
{
    const struct { double rate; int channels; const char* text; } cases[] = {
        { 48000.0, 2, "48 kHz / Stereo" },
        { 44100.0, 6, "44.1 kHz / 6 ch" },
        { 96000.0, 1, "96 kHz / Mono" },
        { 22050.0, 2, "22.1 kHz / Stereo" },     // one decimal
        { 44100.0, 0, "44.1 kHz" },
        { 192000.0, 3, "192 kHz / 3 ch" },
        { 8000.0, -1, "8 kHz" },
        { 0.0, 2, "--" },
        { -48000.0, 2, "--" },
        { std::numeric_limits<double>::quiet_NaN(), 2, "--" },
    };

    for (auto& c : cases)
        EXPECT_EQ (LoopbackAudioSettingsComponent::formatCaptureFormat (c.rate, c.channels), juce::String (c.text))
            << c.rate << " Hz, " << c.channels << " ch";
}

// The rows fix an order of precedence: exclusive mode beats missing capture, and missing capture
// beats the on/off state. In the first row all three flags are true, so the status is the
// exclusive one, yet the toggle still reads ON.
TEST_F (LoopbackPanelTest, StatusFollowsTheDeck)
{
    const struct
    {
        bool exclusive, capturing, on;
        const char* status;
        juce::uint32 colour;
        // Only exclusive mode disables the toggle. Without capture it stays usable.
        bool enabled;
    } cases[] = {
        { true,  true,  true,  "UNAVAILABLE - EXCLUSIVE MODE", 0xffd59a82, false },
        { true,  false, false, "UNAVAILABLE - EXCLUSIVE MODE", 0xffd59a82, false },
        { false, false, true,  "UNAVAILABLE",                  0xffd59a82, true },
        { false, false, false, "UNAVAILABLE",                  0xffd59a82, true },
        { false, true,  true,  "ACTIVE",                       0xff9ed09e, true },
        { false, true,  false, "INACTIVE",                     0xffb8b9ad, true },
    };

    // One panel serves all rows, so a refresh must also undo what the row before left behind: the
    // third row has to enable the toggle that the second disabled.
    auto panel = makePanel (manager, deck, false);

    for (auto& c : cases)
    {
        deck.exclusive = c.exclusive;
        deck.capturing = c.capturing;
        deck.loopback = c.on;
        panel->refreshStatus();

        // Two pairs of rows share a status text; the suffix tells them apart in a failure message.
        const auto where = juce::String (c.status) + (c.on ? " on" : " off");
        EXPECT_EQ (panel->getStatusText().getText(), juce::String (c.status)) << where;
        EXPECT_EQ (textColour (panel->getStatusText()), juce::Colour (c.colour)) << where;
        EXPECT_EQ (panel->getLoopbackToggle().getToggleState(), c.on) << where;
        EXPECT_EQ (panel->getLoopbackToggle().getButtonText(), juce::String (c.on ? "LOOPBACK  ON" : "LOOPBACK  OFF")) << where;
        EXPECT_EQ (panel->getLoopbackToggle().isEnabled(), c.enabled) << where;
    }

    deck.rate = 44100.0;
    deck.channels = 6;
    panel->refreshStatus();
    EXPECT_EQ (panel->getFormatText().getText(), "44.1 kHz / 6 ch");
    EXPECT_TRUE (deck.requests.empty());   // showing the state never switches it
}

TEST_F (LoopbackPanelTest, FixedTextsColoursAndPlacement)
{
    // Nothing is refreshed or pumped below, so the constructor alone must have read the deck's
    // defaults, 48000.0 and 2, to show "48 kHz / Stereo".
    auto panel = makePanel (manager, deck, false);

    // The labels are held by reference because a juce::Label cannot be copied; the panel has to
    // outlive this array.
    const struct { const juce::Label& label; const char* text; juce::uint32 colour; juce::Justification justification; } labels[] = {
        { panel->getSourceCaption(), "SOURCE", 0xffd5c89e, juce::Justification::centredLeft },
        { panel->getSourceValue(), "Default System Output", 0xfff0e5bd, juce::Justification::centredLeft },
        { panel->getStatusCaption(), "STATUS", 0xffd5c89e, juce::Justification::centredLeft },
        { panel->getFormatText(), "48 kHz / Stereo", 0xffd5c89e, juce::Justification::centredRight },
        { panel->getNote(), "System output -> LUMBRIX meters (analysis only)", 0xffaeb9a9, juce::Justification::centredLeft },
    };

    for (auto& l : labels)
    {
        EXPECT_EQ (l.label.getText(), juce::String (l.text));
        EXPECT_EQ (textColour (l.label), juce::Colour (l.colour)) << l.text;
        EXPECT_EQ (l.label.getJustificationType(), l.justification) << l.text;
        // isVisible() is the label's own flag, so it can hold although the panel is never put on
        // the desktop. isShowing() would be false here.
        EXPECT_TRUE (l.label.isVisible()) << l.text;
    }

    EXPECT_EQ (panel->getLoopbackToggle().getTooltip(),
               "Meter the default system output in LUMBRIX. Captured audio is not re-output by LUMBRIX.");
    EXPECT_TRUE (panel->getDeviceSelector().isVisible());
    EXPECT_TRUE (panel->isTimerRunning());
    // The time limits in the click test below are built on this period.
    EXPECT_EQ (panel->getTimerInterval(), 250);
}

TEST_F (LoopbackPanelTest, EmptyCallbacksShowTheBoxAsGiven)
{
    for (const bool initial : { true, false })
    {
        // Built directly because makePanel() fills in all six callbacks. With none set, the
        // initial value is the only source for the toggle's state.
        LoopbackAudioSettingsComponent panel (manager, initial, {});

        EXPECT_EQ (panel.getLoopbackToggle().getToggleState(), initial);
        EXPECT_EQ (panel.getLoopbackToggle().getButtonText(), juce::String (initial ? "LOOPBACK  ON" : "LOOPBACK  OFF"));
        EXPECT_TRUE (panel.getLoopbackToggle().isEnabled());
        EXPECT_EQ (panel.getStatusText().getText(), "UNAVAILABLE");
        EXPECT_EQ (panel.getFormatText().getText(), "--");

        // The box still toggles itself, and the next refresh keeps what it shows.
        panel.getLoopbackToggle().triggerClick();
        // triggerClick() only posts the click, so the state cannot change until messages are
        // pumped.
        ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return panel.getLoopbackToggle().getToggleState() != initial; }, 1000));
        panel.refreshStatus();
        // Taking the absent isLoopbackEnabled for "off" would fail here for the box that started
        // at false and was clicked on.
        EXPECT_EQ (panel.getLoopbackToggle().getToggleState(), ! initial);
    }
}

TEST_F (LoopbackPanelTest, ClickSwitchesThroughTheDeckAndARefusalRevertsWithinARefresh)
{
    auto panel = makePanel (manager, deck, false);
    auto& box = panel->getLoopbackToggle();

    box.triggerClick();
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return ! deck.requests.empty(); }, 1000));
    EXPECT_EQ (deck.requests, std::vector<bool> { true });
    EXPECT_TRUE (deck.loopback);
    // No refresh is called, so the change must show by itself; 400 ms leaves room for one 250 ms
    // timer period.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return panel->getStatusText().getText() == "ACTIVE"; }, 400));

    // Switched off elsewhere (the L key): the panel follows.
    deck.loopback = false;
    // The deck does not tell the panel about this change. Only a timer tick can bring it over.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return ! box.getToggleState(); }, 400));
    EXPECT_EQ (box.getButtonText(), "LOOPBACK  OFF");

    // Refused (rates differ): the box shows on until the next refresh puts it back.
    deck.refuse = true;
    box.triggerClick();
    // The two entries must be the two clicks. Had the panel's own switch back to off gone out as a
    // request, the list would already hold { true, false } and the check of back() would fail.
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return deck.requests.size() == 2; }, 1000));
    EXPECT_EQ (deck.requests.back(), true);
    // Timed from the delivered click, so the revert has one 250 ms period plus 60 ms of slack. The
    // longer wait of 1000 ms lets a late revert be measured instead of just timing out.
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (lumbrix::test::pumpUntil ([&] { return ! box.getToggleState(); }, 1000));
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - clicked, 250.0 + 60.0);
    EXPECT_EQ (panel->getStatusText().getText(), "INACTIVE");
}

TEST_F (LoopbackPanelTest, PanelWhoseDeckIsGone)
{
    // A deck on the heap, apart from the fixture's, so that it can be deleted while the panel
    // lives.
    auto gone = std::make_unique<FakeDeck>();
    gone->loopback = true;
    auto panel = makePanel (manager, *gone, true);
    EXPECT_EQ (panel->getStatusText().getText(), "ACTIVE");

    gone.reset();
    panel->refreshStatus();

    EXPECT_EQ (panel->getStatusText().getText(), "UNAVAILABLE");
    EXPECT_EQ (panel->getLoopbackToggle().getButtonText(), "LOOPBACK  OFF");
    // Unlike the panel with empty callbacks, this one has a getter, and its answer of false
    // overrides the box's last state.
    EXPECT_FALSE (panel->getLoopbackToggle().getToggleState());
    EXPECT_EQ (panel->getFormatText().getText(), "--");

    panel->getLoopbackToggle().triggerClick();   // reaches nothing
    // Longer than one timer period, so the click is handled and a refresh follows that puts the
    // box back to off.
    lumbrix::test::pumpMessages (300);
    EXPECT_FALSE (panel->getLoopbackToggle().getToggleState());
}

TEST_F (LoopbackPanelTest, LayoutAtTheDialogSize)
{
    auto panel = makePanel (manager, deck, false);
    panel->setSize (590, 450);

    using R = juce::Rectangle<int>;
    // A margin of 10 leaves 570 x 430. The rows stack from y = 10 with heights 30, 24, 24 and 24,
    // which puts their tops at 10, 40, 64 and 88.
    EXPECT_EQ (panel->getLoopbackToggle().getBounds(), R (10, 10, 570, 30));
    EXPECT_EQ (panel->getSourceCaption().getBounds(), R (10, 40, 76, 24));
    EXPECT_EQ (panel->getSourceValue().getBounds(), R (86, 40, 494, 24));
    EXPECT_EQ (panel->getStatusCaption().getBounds(), R (10, 64, 76, 24));
    // The caption takes 76 from the left and the format text 180 from the right, so the status
    // keeps 570 - 76 - 180 = 314.
    EXPECT_EQ (panel->getStatusText().getBounds(), R (86, 64, 314, 24));
    EXPECT_EQ (panel->getFormatText().getBounds(), R (400, 64, 180, 24));
    // The header ends at 88 + 24 = 112; a gap of 12 then puts the selector at 124.
    EXPECT_EQ (panel->getNote().getBounds(), R (10, 88, 570, 24));

    // JUCE's selector then fits its own height to its rows; where it starts and its width are ours.
    EXPECT_EQ (panel->getDeviceSelector().getPosition(), juce::Point<int> (10, 124));
    EXPECT_EQ (panel->getDeviceSelector().getWidth(), 570);
}

TEST_F (LoopbackPanelTest, TinySizesGiveNoNegativeSizes)
{
    auto panel = makePanel (manager, deck, false);

    // The sizes sit around the points where space runs out: 20 x 20 is all margin, 21 x 21 leaves
    // one pixel, and 590 x 125 ends its inner area at 115, between the header's end at 112 and the
    // selector's usual 124.
    const std::pair<int, int> sizes[] = { { 0, 0 }, { 5, 5 }, { 20, 20 }, { 21, 21 }, { 60, 40 },
                                          { 90, 70 }, { 300, 100 }, { 30, 500 }, { 590, 125 } };

    for (auto [w, h] : sizes)
    {
        panel->setSize (w, h);

        for (auto* child : panel->getChildren())
        {
            if (child == &panel->getDeviceSelector())
            {
                // It sizes its own height; its place and width follow the panel.
                EXPECT_EQ (child->getWidth(), juce::jmax (0, w - 20)) << w << "x" << h;
                EXPECT_LE (child->getY(), juce::jmax (10, h - 10)) << w << "x" << h;
                continue;
            }

            EXPECT_GE (child->getWidth(), 0) << w << "x" << h;
            EXPECT_GE (child->getHeight(), 0) << w << "x" << h;
            // Below 20 pixels the inner area is empty but may still start at the margin, hence the
            // floor of 10: at 5 x 5 the limit is jmax (10, -5) = 10.
            EXPECT_LE (child->getRight(), juce::jmax (10, w - 10)) << w << "x" << h;
            EXPECT_LE (child->getBottom(), juce::jmax (10, h - 10)) << w << "x" << h;
        }
    }

    // The inner area is 280 x 80, from y = 10 to 90. The first three rows use 30 + 24 + 24 = 78,
    // so the note gets 2 and the selector starts at the bottom edge.
    panel->setSize (300, 100);
    EXPECT_EQ (panel->getNote().getHeight(), 2);   // the header takes the whole height first
    EXPECT_EQ (panel->getDeviceSelector().getY(), 90);
    EXPECT_EQ (panel->getFormatText().getWidth(), 180);
    EXPECT_EQ (panel->getStatusText().getWidth(), 280 - 76 - 180);
}

namespace
{
    // Visits the whole tree, because JUCE's selector nests its rows in child components.
    // Visibility is not checked, so a hidden label counts as found.
    void collectTexts (juce::Component& c, juce::StringArray& labels, juce::StringArray& buttons)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            labels.add (label->getText());
        else if (auto* button = dynamic_cast<juce::Button*> (&c))
            buttons.add (button->getButtonText());

        for (auto* child : c.getChildren())
            collectTexts (*child, labels, buttons);
    }
}

TEST_F (LoopbackPanelTest, SelectorOffersOutputsOnlyWithItsAdvancedOptionsShown)
{
    // An output through the sound server, when there is one.
    manager.initialise (0, 2, nullptr, true);

    // The selector builds its rate and buffer rows only for an open device, so without one the
    // labels expected below could not appear.
    if (manager.getCurrentAudioDevice() == nullptr)
        GTEST_SKIP() << "no audio output here: " << manager.getCurrentAudioDeviceType();

    auto panel = makePanel (manager, deck, false);
    panel->setSize (590, 450);

    juce::StringArray labels, buttons;
    collectTexts (panel->getDeviceSelector(), labels, buttons);

    for (auto* shown : { "Audio device type:", "Output:", "Active output channels:", "Sample rate:", "Audio buffer size:" })
        EXPECT_TRUE (labels.contains (shown)) << shown << " in " << labels.joinIntoString (" | ");

    for (auto* absent : { "Input:", "Active input channels:", "Active MIDI inputs:", "MIDI Output:" })
        EXPECT_FALSE (labels.contains (absent)) << absent;

    // JUCE adds this button when the advanced rows are folded away; its absence goes with the rate
    // and buffer labels being there from the start.
    EXPECT_FALSE (buttons.contains ("Show advanced settings...")) << buttons.joinIntoString (" | ");
    manager.closeAudioDevice();
}

TEST_F (LoopbackPanelTest, NoDeviceTypeHereIsExclusive)
{
    // Wired as the deck wires it: the one platform test on the current device type.
    LoopbackAudioSettingsComponent::Callbacks cb;
    cb.setLoopbackEnabled = [] (bool) {};
    cb.isLoopbackEnabled = [] { return false; };
    cb.isCapturing = [] { return true; };
    cb.getCaptureSampleRate = [] { return 48000.0; };
    cb.getCaptureChannelCount = [] { return 2; };
    // Asks for the current type at each call, so one panel follows the type changes in the loop.
    // Capturing this is enough, as the fixture outlives the panel.
    cb.isExclusiveModeDevice = [this] { return AudioDeviceTypes::isExclusiveModeDevice (manager.getCurrentAudioDeviceType()); };
    auto panel = std::make_unique<LoopbackAudioSettingsComponent> (manager, false, std::move (cb));

    const auto& types = manager.getAvailableDeviceTypes();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE (types.isEmpty());

    for (auto* type : types)
    {
        manager.setCurrentAudioDeviceType (type->getTypeName(), false);
        panel->refreshStatus();

        // Confirms that the switch took place; otherwise several passes could test the same type.
        EXPECT_EQ (manager.getCurrentAudioDeviceType(), type->getTypeName());
        EXPECT_TRUE (panel->getLoopbackToggle().isEnabled()) << type->getTypeName();
        EXPECT_EQ (panel->getStatusText().getText(), "INACTIVE") << type->getTypeName();
    }

    manager.closeAudioDevice();
}
