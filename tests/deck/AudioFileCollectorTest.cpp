#include "common/ScratchFolder.h"
#include "audio/AudioFormatRegistration.h"
#include "deck/AudioFileCollector.h"
#include "deck/DeckPlayRig.h"
#include "playlist/MetadataReading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    juce::File touch (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
        return file;
    }

    void link (const juce::File& at, const juce::String& target)
    {
        at.getParentDirectory().createDirectory();
        ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    }

    juce::StringArray relativePaths (const AudioFileCollector& collector, const juce::File& root)
    {
        juce::StringArray paths;

        for (const auto& file : collector.getFiles())
            paths.add (file.getRelativePathFrom (root));

        return paths;
    }
}

// A folder gives its regular audio files, hidden ones and those of sub-folders too, in natural
// order of the full path with case counting; what is not a regular audio file is left out.
TEST (AudioFileCollector, FolderGivesItsAudioFilesInNaturalCaseSensitiveOrder)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-collect");
    const auto root = scratch.getFolder();

    for (auto* name : { "track10.wav", "track9.wav", "a.mp3", "B.mp3", ".hidden.flac", "sub/x.ogg", "UPPER.WAV",
                        "dir.wav/inner.aiff", "notes.txt", "cover.jpg", "deep/er/still.aif" })
        touch (root.getChildFile (name));

    // A folder named like an audio file is a folder; a pipe, and a link to nothing, are no files.
    ASSERT_EQ (::mkfifo (root.getChildFile ("pipe.mp3").getFullPathName().toRawUTF8(), 0644), 0);
    link (root.getChildFile ("dangling.wav"), "nowhere.wav");

    AudioFileCollector collector;
    collector.collect (root);

    const juce::StringArray expected { ".hidden.flac", "B.mp3", "UPPER.WAV", "a.mp3", "deep/er/still.aif",
                                       "dir.wav/inner.aiff", "sub/x.ogg", "track9.wav", "track10.wav" };
    EXPECT_EQ (relativePaths (collector, root).joinIntoString (" "), expected.joinIntoString (" "));
}

TEST (AudioFileCollector, SupportedFilesAreRegularFilesWithThePlayersExtensions)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-collect");
    const auto root = scratch.getFolder();
    root.getChildFile ("folder.flac").createDirectory();
    ASSERT_EQ (::mkfifo (root.getChildFile ("pipe.mp3").getFullPathName().toRawUTF8(), 0644), 0);
    touch (root.getChildFile ("real.mp3"));
    link (root.getChildFile ("linked.ogg"), "real.mp3");

    const std::pair<const char*, bool> cases[] = {
        { "real.mp3", true },   { "linked.ogg", true },  { "folder.flac", false },
        { "pipe.mp3", false },  { "missing.wav", false },
    };

    for (auto& [name, supported] : cases)
        EXPECT_EQ (AudioFileCollector::isSupportedAudioFile (root.getChildFile (name)), supported) << name;

    for (auto* name : { "a.WAV", "a.aiff", "a.Aif", "a.flac", "a.ogg", "a.mp3" })
        EXPECT_TRUE (AudioFileCollector::hasSupportedExtension (juce::File ("/x/" + juce::String (name)))) << name;

    for (auto* name : { "a.wav.txt", "a.m4a", "wav", "a.opus", "a." })
        EXPECT_FALSE (AudioFileCollector::hasSupportedExtension (juce::File ("/x/" + juce::String (name)))) << name;
}

// Each path is listed once however often it is collected, alone or inside a folder.
TEST (AudioFileCollector, AFileCollectedAgainIsListedOnce)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-collect");
    const auto root = scratch.getFolder();
    const auto one = touch (root.getChildFile ("one.wav"));
    const auto two = touch (root.getChildFile ("two.wav"));

    AudioFileCollector collector;
    collector.collect (two);
    collector.collect (two);
    collector.collect (root);
    collector.collect (root.getChildFile ("missing.wav"));

    EXPECT_EQ (relativePaths (collector, root).joinIntoString (" "), "two.wav one.wav");
    EXPECT_TRUE (collector.contains (one));
}

// Links that lead back into the tree (each folder linking to the other, and one to its own parent)
// end the search: every file is listed once, under the path of its real folder's first visit.
TEST (AudioFileCollector, LinkCyclesEndTheSearch)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-collect");
    const auto root = scratch.getFolder();
    touch (root.getChildFile ("a/one.wav"));
    touch (root.getChildFile ("b/two.wav"));
    link (root.getChildFile ("a/toB"), "../b");
    link (root.getChildFile ("b/toA"), "../a");
    link (root.getChildFile ("b/up"), "..");

    AudioFileCollector collector;
    collector.collect (root);

    ASSERT_EQ (collector.getFiles().size(), 2) << relativePaths (collector, root).joinIntoString (" ");
    EXPECT_EQ (collector.getFiles()[0].getFileName(), "one.wav");
    EXPECT_EQ (collector.getFiles()[1].getFileName(), "two.wav");
}

namespace
{
    /** Runs the check as the unprivileged user "nobody" in a child process when the tests run as
        root (whom permission bits do not stop), else here; the check's text comes back. */
    juce::String runUnprivileged (const std::function<juce::String()>& check)
    {
        if (::geteuid() != 0)
            return check();

        int fds[2];

        if (::pipe (fds) != 0)
            return "no pipe";

        const auto child = ::fork();

        if (child == 0)
        {
            ::close (fds[0]);
            juce::String text = "could not drop privileges";

            if (::setgid (65534) == 0 && ::setuid (65534) == 0)
                text = check();

            const auto utf8 = text.toStdString();
            [[maybe_unused]] auto written = ::write (fds[1], utf8.data(), utf8.size());
            ::_exit (0);
        }

        ::close (fds[1]);
        std::string text;
        char buffer[256];

        for (ssize_t n; (n = ::read (fds[0], buffer, sizeof (buffer))) > 0;)
            text.append (buffer, (size_t) n);

        ::close (fds[0]);
        int status = 0;
        ::waitpid (child, &status, 0);
        return juce::String (text);
    }
}

// A folder that cannot be read, or is gone, adds nothing and does not stop the others. A file that
// cannot be read is listed by its name, but gives no tags and no reader: playing it is refused.
TEST (AudioFileCollector, UnreadableFoldersAddNothingAndUnreadableFilesGiveNoReader)
{
    lumbrix::test::ScratchFolder scratch ("lumbrix-collect");
    const auto root = scratch.getFolder();
    ::chmod (root.getFullPathName().toRawUTF8(), 0755);
    touch (root.getChildFile ("open/one.wav"));
    touch (root.getChildFile ("shut/two.wav"));
    const auto locked = root.getChildFile ("open/locked.wav");
    lumbrix::test::writeToneWav (locked, 0.1);
    ASSERT_EQ (::chmod (root.getChildFile ("shut").getFullPathName().toRawUTF8(), 0), 0);
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    const auto result = runUnprivileged ([&]
    {
        AudioFileCollector collector;
        collector.collect (root.getChildFile ("gone"));
        collector.collect (root);

        juce::AudioFormatManager formats;
        lumbrix::registerAudioFormats (formats);
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (locked));

        return relativePaths (collector, root).joinIntoString (" ")
               + " | tags " + juce::String (lumbrix::playlist::readMetadataSnapshot (formats, locked).status)
               + " | reader " + (reader != nullptr ? "made" : "none");
    });

    EXPECT_EQ (result, "open/locked.wav open/one.wav | tags 2 | reader none");

    ::chmod (root.getChildFile ("shut").getFullPathName().toRawUTF8(), 0755);
}
