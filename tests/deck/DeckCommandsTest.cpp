/*
 * Tests the deck's commands from each side they are reached: shortcut keys, the main menu, the
 * context menu and right clicks. Menus are built by the deck and flattened into a map by item id,
 * so that texts, ticks and enabled states can be checked without opening them; commands are then
 * run by passing an id to handleContextMenuCommand, which takes ids of both menus. DeckPlayRig
 * supplies the deck together with a temporary folder, a recording notifier and settings that can
 * be read back. The tables of cases run in order on one deck, and many rows rely on the state left
 * by the rows before. Tests that need focus or open menus are skipped without a display.
 */
#include "common/RequiredServices.h"
#include "common/MessagePump.h"
#include "deck/DeckPlayRig.h"
#include "deck/MyStylesXml.h"

#include <gtest/gtest.h>

#include <map>

using lumbrix::test::DeckPlayRig;

namespace
{
    // Holds copies of what the tests compare, so a result stays valid after the temporary menu it
    // was read from is gone.
    struct Item
    {
        juce::String text;
        bool enabled, ticked;
    };

    // Every item of a menu and its submenus by id; submenu names in order.
    void walk (const juce::PopupMenu& menu, std::map<int, Item>& items, juce::StringArray& submenus)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
            {
                // An entry that opens a submenu is noted by name only and never enters the map,
                // even if it has an id.
                submenus.add (item.text);
                walk (*item.subMenu, items, submenus);
            }
            else if (item.itemID != 0)
            {
                // Id 0 belongs to entries that cannot be chosen, such as separators. Should an id
                // occur twice, the later item replaces the earlier one.
                items[item.itemID] = { item.text, item.isEnabled, item.isTicked };
            }
        }
    }

    std::map<int, Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::map<int, Item> items;
        juce::StringArray submenus;
        walk (menu, items, submenus);
        return items;
    }

    // Looks at the top level only and gives null when no submenu has that name. The pointer
    // belongs to the menu passed in, which must outlive it.
    const juce::PopupMenu* subMenuNamed (const juce::PopupMenu& menu, const juce::String& name)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().subMenu != nullptr && it.getItem().text == name)
                return it.getItem().subMenu.get();

        return nullptr;
    }

    juce::KeyPress key (int code, int mods = 0)
    {
        // The text character is left at 0, so a shortcut has to be recognised by key code and
        // modifiers alone.
        return juce::KeyPress (code, juce::ModifierKeys (mods), 0);
    }

    // Written out in full and not built from the key table, so that any change to a binding or its
    // wording shows up as a difference.
    const juce::String shortcutsText =
        "KEYBOARD\nSpace   Play / Pause\nS   Stop\nCtrl + O   Open\nV   Default / PRO VIEW\nF   Fullscreen\nEsc   Exit Fullscreen\n"
        "L   Loopback On / Off\nX   Swap\nM   Mute On / Off\nLeft / Right   Seek -5 s / +5 s\nCtrl + Left / Right   Previous / Next Track\n"
        "Up / Down   Volume +5% / -5%\n[ / ]   VU CAL Previous / Next\n\nMOUSE\nVU badge   Change VU Theme\n"
        "DEFAULT Spectrum double-click   PRO VIEW\nPRO Digital FFT double-click   DEFAULT VIEW\nVolume double-click   100%\n"
        "VU CLIP pivot / STEREO PEAK click   Clear all CLIP";
}

TEST (DeckCommands, KeysDoTheirActionsAndModifiedKeysAreNotOurs)
{
    juce::StringArray choosers;
    DeckPlayRig rig ({ { "Test Out" } }, [&choosers] (DeckEnvironment& e)
    {
        // Takes the place of the real file chooser: no window opens, and the size of the list is
        // the number of times Open was asked for.
        e.launchChooser = [&choosers] (juce::FileChooser&, int, std::function<void (const juce::Array<juce::File>&)>)
        {
            choosers.add (juce::String (choosers.size()));
        };
    });
    auto& deck = *rig.deck;
    auto& c = deck.getControls();
    auto& transport = deck.getAudioChain().getTransport();
    // Long enough that the seeks to 5 s and 10 s do not run into the end of the track.
    const auto first = lumbrix::test::writeToneWav (rig.env.folder.file ("first.wav"), 20.0);
    const auto second = lumbrix::test::writeToneWav (rig.env.folder.file ("second.wav"), 20.0);
    rig.setPlaylist ({ first, second });
    // The track is loaded without playing, so until Space is pressed the position moves only
    // through the seek keys.
    ASSERT_TRUE (rig.walk (0, false));
    // Starts in the middle of the range, so that one 5% step up to 0.55 and one back to 0.5 cannot
    // be cut off at an end. The synchronous notification lets the deck follow before the first
    // key.
    c.mainVolumeKnob.setValue (0.5, juce::sendNotificationSync);
    const auto volume = [&c] { return c.mainVolumeKnob.getValue(); };
    const auto current = [&deck] { return deck.getPlaylist().getCurrentIndex(); };

    int fullscreenToggles = 0;
    // Stands in for the window: the first function counts the requests to toggle, the second
    // reports that it is not fullscreen.
    deck.setFullscreenHandlers ([&fullscreenToggles] { ++fullscreenToggles; }, [] { return false; });

    using K = juce::KeyPress;
    using M = juce::ModifierKeys;

    // One key press, whether the deck should claim it, and what must hold afterwards. A key that
    // is not claimed stays free for other handlers.
    struct Case
    {
        const char* label;
        juce::KeyPress press;
        bool handled;
        std::function<void()> check;
    };

    // The order matters. VU CAL goes to -6, then -9, then -12 dB in steps of 3, and each toggle is
    // undone by a later row. Rows with an unwanted modifier check the value once more to prove
    // that nothing moved: Shift+Up leaves the volume at 0.5. Letters appear in both cases because
    // the two have different key codes. In Loopback, M is still claimed although mute stays off.
    const Case cases[] = {
        { "Right seeks on", key (K::rightKey), true, [&] { EXPECT_NEAR (transport.getCurrentPosition(), 5.0, 0.1); } },
        { "Right again", key (K::rightKey), true, [&] { EXPECT_NEAR (transport.getCurrentPosition(), 10.0, 0.1); } },
        { "Left seeks back", key (K::leftKey), true, [&] { EXPECT_NEAR (transport.getCurrentPosition(), 5.0, 0.1); } },
        { "Up", key (K::upKey), true, [&] { EXPECT_NEAR (volume(), 0.55, 1e-6); } },
        { "Down", key (K::downKey), true, [&] { EXPECT_NEAR (volume(), 0.5, 1e-6); } },
        { "Shift+Up", key (K::upKey, M::shiftModifier), false, [&] { EXPECT_NEAR (volume(), 0.5, 1e-6); } },
        { "]", key (']'), true, [&] { EXPECT_FLOAT_EQ (c.vuCalKnob.getReferenceDb(), -6.0f); } },
        { "[", key ('['), true, [&] { EXPECT_FLOAT_EQ (c.vuCalKnob.getReferenceDb(), -9.0f); } },
        { "[ again", key ('['), true, [&] { EXPECT_FLOAT_EQ (c.vuCalKnob.getReferenceDb(), -12.0f); } },
        { "Ctrl+Right: next", key (K::rightKey, M::ctrlModifier), true, [&] { EXPECT_EQ (current(), 1); } },
        { "Ctrl+Left: previous", key (K::leftKey, M::ctrlModifier), true, [&] { EXPECT_EQ (current(), 0); } },
        { "Ctrl+Shift+Right", key (K::rightKey, M::ctrlModifier | M::shiftModifier), false, [&] { EXPECT_EQ (current(), 0); } },
        { "Alt+Right", key (K::rightKey, M::altModifier), false, [&] { EXPECT_EQ (current(), 0); } },
        { "Ctrl+O opens", key ('O', M::ctrlModifier), true, [&] { EXPECT_EQ (choosers.size(), 1); } },
        { "Ctrl+o opens", key ('o', M::ctrlModifier), true, [&] { EXPECT_EQ (choosers.size(), 2); } },
        { "O alone", key ('O'), false, [&] { EXPECT_EQ (choosers.size(), 2); } },
        { "Space plays", key (K::spaceKey), true, [&] { EXPECT_TRUE (transport.isPlaying()); } },
        { "Space pauses", key (K::spaceKey), true, [&] { EXPECT_FALSE (transport.isPlaying()); } },
        { "s stops", key ('s'), true, [&] { EXPECT_FALSE (transport.isPlaying()); EXPECT_FALSE (deck.getPlayState().playbackPaused); } },
        { "V: PRO VIEW", key ('V'), true, [&] { EXPECT_EQ (deck.getViewMode(), ViewMode::proView); } },
        { "v: back", key ('v'), true, [&] { EXPECT_EQ (deck.getViewMode(), ViewMode::defaultView); } },
        { "x swaps", key ('x'), true, [&] { EXPECT_TRUE (deck.isLowerPanelsSwapped()); } },
        { "X swaps back", key ('X'), true, [&] { EXPECT_FALSE (deck.isLowerPanelsSwapped()); } },
        { "f asks the window", key ('f'), true, [&] { EXPECT_EQ (fullscreenToggles, 1); } },
        { "m mutes", key ('m'), true, [&] { EXPECT_TRUE (c.muteButton.getToggleState()); } },
        { "M unmutes", key ('M'), true, [&] { EXPECT_FALSE (c.muteButton.getToggleState()); } },
        { "L: Loopback on", key ('L'), true, [&] { EXPECT_TRUE (deck.isLoopbackActive()); EXPECT_TRUE (c.loopbackButton.getToggleState()); } },
        { "M in Loopback changes nothing", key ('M'), true, [&] { EXPECT_FALSE (c.muteButton.getToggleState()); } },
        { "l: Loopback off", key ('l'), true, [&] { EXPECT_FALSE (deck.isLoopbackActive()); EXPECT_FALSE (c.loopbackButton.getToggleState()); } },
        { "Shift+L", key ('L', M::shiftModifier), false, [&] { EXPECT_FALSE (deck.isLoopbackActive()); } },
        { "Ctrl+L", key ('L', M::ctrlModifier), false, [&] { EXPECT_FALSE (deck.isLoopbackActive()); } },
        { "Alt+O", key ('O', M::altModifier), false, [&] { EXPECT_EQ (choosers.size(), 2); } },
        { "Ctrl+Shift+O", key ('O', M::ctrlModifier | M::shiftModifier), false, [&] { EXPECT_EQ (choosers.size(), 2); } },
        { "Shift+Space", key (K::spaceKey, M::shiftModifier), false, [&] { EXPECT_FALSE (transport.isPlaying()); } },
        { "Ctrl+Space", key (K::spaceKey, M::ctrlModifier), false, [&] { EXPECT_FALSE (transport.isPlaying()); } },
        { "Escape is the window's", key (K::escapeKey), false, [&] { EXPECT_EQ (fullscreenToggles, 1); } },
        { "Q", key ('Q'), false, {} },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        EXPECT_EQ (deck.handleShortcutKey (k.press), k.handled);

        // Calling an empty std::function throws, so a row without a check has to be passed over.
        if (k.check)
            k.check();
    }

    // F with no window to ask is still the deck's key.
    deck.setFullscreenHandlers ({}, {});
    // The key must be claimed without calling the handlers, which are empty now.
    EXPECT_TRUE (deck.handleShortcutKey (key ('F')));
}

TEST (DeckCommands, TheShortcutsTextComesFromTheKeyTable)
{
    // Pins the exact wording and layout; the loop below checks that the keys listed there really
    // lead to their actions.
    EXPECT_EQ (DeckCommands::getShortcutsText(), shortcutsText);

    // Every key the table binds is found again through its own line.
    for (const auto& line : DeckCommands::getKeyboardLines())
        for (const auto& binding : line.bindings)
        {
            SCOPED_TRACE (line.keys);
            // Ctrl is the one modifier a binding can ask for, so the press is rebuilt from the key
            // code and that flag.
            const auto found = DeckCommands::findAction (key (binding.keyCode, binding.ctrl ? juce::ModifierKeys::ctrlModifier : 0));
            ASSERT_TRUE (found.has_value());
            // A lookup yields one action, so if two lines bound the same key to different actions,
            // at least one of them would fail here.
            EXPECT_EQ (*found, binding.action);
        }
}

// Space reaches the window's handler even while a key has the focus; it must act once, not also click.
TEST (DeckCommands, SpaceOnAFocusedKeyPlaysOnce)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    // Loaded but not playing, so that a single Space has to start it.
    ASSERT_TRUE (deck.loadFile (lumbrix::test::writeToneWav (rig.env.folder.file ("tone.wav"), 2.0), false));

    // Passes the keys it receives on to the deck. The deck belongs to the rig and is only
    // borrowed: the window is declared later, so it is destroyed first and takes the deck out of
    // its children.
    struct Window final : public juce::Component
    {
        explicit Window (MainComponent& d) : deck (d)  { addAndMakeVisible (deck); setSize (800, 450); deck.setBounds (getLocalBounds()); }
        ~Window() override                             { removeChildComponent (&deck); }
        bool keyPressed (const juce::KeyPress& k) override { return deck.handleShortcutKey (k); }
        MainComponent& deck;
    } window (deck);

    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    lumbrix::test::pumpMessages (100);

    auto& button = deck.getControls().playPauseButton;
    // The button must be able to take the focus, or it would never be offered the key before the
    // window.
    button.setWantsKeyboardFocus (true);
    button.grabKeyboardFocus();
    lumbrix::test::pumpMessages (50);
    // Without the focus on the button the test would pass without proving anything, so it stops
    // here.
    ASSERT_TRUE (button.hasKeyboardFocus (false));

    ASSERT_NE (window.getPeer(), nullptr);
    // Sent through the peer to follow the route of a real key press: first the focused component,
    // then its parents up to the window.
    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::spaceKey));
    lumbrix::test::pumpMessages (50);
    // Space toggles, so playing means it acted an odd number of times: once as a shortcut. A click
    // on the button as well would have paused the track again.
    EXPECT_TRUE (deck.getAudioChain().getTransport().isPlaying());
}

TEST (DeckCommands, MainMenuItemsTicksAndEnabledStates)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;

    {
        SCOPED_TRACE ("no style");
        // Kept in a variable because the pointer to the "My Style" submenu below points into it.
        const auto menu = deck.createMainMenu();
        const auto items = itemsOf (menu);
        // The full set of ids. With the size compared first and each id looked up after, neither a
        // missing nor an additional item gets through.
        const std::vector<int> ids { 20001, 20010, 20011, 20012, 20020, 20021, 20022, 20030, 20031, 20032,
                                     20040, 20041, 20042, 20043, 20044, 20045, 20046, 20047, 20048, 20049,
                                     20060, 20061, 20062, 20063 };
        ASSERT_EQ (items.size(), ids.size());

        for (auto id : ids)
            EXPECT_EQ (items.count (id), 1u) << id;

        EXPECT_TRUE (items.at (20040).ticked);   // flatBlack at start
        EXPECT_EQ (items.at (20040).text, "Flat Black");
        EXPECT_EQ (items.at (20047).text, "Burnt Amber");
        // Ids 20010 to 20012 choose the VU skin, and ivory is the one in use at the start; 20020
        // shows the tooltips as on, 20021 shows always-on-top as off.
        EXPECT_TRUE (items.at (20010).ticked);
        EXPECT_TRUE (items.at (20020).ticked);
        EXPECT_FALSE (items.at (20021).ticked);
        EXPECT_FALSE (items.at (20022).ticked);

        const auto* styles = subMenuNamed (menu, "My Style");
        ASSERT_NE (styles, nullptr);
        int entries = 0;
        // The iterator also stops at separators, so the count covers every entry of the submenu,
        // not just those with an id.
        for (juce::PopupMenu::MenuItemIterator it (*styles); it.next();)
            ++entries;
        EXPECT_EQ (entries, 4);   // no separator
        EXPECT_TRUE (items.at (20060).enabled);
        // With no style stored, all three must be disabled; only 20060 can be used.
        EXPECT_FALSE (items.at (20061).enabled || items.at (20062).enabled || items.at (20063).enabled);
    }

    {
        SCOPED_TRACE ("styles, the second active");
        // Loads three styles with index 1 active. Styles get ids from 21000 upwards by index, so
        // 21001 carries the tick. The third has no name and is shown by its position, index 2 plus
        // 1, as "My Style 3".
        ASSERT_TRUE (deck.loadMyStylesXml (MyStylesXml::write ({ MyStyle { "a", 1, 1, false, 0 }, MyStyle { "b", 5, 2, true, 1 },
                                                                 MyStyle { {}, 0, 0, false, 0 } }, 1)));
        // Moves both choices off their starting values, so the ticks must go from 20010 to 20012
        // and from 20040 to 20042.
        deck.setVuSkin (AnalogVUMeter::Skin::blackMagic, false);
        deck.setChassisTheme (ChassisTheme::fieldGreen);
        const auto items = itemsOf (deck.createMainMenu());
        EXPECT_EQ (items.at (21000).text, "a");
        EXPECT_EQ (items.at (21002).text, "My Style 3");
        EXPECT_FALSE (items.at (21000).ticked);
        EXPECT_TRUE (items.at (21001).ticked);
        EXPECT_TRUE (items.at (20061).enabled && items.at (20062).enabled && items.at (20063).enabled);
        EXPECT_TRUE (items.at (20012).ticked);
        EXPECT_FALSE (items.at (20010).ticked);
        EXPECT_TRUE (items.at (20042).ticked);
        EXPECT_FALSE (items.at (20040).ticked);
    }

    {
        SCOPED_TRACE ("the window's on-top query wins over the stored flag");
        // The setter ignores what it is told and the query always says yes, so the tick can come
        // only from the query. The two menus show the same state under different ids.
        deck.setAlwaysOnTopHandlers ([] (bool) {}, [] { return true; });
        EXPECT_TRUE (itemsOf (deck.createMainMenu()).at (20021).ticked);
        EXPECT_TRUE (itemsOf (deck.createContextMenu()).at (1010).ticked);
    }
}

TEST (DeckCommands, ContextMenuFollowsThePlayerAndLoopback)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;
    auto& c = deck.getControls();

    // With nothing loaded, play (1003), stop (1004), previous (1005) and next (1006) have nothing
    // to act on.
    auto items = itemsOf (deck.createContextMenu());
    EXPECT_FALSE (items.at (1003).enabled || items.at (1004).enabled || items.at (1005).enabled || items.at (1006).enabled);
    EXPECT_FALSE (items.at (1009).enabled);   // no window toggle yet
    EXPECT_EQ (items.count (20001), 1u);       // the LUMBRIX menu as a submenu

    const auto a = lumbrix::test::writeToneWav (rig.env.folder.file ("a.wav"), 1.0);
    const auto b = lumbrix::test::writeToneWav (rig.env.folder.file ("b.wav"), 1.0);
    rig.setPlaylist ({ a, b });
    ASSERT_TRUE (rig.walk (0, false));
    // The window now reports that it is fullscreen, so item 1009 becomes both enabled and ticked.
    deck.setFullscreenHandlers ([] {}, [] { return true; });

    // A menu is a snapshot of the deck at the time it is built, so a new one is made after each
    // change.
    items = itemsOf (deck.createContextMenu());
    EXPECT_TRUE (items.at (1003).enabled && items.at (1004).enabled);
    // The first of two tracks has a next one but no previous one; the list does not wrap round.
    EXPECT_FALSE (items.at (1005).enabled);
    EXPECT_TRUE (items.at (1006).enabled);
    EXPECT_TRUE (items.at (1009).enabled && items.at (1009).ticked);

    // On the last track it is the other way round.
    ASSERT_TRUE (rig.walk (1, false));
    items = itemsOf (deck.createContextMenu());
    EXPECT_TRUE (items.at (1005).enabled);
    EXPECT_FALSE (items.at (1006).enabled);

    // Carries out the commands themselves, back to track 0 and on to track 1, where the checks
    // above only read the menu.
    deck.handleContextMenuCommand (1005);
    EXPECT_EQ (deck.getPlaylist().getCurrentIndex(), 0);
    deck.handleContextMenuCommand (1006);
    EXPECT_EQ (deck.getPlaylist().getCurrentIndex(), 1);
    deck.handleContextMenuCommand (1003);
    EXPECT_TRUE (deck.getAudioChain().getTransport().isPlaying());
    deck.handleContextMenuCommand (1004);
    EXPECT_FALSE (deck.getAudioChain().getTransport().isPlaying());

    // In Loopback the MUTE key is disabled; the menu still inverts it, and the output stays silent.
    deck.setLoopbackEnabled (true);
    // If Loopback had failed to start, the mute check below would only test the ordinary case.
    ASSERT_TRUE (deck.isLoopbackActive());
    deck.handleContextMenuCommand (1007);
    EXPECT_TRUE (c.muteButton.getToggleState());
    EXPECT_TRUE (itemsOf (deck.createContextMenu()).at (1007).ticked);
    EXPECT_FLOAT_EQ (deck.getAudioChain().getMetering().getGain(), 0.0f);
    // Dim can also be switched from the menu during Loopback, and its item follows the key.
    deck.handleContextMenuCommand (1008);
    EXPECT_TRUE (c.dimButton.getToggleState());
    EXPECT_TRUE (itemsOf (deck.createContextMenu()).at (1008).ticked);
}

TEST (DeckCommands, MainMenuCommands)
{
    DeckPlayRig rig;
    auto& deck = *rig.deck;
    auto& boxes = rig.env.notifier->boxes;

    // Plays the part of the window's own on-top state: the setter below writes and counts, the
    // query reads it back.
    bool onTop = false;
    int onTopCalls = 0;
    deck.setAlwaysOnTopHandlers ([&] (bool v) { onTop = v; ++onTopCalls; }, [&] { return onTop; });

    struct Case
    {
        int id;
        std::function<void()> check;
    };

    // Rows build on each other. Always-on-top is switched on through 20021 and off again through
    // 1010, so both ids must work on the same state, and the notifier's boxes have to follow it.
    // With no styles stored, 20061 and 21000 must change nothing, and 99999 shows that an unknown
    // id is tolerated.
    const Case cases[] = {
        { 20011, [&] { EXPECT_EQ (deck.getControls().vuRight.getSkin(), AnalogVUMeter::Skin::amberDark); } },
        { 20012, [&] { EXPECT_EQ (deck.getControls().vuLeft.getSkin(), AnalogVUMeter::Skin::blackMagic); } },
        { 20010, [&] { EXPECT_EQ (deck.getControls().vuLeft.getSkin(), AnalogVUMeter::Skin::ivory); } },
        { 20020, [&] { EXPECT_FALSE (deck.areTooltipsEnabled()); } },
        { 20021, [&] { EXPECT_TRUE (onTop); EXPECT_TRUE (deck.isAlwaysOnTopStored()); EXPECT_TRUE (rig.env.notifier->boxesAbove); } },
        { 1010, [&] { EXPECT_FALSE (onTop); EXPECT_FALSE (deck.isAlwaysOnTopStored()); EXPECT_FALSE (rig.env.notifier->boxesAbove); } },
        { 20041, [&] { EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::prussianBlue); } },
        { 20045, [&] { EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::burgundyDeep); } },
        { 20048, [&] { EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::warmIvory); } },
        { 20049, [&] { EXPECT_TRUE (deck.isRandomThemeOnLaunch()); } },
        { 20030, [&]
          {
              // Calling back() on an empty list is undefined. The box recorded here is also the
              // one the later rows expect to find still last, as proof that no other was shown.
              ASSERT_FALSE (boxes.empty());
              EXPECT_EQ (boxes.back().title, "LUMBRIX Shortcuts");
              EXPECT_EQ (boxes.back().icon, DeckNotifier::Icon::info);
              EXPECT_EQ (boxes.back().text, shortcutsText);
          } },
        { 20061, [&] { EXPECT_EQ (deck.getMyStyles().getStyles().size(), 0); } },
        { 20062, [&] { EXPECT_EQ (boxes.back().title, "LUMBRIX Shortcuts"); } },   // no active style: no box
        { 20063, [&] { EXPECT_EQ (boxes.back().title, "LUMBRIX Shortcuts"); } },
        { 21000, [&] { EXPECT_EQ (deck.getMyStyles().getStyles().getActiveIndex(), -1); } },
        { 99999, {} },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.id);
        deck.handleContextMenuCommand (k.id);

        if (k.check)
            k.check();
    }

    EXPECT_EQ (onTopCalls, 3);   // the handlers' first call, then the two toggles

    // The stored file follows each change.
    deck.getSettingsStore().saveIfNeeded();
    const auto stored = rig.env.readSettings();
    // 20048 was the last theme chosen; 20049 after it only turns on the random choice at launch
    // and leaves the theme alone.
    EXPECT_EQ (stored->getValue ("chassisTheme"), "warmIvory");
    // The default given is the opposite of the expected value, here and in the next check, so a
    // key missing from the file fails too.
    EXPECT_FALSE (stored->getBoolValue ("tooltipsEnabled", true));
    EXPECT_TRUE (stored->getBoolValue ("randomThemeOnLaunch", false));
}

TEST (DeckCommands, MenusOpenFromTheirKeysAndResultsAfterTheDeckDoNothing)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    rig.showOnDesktop ({ 0, 0, 800, 450 });
    lumbrix::test::pumpMessages (50);

    // A right click on any symbol key opens the context menu there.
    for (auto* button : deck.getControls().getSymbolButtons())
    {
        SCOPED_TRACE (button->getName());
        // Calling an empty std::function throws, so a key without a handler has to stop the test
        // here.
        ASSERT_NE (button->onRightClick, nullptr);
        button->onRightClick ({ 3, 3 });
        lumbrix::test::pumpMessages (20);
        // Returns true only if a menu was open, so this both checks that one appeared and closes
        // it for the next key.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        lumbrix::test::pumpMessages (20);
    }

    auto& key = deck.getControls().menuButton;
    // triggerClick posts the click as a message, so nothing has happened until the loop is pumped.
    key.triggerClick();
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (key.getToggleState());

    deck.showContextMenu ({ 100, 100 });
    lumbrix::test::pumpMessages (20);
    // Destroys the deck while its menu is open. The references deck and key dangle from here on
    // and must not be used.
    rig.deck.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The dismissed menu's result is delivered now, after the deck has gone, and its callback must
    // cope with that.
    lumbrix::test::pumpMessages (50);
}

// A right click on the deck away from its keys opens the context menu; on a panel key it does not.
TEST (DeckCommands, RightClickOnTheDeckOpensTheContextMenu)
{
    if (! lumbrix::test::hasDisplay())
        LUMBRIX_SKIP_WITHOUT_SERVICE ("no display");

    DeckPlayRig rig;
    auto& deck = *rig.deck;
    rig.showOnDesktop ({ 0, 0, 800, 450 });
    lumbrix::test::pumpMessages (50);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds the release of a right click by hand, with the position relative to the target. It
    // goes straight to mouseUp, so no real pointer is moved.
    const auto rightUp = [&] (juce::Component& target, juce::Point<float> at)
    {
        return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    };

    // A point near the corner, where none of the keys lies.
    deck.mouseUp (rightUp (deck, { 4.0f, 4.0f }));
    lumbrix::test::pumpMessages (20);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    auto& mute = deck.getControls().muteButton;
    // The event is addressed to the deck, so the centre of the mute key is converted to deck
    // coordinates. The deck itself has to find out that a key lies under that point.
    const auto centre = deck.getLocalPoint (&mute, mute.getLocalBounds().getCentre()).toFloat();
    deck.mouseUp (rightUp (deck, centre));
    lumbrix::test::pumpMessages (20);
    // False means there was no open menu to dismiss.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}
