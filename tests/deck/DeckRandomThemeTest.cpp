/*
 * Checks the theme drawn at launch: a settings file is written first, a deck is built on it with a
 * replaced random source, and then the deck, its controls and the file are compared. The draw
 * happens while MainComponent is constructed, so both the file and nextRandomInt have to be in
 * place before the deck is made.
 */
#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/GlobalLookAndFeels.h"
#include "deck/ChassisThemeColours.h"
#include "deck/DeckTestEnvironment.h"
#include "deck/MainComponent.h"

#include <gtest/gtest.h>

#include <set>

using lumbrix::test::DeckTestEnvironment;

namespace
{
    void storeTheme (const DeckTestEnvironment& env, ChassisTheme theme, bool randomAtStart)
    {
        // Just these two keys go into the file, so a volume key found later can only come from a
        // save by the deck.
        juce::StringPairArray stored;
        stored.set ("chassisTheme", chassisThemeToName (theme));
        stored.set ("randomThemeOnLaunch", randomAtStart ? "1" : "0");
        env.writeSettings (stored);
    }
}

// For every stored theme, the eight draws reach each other theme once, never the stored one, and the
// pick is in the file before anything else is saved.
TEST (DeckRandomTheme, EveryDrawGivesAnotherThemeAndOnlyTheThemeIsSavedAtOnce)
{
    for (auto stored : MainComponent::themesInMenuOrder)
    {
        SCOPED_TRACE (chassisThemeToName (stored).toStdString());
        std::set<ChassisTheme> picked;

        for (int r = 0; r < 8; ++r)
        {
            DeckTestEnvironment env;
            storeTheme (env, stored, true);
            auto deckEnv = env.make();
            // Stays at -1 if the deck does not draw, and the bound check below then fails.
            int bound = -1;
            deckEnv.nextRandomInt = [&bound, r] (int b) { bound = b; return r; };

            MainComponent deck (deckEnv);
            const auto theme = deck.getChassisTheme();
            EXPECT_EQ (bound, 8);
            EXPECT_NE (theme, stored);
            picked.insert (theme);
            EXPECT_EQ (deck.getControls().playPauseButton.getThemeIndex(), theme);
            EXPECT_EQ (deck.getControls().nameplate.getThemeIndex(), theme);
            const auto& colours = chassisThemeColours (theme);
            EXPECT_EQ (deck.getControls().volumePercentLabel.findColour (juce::Label::textColourId), colours.volumeValueText);
            EXPECT_EQ (deck.getControls().loopbackButton.hasLightChassisLook(), colours.lightChassis);
            EXPECT_EQ (deck.getControls().vuCalKnob.getColourScheme(), (int) theme + 1);
            EXPECT_EQ (GlobalLookAndFeels::analysisVolumeLookAndFeel().getThumbFill(), colours.palette[2]);

            // Read while the deck is still alive, so nothing written at its destruction can count;
            // the missing volume key shows that no full save has run.
            const auto file = env.readSettings();
            EXPECT_EQ (file->getValue ("chassisTheme"), chassisThemeToName (theme));
            EXPECT_FALSE (file->containsKey ("volume"));
        }

        EXPECT_EQ (picked.size(), 8u);
    }
}

TEST (DeckRandomTheme, ASeededSourceNeverRepeatsTheStoredThemeAndTheFlagOffKeepsIt)
{
    // One generator serves all twelve launches, so each draw continues the sequence instead of
    // starting it again.
    juce::Random seeded (20261231);

    for (int i = 0; i < 12; ++i)
    {
        const auto stored = MainComponent::themesInMenuOrder[(size_t) (i % numChassisThemes)];
        DeckTestEnvironment env;
        storeTheme (env, stored, true);
        auto deckEnv = env.make();
        deckEnv.nextRandomInt = [&seeded] (int bound) { return seeded.nextInt (bound); };

        MainComponent deck (deckEnv);
        EXPECT_NE (deck.getChassisTheme(), stored);
        EXPECT_EQ (env.readSettings()->getValue ("chassisTheme"), chassisThemeToName (deck.getChassisTheme()));
    }

    DeckTestEnvironment env;
    storeTheme (env, ChassisTheme::deepTeal, false);
    auto deckEnv = env.make();
    bool drawn = false;
    // Returning 0 would lead to another theme, so a draw despite the flag shows in the theme as
    // well as in drawn.
    deckEnv.nextRandomInt = [&drawn] (int) { drawn = true; return 0; };

    MainComponent deck (deckEnv);
    EXPECT_EQ (deck.getChassisTheme(), ChassisTheme::deepTeal);
    EXPECT_FALSE (drawn);
}
