/*
 * Draws picture sheets of the player's custom controls, so that themes, states and sizes can be
 * compared side by side. Each render function builds an off-screen sheet, places real controls at
 * fixed pixel positions, forces the state each is to show and passes the sheet to saveSnapshots
 * under a fixed name. Sheets of controls are a Backdrop, which paints the bands and owns the
 * controls; the tooltip and menu are painted straight through their look-and-feel methods. The
 * registrar at the end ties the functions to the gallery, which supplies the output folder.
 */
#include "gallery/Gallery.h"

#include "controls/ChassisTheme.h"
#include "controls/DeviceInfoLabel.h"
#include "controls/DigitalPanelButton.h"
#include "controls/GlobalLookAndFeels.h"
#include "controls/HardwareSymbolButton.h"
#include "controls/LoopbackCheckboxOnlyToggle.h"
#include "controls/LUMBRIXPalette.h"
#include "controls/RoundLoopbackButton.h"
#include "controls/TopRoundedNameplateLabel.h"
#include "deck/ChassisThemeColours.h"

#include <memory>
#include <vector>

namespace
{
    /** A strip of chassis (or panel) behind the controls placed on it. */
    struct Backdrop : public juce::Component
    {
        struct Band
        {
            // In the backdrop's own pixels. Bands are painted in the order they were added, so a
            // later one covers an earlier one where they overlap.
            juce::Rectangle<int> area;
            juce::Colour top, bottom;
        };

        std::vector<Band> bands;
        // Keeps the controls alive, since addAndMakeVisible takes no ownership of a component
        // passed by reference.
        std::vector<std::unique_ptr<juce::Component>> owned;

        // Returns the control as its own type, so callers can go on to use methods that
        // juce::Component lacks. The reference stays good while the backdrop lives: the vector may
        // move its pointers, but not the controls they point to.
        template <typename ComponentType>
        ComponentType& add (std::unique_ptr<ComponentType> c, juce::Rectangle<int> bounds)
        {
            // Taken before the move below, which leaves c empty.
            auto& ref = *c;
            c->setBounds (bounds);
            addAndMakeVisible (*c);
            owned.push_back (std::move (c));
            return ref;
        }

        void band (juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
        {
            bands.push_back ({ area, top, bottom });
        }

        // Adds a band in a theme's own gradient. The number goes through chassisThemeFromIndex
        // here, so callers can pass plain loop counters.
        void themeBand (juce::Rectangle<int> area, int theme)
        {
            const auto& colours = chassisThemeColours (chassisThemeFromIndex (theme));
            band (area, colours.gradientTop, colours.gradientBottom);
        }

        void paint (juce::Graphics& g) override
        {
            // Shows wherever no band lies, such as the last 4 pixels of the symbol sheet, which is
            // that much higher than its rows.
            g.fillAll (juce::Colour (0xff101214));

            for (auto& b : bands)
            {
                // Both points have x = 0, so the colour changes only from the band's top to its
                // bottom; two equal colours give a flat fill.
                g.setGradientFill (juce::ColourGradient (b.top, 0.0f, (float) b.area.getY(),
                                                         b.bottom, 0.0f, (float) b.area.getBottom(), false));
                g.fillRect (b.area);
            }
        }

        // Runs before the members are destroyed, so each control lets go of its look-and-feel
        // while it is still whole. The seek bars depend on this, as they borrow a shared look and
        // have no destructor of their own to detach it.
        ~Backdrop() override
        {
            for (auto& c : owned)
                c->setLookAndFeel (nullptr);
        }
    };

    // Forces a look on a button without a real mouse. State 4 sets the toggle on and draws the
    // button as hovered; 5 leaves it untoggled, drawn as normal and disabled. The numbers double
    // as row or column indices, so the sheets simply loop from 0 to 5.
    void setState (juce::Button& b, int state)
    {
        // 0 normal, 1 under the mouse, 2 pressed, 3 toggled on, 4 toggled on and under the mouse, 5 disabled
        b.setToggleState (state == 3 || state == 4, juce::dontSendNotification);
        b.setEnabled (state != 5);
        // Set last, because a JUCE button works out its state again from the real mouse when it is
        // enabled or disabled.
        b.setState (state == 1 || state == 4 ? juce::Button::buttonOver
                    : state == 2 ? juce::Button::buttonDown : juce::Button::buttonNormal);
    }

    void renderPanelButtons (const juce::File& folder)
    {
        // The level meter's panel row at its design size, in every state.
        struct Key { const char* caption; int style; int width; };
        // The widths must agree with the sum in setSize below, which counts three keys of 49 and
        // three of 65.
        const Key keys[] = { { "MUTE", 1, 49 }, { "-20 DIM", 2, 49 }, { "MATCH RATE", 3, 65 },
                             { "FIXED 0 dB", 4, 65 }, { "LUMBRIX", 5, 65 }, { "PLAIN", 0, 49 } };

        Backdrop panel;
        const int rowHeight = 34;
        const int states = 6;
        // Comes to 384 by 212: 12 at each side, the key widths with 3 after each, and six rows of
        // 34 under a top margin of 8. The last key runs from 320 to 369.
        panel.setSize (12 + 6 * 3 + 49 * 3 + 65 * 3 + 12, 8 + states * rowHeight);
        panel.band (panel.getLocalBounds(), juce::Colour (0xff121614), juce::Colour (0xff0a0c0b));

        for (int s = 0; s < states; ++s)
        {
            int x = 12;

            for (const auto& key : keys)
            {
                auto& b = panel.add (std::make_unique<DigitalPanelButton> (key.caption, key.style),
                                     { x, 8 + s * rowHeight, key.width, 28 });
                setState (b, s);
                x += key.width + 3;
            }
        }

        lumbrix::gallery::saveSnapshots (panel, folder, "panel_buttons");
    }

    void renderSymbolButtons (const juce::File& folder)
    {
        // Every kind in the deck's key sizes and scales, one row per chassis theme.
        struct Key { int kind; int w, h; float scale; };
        // The kind goes to setSymbol as a bare number, so these entries rest on the numbering in
        // HardwareSymbolButton.
        const Key keys[] = { { 0, 43, 24, 1.5f }, { 1, 43, 24, 1.5f }, { 2, 43, 43, 1.08f }, { 3, 43, 43, 1.2f },
                             { 4, 43, 43, 1.34f }, { 5, 28, 30, 1.4f }, { 6, 28, 30, 1.4f }, { 7, 28, 30, 1.42f },
                             { 8, 28, 30, 1.42f }, { 9, 28, 30, 1.2f }, { 10, 28, 30, 1.4f }, { 11, 28, 30, 1.4f },
                             { 12, 28, 30, 1.4f } };

        Backdrop deck;
        const int rowHeight = 51;
        // Starts at the left margin and grows by each key and its gap of 6: five keys of 43 and
        // eight of 28 give 8 + 439 + 78 = 525. A key added to the table widens the sheet by
        // itself.
        int width = 8;

        for (const auto& k : keys)
            width += k.w + 6;

        deck.setSize (width + 2, 4 + numChassisThemes * rowHeight);

        for (int theme = 0; theme < numChassisThemes; ++theme)
        {
            // Keys start 4 below their band's top, so theme 2 has its band at 102 and its keys at
            // 106.
            const auto top = 4 + theme * rowHeight;
            deck.themeBand ({ 0, top - 4, deck.getWidth(), rowHeight }, theme);
            int x = 8;

            for (const auto& k : keys)
            {
                // Centres lower keys on the 43-pixel line of the tallest: a height of 24 moves
                // down 9 and one of 30 moves down 6, as the integer division drops the half.
                auto& b = deck.add (std::make_unique<HardwareSymbolButton>(),
                                    { x, top + (43 - k.h) / 2, k.w, k.h });
                b.setSymbol (k.kind);
                b.setSymbolScale (k.scale);
                b.setThemeIndex (chassisThemeFromIndex (theme));
                x += k.w + 6;
            }
        }

        lumbrix::gallery::saveSnapshots (deck, folder, "symbol_buttons_themes");

        // States: normal, over, pressed, latched, latched and over, disabled, for three themes.
        Backdrop states;
        // Comes to 506 by 157: six keys of 43 and six of 28, each with a gap of 6, after a margin
        // of 8. The same steps return as 49 and 34 in the loops below, so they must change
        // together.
        states.setSize (8 + 6 * (43 + 6) + 6 * (28 + 6), 4 + 3 * rowHeight);
        const int themes[] = { 8, 1, 7 };

        for (int row = 0; row < 3; ++row)
        {
            const auto top = 4 + row * rowHeight;
            states.themeBand ({ 0, top - 4, states.getWidth(), rowHeight }, themes[row]);
            int x = 8;

            for (int s = 0; s < 6; ++s)
            {
                auto& b = states.add (std::make_unique<HardwareSymbolButton>(), { x, top, 43, 43 });
                b.setSymbol (HardwareSymbolButton::play);
                b.setSymbolScale (1.08f);
                b.setThemeIndex (chassisThemeFromIndex (themes[row]));
                setState (b, s);
                x += 49;
            }

            // x carries on from the first group, so these keys start at 8 + 6 * 49 = 302.
            for (int s = 0; s < 6; ++s)
            {
                auto& b = states.add (std::make_unique<HardwareSymbolButton>(), { x, top + 6, 28, 30 });
                b.setSymbol (HardwareSymbolButton::proView);
                b.setSymbolScale (1.42f);
                b.setThemeIndex (chassisThemeFromIndex (themes[row]));
                setState (b, s);
                x += 34;
            }
        }

        lumbrix::gallery::saveSnapshots (states, folder, "symbol_buttons_states");
    }

    void renderLoopbackKeys (const juce::File& folder)
    {
        Backdrop deck;
        deck.setSize (8 + 6 * 30, 2 * 47);
        const int themes[] = { 8, 7 };

        for (int row = 0; row < 2; ++row)
        {
            deck.themeBand ({ 0, row * 47, deck.getWidth(), 47 }, themes[row]);

            for (int s = 0; s < 6; ++s)
            {
                auto& b = deck.add (std::make_unique<RoundLoopbackButton>(), { 8 + s * 30, row * 47 + 6, 22, 35 });
                // This key takes a light or a dark look, not a theme index, so the theme is
                // reduced to a yes or no: the second row, on theme 7, gets the light one.
                b.setLightChassisLook (themes[row] == 7);
                setState (b, s);
            }
        }

        lumbrix::gallery::saveSnapshots (deck, folder, "loopback_key");
    }

    void renderCheckboxes (const juce::File& folder)
    {
        Backdrop dialog;
        dialog.setSize (260, 3 * 30 + 8);
        dialog.band (dialog.getLocalBounds(), LUMBRIXPalette::menuBackground, LUMBRIXPalette::menuBackground);
        const char* captions[] = { "LOOPBACK  OFF", "LOOPBACK  ON", "LOOPBACK  OFF" };

        for (int i = 0; i < 3; ++i)
        {
            auto& b = dialog.add (std::make_unique<LoopbackCheckboxOnlyToggle> (captions[i]), { 8, 4 + i * 30, 240, 30 });
            b.setColour (juce::ToggleButton::textColourId, LUMBRIXPalette::text);
            b.setColour (juce::ToggleButton::tickColourId, LUMBRIXPalette::text);
            b.setColour (juce::ToggleButton::tickDisabledColourId, LUMBRIXPalette::outline);
            // The middle box is ticked and the last is disabled, which keeps the states in step
            // with the captions above.
            b.setToggleState (i == 1, juce::dontSendNotification);
            b.setEnabled (i != 2);
        }

        lumbrix::gallery::saveSnapshots (dialog, folder, "checkbox");
    }

    void renderNameplates (const juce::File& folder)
    {
        Backdrop deck;
        deck.setSize (3 * 112, 3 * 51);

        for (int theme = 0; theme < numChassisThemes; ++theme)
        {
            // Fills the sheet row by row: theme 7 lands in column 1 of row 2, at (112, 102). There
            // is room for three rows of three, so a tenth theme would start at y = 153, below the
            // sheet's edge.
            const auto x = (theme % 3) * 112;
            const auto y = (theme / 3) * 51;
            deck.themeBand ({ x, y, 112, 51 }, theme);

            auto& label = deck.add (std::make_unique<TopRoundedNameplateLabel> ("nameplate", "LUMBRIX"),
                                    { x + 10, y + 10, 92, 31 });
            label.setJustificationType (juce::Justification::centred);
            label.setBorderSize ({});
            label.setColour (juce::Label::backgroundColourId, juce::Colour (0xffd9cfad));
            label.setColour (juce::Label::outlineColourId, juce::Colour (0xff65583b));
            label.setColour (juce::Label::textColourId, juce::Colour (0xff282821));
            label.setFont (juce::Font (13.5f, juce::Font::bold));
            // Colours and font are the same on each plate, so apart from the band behind it this
            // index is all that differs between them.
            label.setThemeIndex (chassisThemeFromIndex (theme));
        }

        lumbrix::gallery::saveSnapshots (deck, folder, "nameplate");
    }

    void renderDeviceLabels (const juce::File& folder)
    {
        // On the three VU faces: ivory, amber dark, black magic; normal and under the pointer.
        struct Skin { juce::uint32 face, normal, over; };
        // Colours are 0xAARRGGBB: the face behind the label, then its text without and with the
        // pointer over it.
        const Skin skins[] = { { 0xffefe4c4, 0xff4d4941, 0xff2f2c27 }, { 0xff2a1f12, 0xffd2ad69, 0xffffdca0 },
                               { 0xff0d1210, 0xff43c994, 0xff72ddb5 } };

        Backdrop faces;
        faces.setSize (2 * 250, 3 * 25);

        for (int i = 0; i < 3; ++i)
        {
            faces.band ({ 0, i * 25, faces.getWidth(), 25 }, juce::Colour (skins[i].face), juce::Colour (skins[i].face));

            for (int over = 0; over < 2; ++over)
            {
                auto& label = faces.add (std::make_unique<DeviceInfoLabel> ("device", "ALSA  default  48.0 kHz  2 ch"),
                                         { 8 + over * 250, i * 25 + 4, 234, 17 });
                label.setJustificationType (juce::Justification::centredLeft);
                label.setBorderSize ({});
                label.setTextColours (juce::Colour (skins[i].normal), juce::Colour (skins[i].over));

                // The picture must not depend on where the pointer is, so the hover colour is put
                // in as the plain text colour. It comes after setTextColours to have the last
                // word.
                if (over == 1)
                    label.setColour (juce::Label::textColourId, juce::Colour (skins[i].over));
            }
        }

        lumbrix::gallery::saveSnapshots (faces, folder, "device_label");
    }

    void renderSliders (const juce::File& folder)
    {
        // Seek bar at the strip's design size and twice as tall, at three positions.
        Backdrop strip;
        // 134 pixels high: three rows of 16 for the low bars, three of 26 for the tall ones and 8
        // to spare.
        strip.setSize (200, 3 * 16 + 3 * 26 + 8);
        strip.band (strip.getLocalBounds(), juce::Colour (0xff121614), juce::Colour (0xff0a0c0b));
        const double positions[] = { 0.0, 0.35, 1.0 };

        // The first three are low bars and the rest tall, and i % 3 gives both groups the same
        // positions: i = 4 is a tall bar at 0.35, placed at y = 82.
        for (int i = 0; i < 6; ++i)
        {
            const auto tall = i >= 3;
            auto& s = strip.add (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
                                 tall ? juce::Rectangle<int> (16, 56 + (i - 3) * 26, 167, 19)
                                      : juce::Rectangle<int> (16, 6 + i * 16, 167, 9));
            s.setRange (0.0, 1.0);
            s.setValue (positions[i % 3], juce::dontSendNotification);
            s.setLookAndFeel (&GlobalLookAndFeels::machineSeekLookAndFeel());
        }

        lumbrix::gallery::saveSnapshots (strip, folder, "seek_bar");

        // Mini volume fader per theme, enabled and disabled.
        Backdrop faders;
        faders.setSize (2 * 116 + 8, numChassisThemes * 24);

        for (int theme = 0; theme < numChassisThemes; ++theme)
        {
            faders.themeBand ({ 0, theme * 24, faders.getWidth(), 24 }, theme);

            for (int disabled = 0; disabled < 2; ++disabled)
            {
                // One look per theme, since the shared instance holds only one palette at a time.
                struct ThemedVolume : public juce::Slider
                {
                    // A member of the derived class is destroyed before its juce::Slider base, so
                    // the destructor detaches the look while it still exists.
                    AnalysisVolumeLookAndFeel look;
                    ~ThemedVolume() override { setLookAndFeel (nullptr); }
                };

                auto& s = faders.add (std::make_unique<ThemedVolume>(), { 8 + disabled * 116, theme * 24 + 2, 100, 20 });
                const auto& c = chassisThemeColours (chassisThemeFromIndex (theme)).palette;
                s.look.setColours (c[0], c[1], c[2], c[3]);
                s.setSliderStyle (juce::Slider::LinearHorizontal);
                s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                s.setRange (0.0, 1.0);
                s.setValue (0.8, juce::dontSendNotification);
                s.setLookAndFeel (&s.look);
                // Both columns hold the same value, so a pair differs only in being enabled.
                s.setEnabled (disabled == 0);
            }
        }

        lumbrix::gallery::saveSnapshots (faders, folder, "analysis_volume");

        // Main Volume knob: the machined style 0 and the nine themed styles, enabled and disabled.
        Backdrop knobs;
        knobs.setSize (10 * 96, 2 * 70);

        for (int style = 0; style <= 9; ++style)
        {
            // Style 0 borrows the band of theme 8. The other styles are numbered one above their
            // theme, so style 1 lies on theme 0 and style 9 on theme 8 again.
            const auto theme = style == 0 ? 8 : style - 1;

            for (int disabled = 0; disabled < 2; ++disabled)
            {
                knobs.themeBand ({ style * 96, disabled * 70, 96, 70 }, theme);

                struct StyledKnob : public juce::Slider
                {
                    // Each knob needs its own look, because the style is kept in the look and ten
                    // styles share this sheet.
                    MainVolumeKnobLookAndFeel look;
                    ~StyledKnob() override { setLookAndFeel (nullptr); }
                };

                auto& s = knobs.add (std::make_unique<StyledKnob>(), { style * 96 + 2, disabled * 70 + 2, 92, 66 });
                s.look.setKnobStyle (style);
                s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                // Angles are in radians clockwise from the top, so the knob turns through about
                // 4.712, or 270 degrees. At 0.8 it points to 3.927 + 0.8 * 4.712 = 7.697, about 81
                // degrees past the top.
                s.setRotaryParameters (3.926991f, 8.63938f, true);
                s.setRange (0.0, 1.0);
                s.setValue (0.8, juce::dontSendNotification);
                s.setLookAndFeel (&s.look);
                s.setEnabled (disabled == 0);
            }
        }

        lumbrix::gallery::saveSnapshots (knobs, folder, "volume_knob");
    }

    void renderTooltipAndMenu (const juce::File& folder)
    {
        // Calls the drawing methods of the looks directly, so neither a tooltip window nor a popup
        // menu has to be opened for the picture.
        struct TipAndMenu : public juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colour (0xff202427));

                auto& tip = GlobalLookAndFeels::tooltipLookAndFeel();
                const juce::String text ("FIXED 0 dB\nUnity gain; disables LUMBRIX software volume control");
                // Only the width and height are used, and the large parent area leaves room for
                // the text; the origin set below decides the position.
                const auto bounds = tip.getTooltipBounds (text, { 10, 10 }, { 0, 0, 1000, 1000 });
                {
                    // Undoes the shift of origin when the block ends, so that the menu's area is
                    // again measured from the component's corner.
                    juce::Graphics::ScopedSaveState s (g);
                    g.setOrigin ({ 10, 10 });
                    tip.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
                }

                auto& menu = GlobalLookAndFeels::popupMenuLookAndFeel();
                const juce::Rectangle<int> area (10, 10 + bounds.getHeight() + 12, 220, 150);
                {
                    juce::Graphics::ScopedSaveState s (g);
                    g.setOrigin (area.getPosition());
                    // The origin is already at the area's corner, so the clip starts at zero.
                    // Items that run past the 150-pixel height are cut off.
                    g.reduceClipRegion (area.withZeroOrigin());
                    menu.drawPopupMenuBackground (g, area.getWidth(), area.getHeight());

                    int y = 4;
                    // Draws one item at y, then moves y on by the height the look asks for, so the
                    // order of calls is the order on screen. The width it returns goes unused, as
                    // items span the whole area, and -1 imposes no standard height.
                    const auto item = [&] (const juce::String& name, bool separator, bool highlighted, bool ticked)
                    {
                        int w = 0, h = 0;
                        menu.getIdealPopupMenuItemSize (name, separator, -1, w, h);
                        menu.drawPopupMenuItem (g, { 0, y, area.getWidth(), h }, separator, true, highlighted, ticked,
                                                false, name, {}, nullptr, nullptr);
                        y += h;
                    };

                    menu.drawPopupMenuSectionHeader (g, { 0, y, area.getWidth(), 22 }, "CHASSIS THEME");
                    // The header has a fixed height, so the first item starts at 4 + 22 = 26.
                    y += 22;
                    item ("Field Green", false, false, false);
                    item ("Flat Black", false, true, true);
                    item ({}, true, false, false);
                    item ("About LUMBRIX", false, false, false);
                    item ("Exit LUMBRIX", false, false, false);
                }
            }
        };

        TipAndMenu c;
        c.setSize (360, 230);
        lumbrix::gallery::saveSnapshots (c, folder, "tooltip_and_menu");
    }

    // The lambda is handed over during static initialisation, and drawing waits until the gallery
    // calls it with a folder. The render functions are in an unnamed namespace, so a new one must
    // be called here to be drawn.
    const lumbrix::gallery::Registrar registrar ("controls", [] (const juce::File& folder)
    {
        renderPanelButtons (folder);
        renderSymbolButtons (folder);
        renderLoopbackKeys (folder);
        renderCheckboxes (folder);
        renderNameplates (folder);
        renderDeviceLabels (folder);
        renderSliders (folder);
        renderTooltipAndMenu (folder);
    });
}
