// A long run of the real player: the main window and its deck on the real audio device, a playlist
// played round and round, Loopback switched on and off on a schedule, and a line of figures every
// few seconds (FIFO drops, device underruns, resident memory). Anything the deck would have shown a
// person in a box, and any device error, is logged as an error. scripts/soak builds and runs it
// under a display and a sound server of its own, and sums up what it logged.
//
// deck_soak --files <folder> --minutes <m> [--settings <folder>] [--loopback-period <s>]
//           [--loopback-from <s>] [--loopback-for <s>] [--report-every <s>] [--loopback-programme <file>]

#include "app/MainWindow.h"
#include "audio/WasapiLoopbackCapture.h"
#include "deck/DeckNotifier.h"
#include "deck/MainComponent.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>

namespace
{
    // A running counter, not the time of day: only differences between two readings mean anything,
    // and a change of the system clock doesn't disturb them.
    double nowSeconds()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }

    /** A field of /proc/self/status in kB, or -1. */
    juce::int64 statusKb (const char* field)
    {
        // A line such as "VmRSS:   123456 kB" is cut after the colon and trimmed, and the number
        // parser stops at the space, giving 123456. The name is matched as a prefix, so callers
        // pass it with its colon. If the file can't be read the text is empty and the result is
        // -1.
        const auto text = juce::File ("/proc/self/status").loadFileAsString();

        for (auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith (field))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

        return -1;
    }

    /** Every line goes to stdout at once, so a run that is cut short still leaves its figures. */
    void logLine (const juce::String& text)
    {
        std::fprintf (stdout, "%s\n", text.toRawUTF8());
        std::fflush (stdout);
    }

    /** The wall clock (UTC) and the run's own seconds. */
    juce::String stamp (double seconds)
    {
        // Characters 11 to 18 of the ISO text are HH:MM:SS. The padding keeps the columns aligned
        // up to 99999.9 s.
        return "[" + juce::Time::getCurrentTime().toISO8601 (true).substring (11, 19) + " "
               + juce::String (seconds, 1).paddedLeft (' ', 7) + " s] ";
    }

    /** The deck's boxes: nobody is there to read them, so each is an error in the log, answered at once
        with the second button (nothing is confirmed behind the run's back). */
    class LoggingNotifier final : public DeckNotifier
    {
    public:
        // The callback is the application's error(), so each box also raises the error count in
        // the summary.
        explicit LoggingNotifier (std::function<void (const juce::String&)> onError)
            : report (std::move (onError))
        {
        }

        void showMessage (Icon, const juce::String& title, const juce::String& text, juce::Component*) override
        {
            // Line breaks become " / " so that one box stays one line of the log.
            report ("notifier message: " + title + ": " + text.replace ("\n", " / "));
        }

        void showOkCancel (Icon, const juce::String& title, const juce::String& text, const juce::String&,
                           const juce::String&, juce::Component*, std::function<void (bool)> onResult) override
        {
            report ("notifier confirmation: " + title + ": " + text.replace ("\n", " / "));

            // The answer is posted, not given inside this call, so the deck gets it after
            // showOkCancel has returned, as it would from a real box. The lambda holds its own
            // copy of onResult.
            if (onResult != nullptr)
                juce::MessageManager::callAsync ([onResult] { onResult (false); });
        }

        void showTextPrompt (const TextPrompt& prompt, juce::Component*,
                             std::function<void (std::optional<juce::String>)> onResult) override
        {
            report ("notifier prompt: " + prompt.title + ": " + prompt.text.replace ("\n", " / "));

            // nullopt reports the prompt as cancelled, as opposed to an empty text that was
            // entered.
            if (onResult != nullptr)
                juce::MessageManager::callAsync ([onResult] { onResult (std::nullopt); });
        }

        // No box is ever opened, so there is nothing to close.
        void closeAll() override {}

    private:
        std::function<void (const juce::String&)> report;
    };

    /** Sits beside the deck's player on the device only to hear of device errors; it adds silence. */
    class DeviceErrorListener final : public juce::AudioIODeviceCallback
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            // JUCE's device manager mixes the output of its callbacks, so a buffer left unfilled
            // here would add stale samples to the deck's sound. Channels that are not in use can
            // be null.
            for (int ch = 0; ch < numOutputs; ++ch)
                if (outputs[ch] != nullptr)
                    juce::FloatVectorOperations::clear (outputs[ch], numSamples);
        }

        // JUCE also calls this when the listener is added while a device is already open, so a run
        // whose device is never reopened reports device_starts=1.
        void audioDeviceAboutToStart (juce::AudioIODevice*) override   { starts.fetch_add (1); }
        void audioDeviceStopped() override                              { stops.fetch_add (1); }

        void audioDeviceError (const juce::String& message) override
        {
            // Errors may arrive on a device thread, so they are only queued here; the timer takes
            // them out and logs them on the message thread.
            const juce::SpinLock::ScopedLockType sl (lock);
            pending.add (message);
        }

        juce::StringArray takeErrors()
        {
            // Copies and empties the list under one lock, so a message that arrives meanwhile is
            // neither lost nor taken twice. Logging happens after the lock is released.
            const juce::SpinLock::ScopedLockType sl (lock);
            auto taken = pending;
            pending.clear();
            return taken;
        }

        // Atomic because the device's threads count while the message thread reads them for the
        // summary.
        std::atomic<int> starts { 0 }, stops { 0 };

    private:
        juce::SpinLock lock;
        juce::StringArray pending;
    };

    struct Options
    {
        juce::File filesFolder, settingsFolder, loopbackProgramme;
        double minutes = 60.0;
        // In seconds: by default Loopback is on from 60 to 120 s of each 300 s period.
        double loopbackPeriod = 300.0, loopbackFrom = 60.0, loopbackFor = 60.0;
        double reportEvery = 10.0;
        double loopbackRate = 48000.0;   // the system output's rate, which Loopback needs the deck's output at
    };

    // Reads pairs of key and value; keys that don't appear keep the defaults of Options.
    Options parseOptions (const juce::String& commandLine)
    {
        Options o;
        // Quoted parts stay whole, so a path may hold spaces; the quotes are still on the token
        // and are removed by unquoted() below.
        const auto args = juce::StringArray::fromTokens (commandLine, true);

        // Stops one token before the end so that args[i + 1] exists; a last key without a value is
        // ignored.
        for (int i = 0; i + 1 < args.size(); ++i)
        {
            const auto& key = args[i];
            const auto value = args[i + 1].unquoted();

            if (key == "--files")                   o.filesFolder = juce::File (value);
            else if (key == "--settings")           o.settingsFolder = juce::File (value);
            else if (key == "--loopback-programme") o.loopbackProgramme = juce::File (value);
            else if (key == "--minutes")            o.minutes = value.getDoubleValue();
            else if (key == "--loopback-period")    o.loopbackPeriod = value.getDoubleValue();
            else if (key == "--loopback-from")      o.loopbackFrom = value.getDoubleValue();
            else if (key == "--loopback-for")       o.loopbackFor = value.getDoubleValue();
            else if (key == "--report-every")       o.reportEvery = value.getDoubleValue();
            else if (key == "--loopback-rate")      o.loopbackRate = value.getDoubleValue();
            else continue;

            // Steps over the value just used. An unknown token reaches the continue instead and is
            // skipped alone, so the token after it is still tried as a key.
            ++i;
        }

        return o;
    }
}

//==============================================================================
class DeckSoakApplication final : public juce::JUCEApplication,
                                  private juce::Timer
{
public:
    const juce::String getApplicationName() override       { return "LUMBRIX soak"; }
    const juce::String getApplicationVersion() override    { return "1"; }
    // Lets several runs go side by side, for example with different settings folders.
    bool moreThanOneInstanceAllowed() override             { return true; }

    // Sets up in a fixed order: files, environment, window, device listener, clock, playlist,
    // timer. The two early returns leave deck or capture null, which shutdown() and finish() allow
    // for.
    void initialise (const juce::String& commandLine) override
    {
        options = parseOptions (commandLine);

        juce::Array<juce::File> files;
        for (auto& f : options.filesFolder.findChildFiles (juce::File::findFiles, false))
            if (MainComponent::isSupportedAudioFile (f))
                files.add (f);

        files.sort();   // a fixed order, the same every run

        if (files.isEmpty())
        {
            logLine ("ERROR no audio files in " + options.filesFolder.getFullPathName());
            // Exit code 2 marks a run that could not begin; errors found later are only counted in
            // the summary.
            setApplicationReturnValue (2);
            quit();
            return;
        }

        // The environment must be complete before the window is built, since the window's
        // construction creates the deck and asks for the capture.
        DeckEnvironment env;
        env.notifier = std::make_shared<LoggingNotifier> ([this] (const juce::String& text) { error (text); });
        env.settingsFolder = options.settingsFolder;
        env.makeCapture = [this]
        {
            // Ownership goes to the caller; the run keeps a plain pointer for reading drops and
            // errors, good only while the window lives.
            auto made = std::make_unique<WasapiLoopbackCapture>();
            capture = made.get();
            return made;
        };

        window = std::make_unique<LUMBRIXApplication::MainWindow> ("LUMBRIX", env);
        deck = window->getDeck();

        // A null capture means makeCapture was never called, and the reports read it without
        // checking.
        if (deck == nullptr || capture == nullptr)
        {
            logLine ("ERROR the main window built no deck");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        auto& devices = deck->getAudioChain().getDeviceManager();
        devices.addAudioCallback (&errorListener);

        // Set before the first error() below, whose time stamp is measured from it.
        startedAt = nowSeconds();
        rssAtStart = statusKb ("VmRSS:");
        // Minimum and maximum begin at a real reading; from zero, the minimum could never rise to
        // a true value.
        rssMin = rssMax = rssLatest = rssAtStart;

        if (auto* device = devices.getCurrentAudioDevice())
            logLine ("DEVICE type=" + device->getTypeName() + " name=\"" + device->getName() + "\" rate="
                     + juce::String (device->getCurrentSampleRate(), 1) + " block=" + juce::String (device->getCurrentBufferSizeSamples())
                     + " latency=" + juce::String (device->getOutputLatencyInSamples()));
        else
            error ("no audio device open at start");

        for (auto& f : files)
            logLine ("PLAYLIST " + f.getFileName());

        deck->replacePlaylist (files, true);
        // Counted from the deck's playlist, not from files, so the figure is what the deck took
        // in.
        numTracks = deck->getPlaylist().getFiles().size();

        if (! deck->getAudioChain().getTransport().isPlaying())
            error ("the first track did not start");

        // Noted here so that the first track is not counted as a track change.
        lastTrackIndex = deck->getPlaylist().getCurrentIndex();
        logLine ("START minutes=" + juce::String (options.minutes) + " tracks=" + juce::String (numTracks)
                 + " loopback=" + juce::String (options.loopbackFrom) + "+" + juce::String (options.loopbackFor)
                 + " s every " + juce::String (options.loopbackPeriod) + " s rss_kb=" + juce::String (rssAtStart));
        // A first line at time zero gives a baseline, and makes totalXruns() note the current
        // device.
        report (0.0);
        nextReportAt = options.reportEvery;
        // Four ticks a second; device checks, memory readings, the schedule and playback are all
        // driven from this timer.
        startTimer (250);
    }

    void shutdown() override
    {
        // The timer goes first so no tick meets a half-dismantled run. The listener is removed
        // while the device manager still exists, and the plain pointers are cleared before the
        // window that owns their targets is destroyed.
        stopTimer();
        stopProgramme();

        if (deck != nullptr)
            deck->getAudioChain().getDeviceManager().removeAudioCallback (&errorListener);

        deck = nullptr;
        capture = nullptr;
        window = nullptr;
    }

    // A run that is stopped early still writes its last figures and summary.
    void systemRequestedQuit() override     { finish ("asked_to_quit"); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    void error (const juce::String& text)
    {
        ++numErrors;
        logLine (stamp (nowSeconds() - startedAt) + "ERROR " + text);
    }

    juce::AudioIODevice* currentDevice() const
    {
        // Asked afresh at each use, because the manager may replace or close its device at any
        // time; null means none is open.
        return deck->getAudioChain().getDeviceManager().getCurrentAudioDevice();
    }

    /** Underruns over every device the run had: a reopened device counts from zero again. */
    juce::int64 totalXruns()
    {
        auto* device = currentDevice();
        const int now = device != nullptr ? device->getXRunCount() : 0;

        // A new device or a count that fell means counting began again, so the last count seen is
        // put by. Example: 5 underruns, then a reopened device showing 2: 5 is kept and the total
        // is 7. With no device the count is 0, and the old one is put by just once.
        if (device != countedDevice || now < lastDeviceXruns)
        {
            xrunsOfEarlierDevices += lastDeviceXruns;
            countedDevice = device;
        }

        lastDeviceXruns = now;
        return xrunsOfEarlierDevices + now;
    }

    void timerCallback() override
    {
        const double t = nowSeconds() - startedAt;

        // Taken first, so errors that came in since the last tick are logged before a possible
        // summary.
        for (auto& e : errorListener.takeErrors())
            error ("device: " + e);

        if (currentDevice() == nullptr)
        {
            // deviceMissing is shared by both faults and keeps one outage to one error, where four
            // a second would follow; it is cleared once the device plays again.
            if (! deviceMissing)
                error ("the audio device closed");
            deviceMissing = true;
        }
        else if (! currentDevice()->isPlaying())
        {
            if (! deviceMissing)
                error ("the audio device stopped: " + currentDevice()->getLastError());
            deviceMissing = true;
        }
        else
        {
            deviceMissing = false;
        }

        rssLatest = statusKb ("VmRSS:");
        rssMin = juce::jmin (rssMin, rssLatest);
        rssMax = juce::jmax (rssMax, rssLatest);

        // Checked after the memory reading, so the summary has figures from this same tick.
        if (t >= options.minutes * 60.0)
        {
            finish ("time_is_up");
            return;
        }

        // The schedule goes first: when it ends Loopback it restarts the deck and resets the stall
        // clock, and keepPlaying() then sees the new state.
        followSchedule (t);
        keepPlaying (t);

        if (t >= nextReportAt)
        {
            report (t);
            // Adds to the planned time, not to t, so late ticks don't build up: after a report at
            // 10.2 s the next is still due at 20.
            nextReportAt += options.reportEvery;
        }
    }

    bool loopbackWanted (double t) const
    {
        // Zero or less for either value turns the schedule off, and also keeps fmod from dividing
        // by zero.
        if (options.loopbackFor <= 0.0 || options.loopbackPeriod <= 0.0)
            return false;

        // With the defaults, t = 390 gives phase 90, which is on; t = 120 is off, as the end is
        // excluded. A window doesn't run over into the next period: from 250 for 100 in a period
        // of 300 lasts just 50 s.
        const auto phase = std::fmod (t, options.loopbackPeriod);
        return phase >= options.loopbackFrom && phase < options.loopbackFrom + options.loopbackFor;
    }

    void followSchedule (double t)
    {
        // want is what the schedule asks, loopbackOn what this run last switched to, and active
        // what the deck reported before any switch in this tick.
        const bool want = loopbackWanted (t);
        const bool active = deck->isLoopbackActive();

        if (want && ! loopbackOn)
        {
            // Set even if the switch fails below, so the run makes one attempt per window instead
            // of one on each tick.
            loopbackOn = true;
            ++loopbackSwitches;
            logLine (stamp (t) + "LOOPBACK on");
            // The output rate must fit before Loopback is enabled, and the programme is started
            // first so that there is sound to capture.
            matchSystemRate (t);
            startProgramme();
            deck->setLoopbackEnabled (true);

            if (! deck->isLoopbackActive())
            {
                error ("Loopback did not switch on: " + capture->getLastError());
                // Stops the next tick from reporting the same failure again.
                loopbackLost = true;
            }
        }
        else if (! want && loopbackOn)
        {
            loopbackOn = false;
            logLine (stamp (t) + "LOOPBACK off");
            deck->setLoopbackEnabled (false);
            stopProgramme();

            if (deck->isLoopbackActive())
                error ("Loopback did not switch off");

            // The switch stopped the transport: the playlist goes on where it was.
            deck->play();
            // Playback has just been asked for again, so time spent in Loopback must not count as
            // a stall.
            notPlayingSince = -1.0;
        }
        else if (loopbackOn)
        {
            if (! active)
            {
                // Logged once per loss; the flag is cleared when the deck and the capture are both
                // running again.
                if (! loopbackLost)
                    error ("Loopback went off by itself: " + capture->getLastError());
                loopbackLost = true;
            }
            else if (! capture->isCapturing())
            {
                if (! loopbackLost)
                    error ("the Loopback capture is not running: " + capture->getLastError());
                loopbackLost = true;
            }
            else
            {
                loopbackLost = false;
            }

            if (programme != nullptr && ! programme->isRunning())
                startProgramme();   // the programme file ended: play it again
        }
    }

    /** The deck moves on to the next track itself and stops after the last: then the run starts the
        list again from the top, as a person would. */
    void keepPlaying (double t)
    {
        // With Loopback on, the transport is stopped on purpose, so a standstill is no stall.
        if (loopbackOn)
            return;

        auto& transport = deck->getAudioChain().getTransport();
        auto& playlist = deck->getPlaylist();
        const int index = playlist.getCurrentIndex();

        // The jump from the last track to the first counts as well: three tracks give three
        // changes per full round, while a single track gives none.
        if (index != lastTrackIndex)
        {
            ++trackChanges;
            lastTrackIndex = index;
            logLine (stamp (t) + "TRACK " + juce::String (index + 1) + "/" + juce::String (numTracks) + " "
                     + deck->getPlayState().currentFile.getFileName());
        }

        if (transport.isPlaying())
        {
            notPlayingSince = -1.0;
            return;
        }

        // Remembers when the standstill was first seen; -1 means that playback is not known to be
        // stopped.
        if (notPlayingSince < 0.0)
            notPlayingSince = t;

        // The end of the list is checked before the stall, since a finished last track is the
        // normal way to stop. Both conditions are needed: a finished stream on an earlier track is
        // left to the deck, which moves on itself.
        if (transport.hasStreamFinished() && index == playlist.getFiles().size() - 1)
        {
            ++cycles;
            logLine (stamp (t) + "CYCLE " + juce::String (cycles) + " done: the list starts again");

            if (! deck->playPlaylistIndex (0, true))
                error ("the first track did not load again");

            notPlayingSince = -1.0;
            return;
        }

        // Between two tracks the deck's tick advances within a tick or two; longer is a stall.
        if (t - notPlayingSince > 3.0)
        {
            error ("playback stopped on track " + juce::String (index + 1) + " at "
                   + juce::String (transport.getCurrentPosition(), 2) + " s; playing on");
            // If first seen stopped at 100 s, this comes on the first tick after 103 s. The clock
            // is then reset, so a deck that stays silent gives a new error about every three
            // seconds, not on each tick.
            deck->play();
            notPlayingSince = -1.0;
        }
    }

    /** MATCH RATE follows each file, but Loopback wants the deck's output at the system output's
        rate: the run sets it in the device's setup first, as a person would in the audio settings.
        The next file's load matches its own rate again. */
    void matchSystemRate (double t)
    {
        auto& devices = deck->getAudioChain().getDeviceManager();
        // A copy of the current setup: only the rate is changed, so device, channels and buffer
        // size are asked for as they were.
        auto setup = devices.getAudioDeviceSetup();

        // Rates within half a hertz count as equal, which avoids reopening the device for nothing;
        // a rate of 0 or less turns this step off.
        if (options.loopbackRate <= 0.0 || std::abs (setup.sampleRate - options.loopbackRate) < 0.5)
            return;

        logLine (stamp (t) + "RATE output " + juce::String (setup.sampleRate, 0) + " -> "
                 + juce::String (options.loopbackRate, 0) + " Hz for Loopback");
        setup.sampleRate = options.loopbackRate;

        // An empty string means success. A change of rate makes JUCE reopen the device, so it can
        // add to device_starts and device_stops.
        if (const auto problem = devices.setAudioDeviceSetup (setup, true); problem.isNotEmpty())
            error ("the output did not take " + juce::String (options.loopbackRate, 0) + " Hz: " + problem);
    }

    void startProgramme()
    {
        // The programme is optional: without a file, Loopback runs with whatever else is playing
        // on the system output.
        if (! options.loopbackProgramme.existsAsFile())
            return;

        // Also replaces a player that has ended, when the schedule starts the file again.
        programme = std::make_unique<juce::ChildProcess>();

        // What plays on the system output while the deck only measures it.
        if (! programme->start (juce::StringArray { "paplay", options.loopbackProgramme.getFullPathName() }, 0))
        {
            error ("paplay did not start");
            // Null keeps followSchedule() from trying again on each tick; the next Loopback window
            // does.
            programme = nullptr;
        }
    }

    void stopProgramme()
    {
        // Deleting a ChildProcess doesn't end the process, so it must be killed first or it would
        // play on.
        if (programme != nullptr && programme->isRunning())
            programme->kill();

        programme = nullptr;
    }

    // Writes one STAT line of key=value fields. The drop and underrun figures are running totals,
    // not counts since the last line; rss_kb is the reading of the last tick, peak_db the louder
    // of two channels, and device is rate/block, such as 48000/512, or "none".
    void report (double t)
    {
        auto* device = currentDevice();
        auto& transport = deck->getAudioChain().getTransport();
        auto& metering = deck->getAudioChain().getMetering();
        const auto index = deck->getPlaylist().getCurrentIndex();

        logLine (stamp (t) + "STAT"
                 + " track=" + juce::String (index + 1) + "/" + juce::String (numTracks)
                 + " pos=" + juce::String (transport.getCurrentPosition(), 1)
                 + " playing=" + juce::String ((int) transport.isPlaying())
                 + " loopback=" + juce::String ((int) deck->isLoopbackActive())
                 + " fifo_drops=" + juce::String ((juce::int64) metering.getAnalysisFramesDropped())
                 + " capture_drops=" + juce::String ((juce::int64) capture->getFramesDropped())
                 + " xruns=" + juce::String (totalXruns())
                 + " rss_kb=" + juce::String (rssLatest)
                 + " peak_db=" + juce::String (juce::jmax (metering.getPeakDb (0), metering.getPeakDb (1)), 1)
                 + " device=" + (device != nullptr ? juce::String (device->getCurrentSampleRate(), 0) + "/"
                                                         + juce::String (device->getCurrentBufferSizeSamples())
                                                   : juce::String ("none")));
    }

    void finish (const juce::String& why)
    {
        // A second call, such as a quit request after the time ran out, only quits, so there is
        // one summary. With no deck there are no figures to give.
        if (finished || deck == nullptr)
        {
            quit();
            return;
        }

        finished = true;
        stopTimer();
        const double t = nowSeconds() - startedAt;
        // Reported before Loopback is switched off, so the last STAT line shows the state in which
        // the run ended.
        report (t);

        if (loopbackOn)
        {
            deck->setLoopbackEnabled (false);
            stopProgramme();
        }

        auto& metering = deck->getAudioChain().getMetering();
        // VmHWM is the kernel's own peak of resident memory, so it can show a spike between two
        // ticks that rss_max_kb missed.
        logLine ("SUMMARY reason=\"" + why + "\""
                 + " seconds=" + juce::String (t, 1)
                 + " cycles=" + juce::String (cycles)
                 + " track_changes=" + juce::String (trackChanges)
                 + " loopback_switches=" + juce::String (loopbackSwitches)
                 + " fifo_drops=" + juce::String ((juce::int64) metering.getAnalysisFramesDropped())
                 + " capture_drops=" + juce::String ((juce::int64) capture->getFramesDropped())
                 + " xruns=" + juce::String (totalXruns())
                 + " device_starts=" + juce::String (errorListener.starts.load())
                 + " device_stops=" + juce::String (errorListener.stops.load())
                 + " rss_start_kb=" + juce::String (rssAtStart)
                 + " rss_end_kb=" + juce::String (rssLatest)
                 + " rss_min_kb=" + juce::String (rssMin)
                 + " rss_max_kb=" + juce::String (rssMax)
                 + " rss_hwm_kb=" + juce::String (statusKb ("VmHWM:"))
                 + " errors=" + juce::String (numErrors));
        quit();
    }

    Options options;
    // Owns the main window and with it the deck; deck and capture below are plain pointers into
    // it.
    std::unique_ptr<LUMBRIXApplication::MainWindow> window;
    MainComponent* deck = nullptr;
    WasapiLoopbackCapture* capture = nullptr;   // owned by the deck's audio chain
    DeviceErrorListener errorListener;
    std::unique_ptr<juce::ChildProcess> programme;

    // All in seconds; nextReportAt and notPlayingSince count from startedAt.
    double startedAt = 0.0, nextReportAt = 0.0, notPlayingSince = -1.0;
    int numTracks = 0, lastTrackIndex = -1, cycles = 0, trackChanges = 0, loopbackSwitches = 0, numErrors = 0;
    bool loopbackOn = false, loopbackLost = false, deviceMissing = false, finished = false;
    juce::int64 rssAtStart = 0, rssLatest = 0, rssMin = 0, rssMax = 0;
    // Only compared, never dereferenced, since the device it names may be gone already.
    juce::AudioIODevice* countedDevice = nullptr;
    juce::int64 xrunsOfEarlierDevices = 0;
    int lastDeviceXruns = 0;
};

// Expands to the program's entry point, which creates the application, calls initialise(), runs
// the message loop until quit() and then calls shutdown().
START_JUCE_APPLICATION (DeckSoakApplication)
