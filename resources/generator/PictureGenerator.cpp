// Draws the pictures that the quick guide and the about box show, into the folder given:
//   lumbrix_picture_generator <folder> <NanumGothic> <NanumGothicBold> <NanumSquareR> <NanumSquareB>
// Everything is drawn from fixed geometry (no clock, no random numbers), so every build
// embeds the same bytes.

#include "AboutPictures.h"
#include "QuickGuidePages.h"

#include <iostream>

namespace
{
    // Writes one picture through the given format and reports a failure on stderr. If the stream
    // did not open, the encoder is not called.
    bool writeImage (const juce::Image& image, const juce::File& file, juce::ImageFileFormat& format)
    {
        // FileOutputStream appends to an existing file, so without this a second run would add its
        // bytes after the old picture.
        file.deleteFile();
        juce::FileOutputStream stream (file);

        if (! stream.openedOk() || ! format.writeImageToStream (image, stream))
        {
            std::cerr << "cannot write " << file.getFullPathName() << std::endl;
            return false;
        }

        return true;
    }

    // Lays out one character and looks at the glyph it gets. The typeface must not be null, so
    // main calls this only after load has succeeded.
    bool hasHangul (const juce::Typeface::Ptr& typeface)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::CharPointer_UTF8 ("\xea\xb0\x80"), glyphs, offsets);
        // Index 0 is a font's missing-glyph entry, so a usable character gives exactly one index
        // above 0.
        return glyphs.size() == 1 && glyphs[0] > 0;
    }
}

int main (int argc, char** argv)
{
    // The program name plus five arguments makes six. A wrong count exits with 2, while font and
    // write failures exit with 1.
    if (argc != 6)
    {
        std::cerr << "usage: lumbrix_picture_generator <folder> <gothic.ttf> <gothic-bold.ttf> <square.ttf> <square-bold.ttf>" << std::endl;
        return 2;
    }

    lumbrix::pictures::GeneratorFonts fonts;

    if (! fonts.load (juce::File (argv[2]), juce::File (argv[3]), juce::File (argv[4]), juce::File (argv[5])))
        return 1;

    if (! hasHangul (fonts.gothic) || ! hasHangul (fonts.gothicBold))
    {
        std::cerr << "the typeface " << argv[2] << " has no Hangul glyphs (install fonts-nanum)" << std::endl;
        return 1;
    }

    const juce::File folder (argv[1]);
    // A folder that cannot be made shows up as failed writes further down.
    folder.createDirectory();

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.9f);

    using namespace lumbrix::pictures;
    bool ok = true;
    // The call stands to the left of && ok, so it still runs after an earlier failure. Written the
    // other way round, the first failure would skip every later picture.
    ok = writeImage (drawQuickGuidePage (GuideLanguage::english, fonts), folder.getChildFile ("quick_guide_english.png"), png) && ok;
    ok = writeImage (drawQuickGuidePage (GuideLanguage::korean, fonts), folder.getChildFile ("quick_guide_korean.png"), png) && ok;

    for (int frame = 1; frame <= 3; ++frame)
        ok = writeImage (drawAboutIntroFrame (frame, fonts), folder.getChildFile ("about_intro_" + juce::String (frame) + ".jpg"), jpeg) && ok;

    ok = writeImage (drawAboutPagePicture (fonts), folder.getChildFile ("about_page.png"), png) && ok;
    ok = writeImage (drawAboutBackPicture (fonts), folder.getChildFile ("about_back.png"), png) && ok;
    ok = writeImage (drawAboutBadgeLogo (fonts), folder.getChildFile ("about_badge.png"), png) && ok;

    return ok ? 0 : 1;
}
