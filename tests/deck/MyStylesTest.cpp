/*
 * Checks how saved styles are read from and written to XML, and the rules of the list that holds
 * them. The helpers assemble documents as plain text, so a test can also produce ones the writer
 * never would; MyStylesXml::read turns them into styles and an active index, or into nothing at
 * all. The reader refuses a whole document for a wrong root, a newer schema or a document type,
 * but merely skips a single bad style. MyStyles then works on the list in memory, where an index
 * of -1 means that no style is active.
 */
#include <gtest/gtest.h>

#include "common/ScratchFolder.h"
#include "deck/MyStylesXml.h"

#include <functional>

namespace
{
    // The attributes go in as they are, so the caller has to supply quoted and escaped text.
    juce::String styleElement (const juce::String& attributes)
    {
        return "<STYLE " + attributes + "/>";
    }

    juce::String document (const juce::String& rootAttributes, const juce::String& children)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MY_STYLES " + rootAttributes + ">" + children + "</MY_STYLES>";
    }

    // The styles are named s0, s1 and so on, which lets a test tell which ones survived a cut.
    juce::String validStyles (int count)
    {
        juce::String s;

        for (int i = 0; i < count; ++i)
            s << styleElement ("name=\"s" + juce::String (i) + "\" theme=\"deepTeal\" vuSkin=\"amberDark\" swap=\"1\" view=\"pro\"");

        return s;
    }

    // Builds the expected value in its numeric form. As the tests use them, themes run from 0 to
    // 8, skins from 0 to 2, and view is 0 for "default" or 1 for "pro".
    MyStyle style (const juce::String& name, int theme = 2, int skin = 1, bool swap = true, int view = 1)
    {
        MyStyle s;
        s.name = name;
        s.theme = theme;
        s.vuSkin = skin;
        s.swapLowerPanels = swap;
        s.view = view;
        return s;
    }
}

TEST (MyStylesXml, ReadsOnlyDocumentsOfItsSchema)
{
    using Check = std::function<void (const MyStylesXml::Document&)>;

    struct Case
    {
        const char* label;
        juce::String text;
        bool accepted;
        // This count and the active index are compared only for accepted documents.
        int count;
        int active;
        Check check;
    };

    const juce::String oneStyle = validStyles (1);
    // 1 << 20 is 1048576 characters. The string must outlive the table, whose last check captures
    // it by reference.
    const juce::String megaName = juce::String::repeatedString ("n", 1 << 20);

    // Limits apply before the active index is judged: of 70 styles the first 64 stay, so index 63
    // is the last valid one and 64 becomes -1 although the text had such a style. Skipped styles
    // do not count either. In the case with five elements, a lacks a theme, b and c have a skin
    // and a view in the wrong case, and d is not a STYLE, so only e remains and active index 1
    // becomes -1. Empty text is a valid empty list, while text that does not parse is refused.
    const Case cases[] = {
        { "empty text is an empty list", {}, true, 0, -1, {} },
        { "garbage", "this is <not xml", false, 0, -1, {} },
        { "a lone text node", "hello", false, 0, -1, {} },
        { "wrong root", "<THEMES schemaVersion=\"1\" activeIndex=\"0\">" + oneStyle + "</THEMES>", false, 0, -1, {} },
        { "root tag in another case", "<my_styles schemaVersion=\"1\" activeIndex=\"0\">" + oneStyle + "</my_styles>", true, 1, 0, {} },
        { "a newer schema", document ("schemaVersion=\"2\" activeIndex=\"0\"", oneStyle), false, 0, -1, {} },
        { "schema missing reads as 1", document ("activeIndex=\"0\"", oneStyle), true, 1, 0, {} },
        { "70 styles keep the first 64", document ("schemaVersion=\"1\" activeIndex=\"63\"", validStyles (70)), true, 64, 63,
          [] (const auto& d) { EXPECT_EQ (d.styles.back().name, "s63"); } },
        { "active index 64 of 70", document ("schemaVersion=\"1\" activeIndex=\"64\"", validStyles (70)), true, 64, -1, {} },
        { "active index -5", document ("schemaVersion=\"1\" activeIndex=\"-5\"", validStyles (3)), true, 3, -1, {} },
        { "active index missing", document ("schemaVersion=\"1\"", validStyles (3)), true, 3, -1, {} },
        { "no swap, no name", document ("schemaVersion=\"1\" activeIndex=\"0\"",
                                        styleElement ("theme=\"flatBlack\" vuSkin=\"ivory\" view=\"default\"")), true, 1, 0,
          [] (const auto& d) { EXPECT_EQ (d.styles[0], style ({}, 8, 0, false, 0)); } },
        { "missing or unknown theme, skin or view skips the style",
          document ("schemaVersion=\"1\" activeIndex=\"1\"",
                    styleElement ("name=\"a\" vuSkin=\"ivory\" view=\"pro\"")
                    + styleElement ("name=\"b\" theme=\"flatBlack\" vuSkin=\"Ivory\" view=\"pro\"")
                    + styleElement ("name=\"c\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"PRO\"")
                    + "<OTHER name=\"d\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"/>"
                    + styleElement ("name=\"e\" theme=\"warmIvory\" vuSkin=\"blackMagic\" swap=\"0\" view=\"pro\"")), true, 1, -1,
          [] (const auto& d) { EXPECT_EQ (d.styles[0], style ("e", 7, 2, false, 1)); } },
        { "legacy names", document ("schemaVersion=\"1\" activeIndex=\"0\"",
                                    styleElement ("name=\"old\" theme=\"burgundy\" vuSkin=\"blackMagic\" swap=\"7\" view=\"spectrum\"")
                                    + styleElement ("name=\"older\" theme=\"burgundyDeep\" vuSkin=\"ivory\" view=\"vu\"")), true, 2, 0,
          [] (const auto& d)
          {
              // "burgundy" maps to theme 3 and "spectrum" to the pro view; a swap of "7" is true
              // because it is not zero.
              EXPECT_EQ (d.styles[0], style ("old", 3, 2, true, 1));
              // A missing swap reads as false, and "vu" becomes the default view.
              EXPECT_EQ (d.styles[1], style ("older", 4, 0, false, 0));
              // Old names are accepted on reading but not written back, so saving once brings a
              // document up to the present names.
              const auto written = MyStylesXml::write (d.styles, d.activeIndex);
              EXPECT_TRUE (written.contains ("theme=\"dustyWine\"")) << written;
              EXPECT_TRUE (written.contains ("view=\"pro\"") && written.contains ("view=\"default\"")) << written;
              // The quotes are part of the search: without them "burgundy" would also match
              // "burgundyDeep", and "vu" would match the vuSkin attribute.
              EXPECT_FALSE (written.contains ("burgundy\"") || written.contains ("spectrum") || written.contains ("\"vu\""));
          } },
        { "names are taken as they stand", document ("schemaVersion=\"1\" activeIndex=\"0\"",
                                                     styleElement ("name=\"  x  \" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"")
                                                     + styleElement ("name=\"  x  \" theme=\"deepTeal\" vuSkin=\"ivory\" view=\"pro\"")), true, 2, 0,
          [] (const auto& d) { EXPECT_EQ (d.styles[1].name, "  x  "); } },
        { "a 1 MB name", document ("schemaVersion=\"1\" activeIndex=\"0\"",
                                   styleElement ("name=\"" + megaName + "\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"")), true, 1, 0,
          [&megaName] (const auto& d) { EXPECT_EQ (d.styles[0].name, megaName); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto read = MyStylesXml::read (c.text);
        // Stops the test on a mismatch, so a document refused below is one that was meant to be
        // refused.
        ASSERT_EQ (read.has_value(), c.accepted);

        if (! read)
            continue;

        EXPECT_EQ ((int) read->styles.size(), c.count);
        EXPECT_EQ (read->activeIndex, c.active);

        // An empty std::function tests as false, so cases without a check end here.
        if (c.check)
            c.check (*read);
    }
}

TEST (MyStylesXml, NeverLoadsAnEntityFromADocumentType)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-styles");
    // The file really exists and holds a recognisable marker, so loading it would be visible in a
    // style's name.
    const auto secretFile = scratch.file ("secret.txt");
    ASSERT_TRUE (secretFile.replaceWithText ("SECRET-CONTENT"));

    const auto url = secretFile.getFullPathName();
    // The three texts cover an entity that points to a file, an external document type, and
    // entities nested in one another under lower-case keywords. In the last, a is 10 characters
    // and b repeats it ten times, so a short name would grow to 100. The reader must refuse all
    // three.
    const juce::String texts[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE MY_STYLES [ <!ENTITY xxe SYSTEM \"" + url + "\"> ]>\n"
            + document ("schemaVersion=\"1\" activeIndex=\"0\"", styleElement ("name=\"&xxe;\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"")),
        "<!DOCTYPE MY_STYLES SYSTEM \"" + url + "\">\n"
            + document ("schemaVersion=\"1\" activeIndex=\"0\"", styleElement ("name=\"&xxe;\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"")),
        "<!doctype MY_STYLES [ <!entity a \"aaaaaaaaaa\"> <!entity b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"> ]>"
            + document ("schemaVersion=\"1\" activeIndex=\"0\"", styleElement ("name=\"&b;\" theme=\"flatBlack\" vuSkin=\"ivory\" view=\"pro\"")),
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (MyStylesXml::read (text).has_value());

        // JUCE's parser of a string has no input source, so even unguarded it finds no file.
        if (auto root = juce::parseXML (text))
        {
            // A null result from the parser is fine too; only a parsed name that holds the marker
            // fails.
            if (auto* first = root->getFirstChildElement())
            {
                EXPECT_FALSE (first->getStringAttribute ("name").contains ("SECRET"));
            }
        }
    }
}

TEST (MyStylesXml, RoundTripsEveryField)
{
    std::vector<MyStyle> styles;

    // Eleven styles go beyond each range on purpose. For theme 9 the skin is 12 % 4 - 1 = -1, swap
    // is false and the view is 0; for theme -1 the skin is 1 and the view is -1, as the remainder
    // keeps the sign. The names contain every character that XML needs escaped.
    for (int theme = -1; theme <= 9; ++theme)
        styles.push_back (style ("t" + juce::String (theme) + " <&\"'>", theme, (theme + 3) % 4 - 1, theme % 2 == 0, theme % 3));

    const auto text = MyStylesXml::write (styles, 4);
    EXPECT_TRUE (text.startsWith ("<?xml"));

    const auto read = MyStylesXml::read (text);
    ASSERT_TRUE (read.has_value());
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ (read->styles.size(), styles.size());
    EXPECT_EQ (read->activeIndex, 4);

    for (size_t i = 0; i < styles.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        // Theme 9 with skin -1 is therefore expected back as theme 8 with skin 0.
        auto expected = styles[i];
        // Out-of-range values are written as the defaults.
        expected.theme = (expected.theme >= 0 && expected.theme <= 8) ? expected.theme : 8;
        expected.vuSkin = (expected.vuSkin >= 0 && expected.vuSkin <= 2) ? expected.vuSkin : 0;
        // Only 1 means pro; the -1 and 2 from the loop above both come back as 0.
        expected.view = expected.view == 1 ? 1 : 0;
        EXPECT_EQ (read->styles[i], expected);
    }

    // An empty list still gives a complete root element with exactly these two attributes, so it
    // can be told from a document that is not there.
    const auto empty = MyStylesXml::write ({}, -1);
    const auto root = juce::parseXML (empty);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "MY_STYLES");
    EXPECT_EQ (root->getNumAttributes(), 2);
    EXPECT_EQ (root->getAttributeName (0), "schemaVersion");
    EXPECT_EQ (root->getAttributeName (1), "activeIndex");
    EXPECT_EQ (root->getNumChildElements(), 0);
}

// One list is carried through the whole test, so each step depends on the rows and the active
// index left by the steps before it.
TEST (MyStyles, ListRules)
{
    using Outcome = MyStyles::Outcome;

    MyStyles list;
    EXPECT_EQ (list.proposeName(), "My Style 1");
    // Index 5 is beyond the two styles, so nothing becomes active.
    list.replace ({ style ("My Style 1"), style ("My Style 3") }, 5);
    EXPECT_EQ (list.getActiveIndex(), -1);
    // The lowest free number is proposed: 1 and 3 are taken, so the gap at 2 comes before 4.
    EXPECT_EQ (list.proposeName(), "My Style 2");

    EXPECT_EQ (list.updateActive (style ("x")), Outcome::noActiveStyle);
    EXPECT_EQ (list.renameActive ("x"), Outcome::noActiveStyle);
    EXPECT_EQ (list.deleteActive(), Outcome::noActiveStyle);

    for (const auto* blank : { "", "   ", "\t\n " })
        EXPECT_EQ (list.saveAs (blank, style ("x")), Outcome::emptyName);

    EXPECT_EQ (list.size(), 2);

    // The given name is trimmed and replaces the style's own "ignored". The new style goes to the
    // end, index 2, and becomes active.
    EXPECT_EQ (list.saveAs ("  Night  ", style ("ignored", 5, 2, false, 0)), Outcome::done);
    EXPECT_EQ (list.getActiveIndex(), 2);
    EXPECT_EQ (list.getStyles()[2], style ("Night", 5, 2, false, 0));

    // This name belongs to row 0, so the rename is refused and the row stays "Night".
    EXPECT_EQ (list.renameActive ("My Style 1"), Outcome::nameTaken);
    EXPECT_EQ (list.renameActive ("   "), Outcome::emptyName);
    // After trimming this is the style's own name, which does not count as taken.
    EXPECT_EQ (list.renameActive (" Night "), Outcome::done);
    EXPECT_EQ (list.renameActive ("Dusk"), Outcome::done);
    EXPECT_EQ (list.getStyles()[2].name, "Dusk");

    // An update takes the look but keeps the stored name, so "other" is dropped.
    EXPECT_EQ (list.updateActive (style ("other", 1, 0, true, 1)), Outcome::done);
    EXPECT_EQ (list.getStyles()[2], style ("Dusk", 1, 0, true, 1));

    // Exact, case-sensitive names: "dusk" is another style.
    EXPECT_EQ (list.saveAs ("dusk", style ("")), Outcome::done);
    EXPECT_EQ (list.size(), 4);

    // Goes back to "Dusk", since saving "dusk" made row 3 active. The two refused calls after this
    // must leave row 2 active for the deletion.
    EXPECT_TRUE (list.activate (2));
    EXPECT_FALSE (list.activate (4));
    EXPECT_FALSE (list.activate (-1));
    EXPECT_EQ (list.deleteActive(), Outcome::done);
    // Deleting does not pass the active role to a neighbour, although "dusk" has moved up from row
    // 3 to row 2.
    EXPECT_EQ (list.getActiveIndex(), -1);
    EXPECT_EQ (list.getStyles()[2].name, "dusk");
}

TEST (MyStyles, AFullListStillOverwritesByName)
{
    std::vector<MyStyle> styles;

    for (int i = 0; i < 70; ++i)
        styles.push_back (style ("s" + juce::String (i), 0, 0, false, 0));

    MyStyles list;
    // The list keeps only the first maxStyles of the 70; index 10 is inside that and stays active.
    list.replace (styles, 10);
    ASSERT_EQ (list.size(), MyStyles::maxStyles);

    // A new name needs a free place; the refusal changes neither the size nor the active style.
    EXPECT_EQ (list.saveAs ("new one", style ("")), MyStyles::Outcome::listFull);
    EXPECT_EQ (list.size(), MyStyles::maxStyles);
    EXPECT_EQ (list.getActiveIndex(), 10);

    // A known name is overwritten in its own place, which needs no extra room, and that row
    // becomes active.
    EXPECT_EQ (list.saveAs ("s40", style ("", 6, 2, true, 1)), MyStyles::Outcome::done);
    EXPECT_EQ (list.getActiveIndex(), 40);
    EXPECT_EQ (list.getStyles()[40], style ("s40", 6, 2, true, 1));
}
