/*
 * Runs a private PulseAudio or PipeWire server as child processes and controls it through the
 * command-line clients. The constructor and restart() share one start routine per kind: it
 * launches the programs, polls until pactl gets an answer and makes the null sink the default. A
 * step that fails leaves its reason in startError, and running stays false. Sockets, state,
 * configuration and logs share one folder whose name is fixed at construction, and the address is
 * derived from it, so a restarted server is found at the same place.
 */
#include "common/PulseTestServer.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace lumbrix::test
{
    namespace
    {
        // The default Sink gives "sink_name=lumbrix_private format=float32le rate=48000
        // channels=2". Values are joined without quotes, so a sink name must hold no spaces.
        juce::String sinkModuleArguments (const PulseTestServer::Sink& sink)
        {
            return "sink_name=" + sink.name + " format=" + sink.format
                 + " rate=" + juce::String (sink.rate) + " channels=" + juce::String (sink.channels);
        }

        bool isOnPath (const juce::String& program)
        {
            const auto* path = std::getenv ("PATH");

            // An unset PATH falls back to two usual folders, and empty entries, as in
            // "/usr/bin::/bin", are skipped. A file of that name is enough: its execute permission
            // is not looked at.
            for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "/usr/bin:/bin", ":", ""))
                if (folder.isNotEmpty() && juce::File (folder).getChildFile (program).existsAsFile())
                    return true;

            return false;
        }

        juce::StringArray programsOf (SoundServer kind)
        {
            if (kind == SoundServer::pipeWire)
                return { "pipewire", "wireplumber", "pipewire-pulse" };

            return { "pulseaudio" };
        }

        /** Without a D-Bus session and with no sound card, WirePlumber exits unless its device
            reservation and the Flatpak portal are off; the ALSA monitor has nothing to find anyway. */
        constexpr const char* headlessWirePlumber =
            "alsa_monitor.enabled = false\n"
            "alsa_monitor.properties[\"alsa.reserve\"] = false\n"
            "default_access.properties[\"enable-flatpak-portal\"] = false\n";
    }

    SoundServer soundServerOfThisRun()
    {
        const auto* value = std::getenv ("LUMBRIX_TEST_SOUND_SERVER");
        // Null becomes an empty name, so an unset variable and an empty one take the same branch.
        const juce::String name (value != nullptr ? value : "");

        if (name.isEmpty() || name == "pulseaudio")
            return SoundServer::pulseAudio;

        if (name == "pipewire")
            return SoundServer::pipeWire;

        std::cerr << "LUMBRIX_TEST_SOUND_SERVER is \"" << name << "\": it must be pulseaudio or pipewire\n";
        // Exits without unwinding, so destructors of local objects do not run. As a default
        // argument of the constructor, this function runs for each server built without naming a
        // kind.
        std::exit (2);
    }

    juce::String getName (SoundServer kind)
    {
        return kind == SoundServer::pipeWire ? "PipeWire" : "PulseAudio";
    }

    bool isInstalled (SoundServer kind)
    {
        for (const auto& program : programsOf (kind))
            if (! isOnPath (program))
                return false;

        return true;
    }

    // The folder is only named here; the start routines create it. A failed start does not throw,
    // so callers have to ask isRunning() before they use the server.
    PulseTestServer::PulseTestServer (const Sink& sink, SoundServer kindIn)
        : kind (kindIn),
          startSink (sink),
          folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("lumbrix-pulse-" + juce::String ((int) getpid()) + "-"
                                     + juce::String::toHexString (juce::Random().nextInt64())))
    {
        // The programs are launched through env, which starts even when the program behind it is
        // missing. Without this check the only sign would be a poll that runs out seconds later.
        for (const auto& program : programsOf (kind))
        {
            if (! isOnPath (program))
            {
                startError = program + " is not installed";
                return;
            }
        }

        running = kind == SoundServer::pipeWire ? startPipeWire (startSink) : startPulseAudio (startSink);
    }

    bool PulseTestServer::startPulseAudio (const Sink& defaultSink)
    {
        // Creating these also creates the parent folder, where pulse.log goes.
        folder.getChildFile ("run").createDirectory();
        folder.getChildFile ("state").createDirectory();

        const auto path = folder.getFullPathName();
        // With -n the default startup script is not read, so just the two modules given by -L are
        // loaded. Staying in the foreground keeps the server our direct child, which kill() needs,
        // and the idle time of -1 keeps it alive while no client is connected. The socket argument
        // must match getSocket(), or the poll would ask at the wrong place.
        const juce::StringArray command {
            "env", "XDG_RUNTIME_DIR=" + path, "PULSE_RUNTIME_PATH=" + path + "/run",
            "PULSE_STATE_PATH=" + path + "/state", "HOME=" + path,
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
            "--disable-shm=yes", "--realtime=no", "--high-priority=no", "--log-target=file:" + path + "/pulse.log", "-n",
            "-L", "module-native-protocol-unix socket=" + getSocket().getFullPathName() + " auth-anonymous=1",
            "-L", "module-null-sink " + sinkModuleArguments (defaultSink)
        };

        if (! startProcess (command) || ! waitForServer())
            return false;

        if (! pactl ({ "set-default-sink", defaultSink.name }))
        {
            startError = "PulseAudio did not take " + defaultSink.name + " as its default sink";
            return false;
        }

        return true;
    }

    bool PulseTestServer::startPipeWire (const Sink& defaultSink)
    {
        const auto path = folder.getFullPathName();
        const auto config = folder.getChildFile ("config");

        // Has to be written before WirePlumber starts, which finds it through XDG_CONFIG_HOME.
        if (! config.getChildFile ("wireplumber/main.lua.d").createDirectory()
            || ! config.getChildFile ("wireplumber/main.lua.d/51-headless.lua").replaceWithText (headlessWirePlumber))
        {
            startError = "the WirePlumber configuration could not be written in " + path;
            return false;
        }

        // No systemd, no D-Bus: the three run as plain children, with every file in the folder, and
        // never reach a desktop's PipeWire or PulseAudio through the environment.
        auto commandFor = [&] (const juce::String& program)
        {
            // The program stays last, because startProcess() names the last element in its error.
            // Each program gets its own log, such as wireplumber.log, which the error texts below
            // point to.
            return juce::StringArray {
                "env", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "PULSE_SERVER", "-u", "PIPEWIRE_REMOTE",
                "-u", "PIPEWIRE_RUNTIME_DIR", "-u", "PULSE_RUNTIME_PATH",
                "XDG_RUNTIME_DIR=" + path, "XDG_CONFIG_HOME=" + config.getFullPathName(),
                "XDG_STATE_HOME=" + path + "/state", "HOME=" + path, "PIPEWIRE_LOG=" + path + "/" + program + ".log",
                program
            };
        };

        if (! startProcess (commandFor ("pipewire")))
            return false;

        // WirePlumber and pipewire-pulse connect to this socket as clients, so they are started
        // only once it exists. The wait sleeps at most 200 x 10 ms = 2 s.
        const auto graphSocket = folder.getChildFile ("pipewire-0");

        for (int attempt = 0; attempt < 200 && ! graphSocket.exists(); ++attempt)
            juce::Thread::sleep (10);

        if (! graphSocket.exists())
        {
            startError = "pipewire made no socket (pipewire.log in " + path + ")";
            return false;
        }

        // Evaluated left to right: the first step that fails stops the chain and has already set
        // startError.
        if (! startProcess (commandFor ("wireplumber")) || ! startProcess (commandFor ("pipewire-pulse")) || ! waitForServer())
            return false;

        // PulseAudio gets its sink on the command line; here it is loaded through pactl, so the
        // server must be answering by now.
        if (! addSink (defaultSink))
        {
            startError = "pipewire-pulse did not load the null sink " + defaultSink.name;
            return false;
        }

        // The sink is a node WirePlumber has to see before it can be the default ("No such entity").
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            juce::String current;

            // An exit code of 0 is not taken as proof: the default is read back and compared,
            // trimmed because pactl ends its output with a newline.
            if (pactl ({ "set-default-sink", defaultSink.name })
                && pactl ({ "get-default-sink" }, &current) && current.trim() == defaultSink.name)
                return true;

            // Sleeps add up to 200 x 25 ms = 5 s; the pactl runs come on top.
            juce::Thread::sleep (25);
        }

        startError = "WirePlumber did not take " + defaultSink.name + " as the default sink (wireplumber.log in " + path + ")";
        return false;
    }

    bool PulseTestServer::startProcess (const juce::StringArray& command)
    {
        auto process = std::make_unique<juce::ChildProcess>();

        // No output stream is requested, since nobody would read it and a full pipe could stall a
        // server. Success means launched, not ready to serve.
        if (! process->start (command, 0))
        {
            startError = command[command.size() - 1] + " could not be started";
            return false;
        }

        // Kept in start order, which kill() walks backwards.
        processes.push_back (std::move (process));
        return true;
    }

    bool PulseTestServer::waitForServer()
    {
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            // Any successful "info" proves that the socket is bound and the protocol is served. A
            // server that never answers costs at least 200 x 25 ms = 5 s.
            if (pactl ({ "info" }))
                return true;

            juce::Thread::sleep (25);
        }

        startError = getName (kind) + " did not answer on " + getAddress() + " (logs in " + folder.getFullPathName() + ")";
        return false;
    }

    PulseTestServer::~PulseTestServer()
    {
        // Processes go first, as a live server could still write into the folder while it is being
        // deleted.
        kill();
        removeSockets();
        folder.deleteRecursively();
    }

    // Covers the sockets of both kinds; unlinking one that does not exist just fails, and the
    // result is ignored.
    void PulseTestServer::removeSockets() const
    {
        // JUCE takes a socket for a directory and cannot remove it, nor then the folder.
        for (const auto& socket : { getSocket(), folder.getChildFile ("pipewire-0"), folder.getChildFile ("pipewire-0-manager") })
            ::unlink (socket.getFullPathName().toRawUTF8());
    }

    bool PulseTestServer::restart()
    {
        // Does nothing more when kill() was already called, as the process list is then empty.
        kill();
        // A crashed server leaves its sockets and lock files behind; a new one is to bind afresh.
        removeSockets();

        for (const auto& lock : { folder.getChildFile ("pipewire-0.lock"), folder.getChildFile ("pipewire-0-manager.lock"),
                                  folder.getChildFile ("pulse/native.lock"), folder.getChildFile ("run/pid") })
            lock.deleteFile();

        startError.clear();
        // Only startSink comes back; sinks added with addSink() have to be added again.
        running = kind == SoundServer::pipeWire ? startPipeWire (startSink) : startPulseAudio (startSink);
        return running;
    }

    bool PulseTestServer::isRunning() const
    {
        // A flag set by the last start and cleared by kill(), not a poll: a server that dies by
        // itself still reads as running.
        return running;
    }

    juce::String PulseTestServer::getStartError() const
    {
        return startError;
    }

    SoundServer PulseTestServer::getSoundServer() const
    {
        return kind;
    }

    juce::File PulseTestServer::getSocket() const
    {
        // PulseAudio is told this path in its command; pipewire-pulse makes pulse/native under
        // XDG_RUNTIME_DIR, which is the folder itself.
        return folder.getChildFile (kind == SoundServer::pipeWire ? "pulse/native" : "run/native");
    }

    juce::String PulseTestServer::getAddress() const
    {
        return "unix:" + getSocket().getFullPathName();
    }

    bool PulseTestServer::pactl (const juce::StringArray& arguments, juce::String* output) const
    {
        // The explicit -s keeps pactl on this server whatever PULSE_SERVER says.
        juce::StringArray command { "pactl", "-s", getAddress() };
        command.addArray (arguments);

        juce::ChildProcess child;

        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return false;

        // Read to the end before waiting: with a long listing, pactl could block on a full pipe
        // and never exit.
        const auto text = child.readAllProcessOutput();

        if (! child.waitForProcessToFinish (5000))
        {
            child.kill();
            return false;
        }

        // Filled even when the exit code is not 0, but left untouched when pactl did not start or
        // did not finish.
        if (output != nullptr)
            *output = text;

        return child.getExitCode() == 0;
    }

    bool PulseTestServer::addSink (const Sink& sink) const
    {
        return pactl ({ "load-module", "module-null-sink", sinkModuleArguments (sink) });
    }

    juce::String PulseTestServer::getSinkFormat (const juce::String& sinkName) const
    {
        juce::String sinks;

        if (! pactl ({ "list", "short", "sinks" }, &sinks))
            return {};

        // index, name, driver, "format channels rate", state
        for (const auto& line : juce::StringArray::fromLines (sinks))
        {
            // For "0, lumbrix_private, module-null-sink.c, float32le 2ch 48000Hz, IDLE", with tabs
            // for the commas, field 3 is cut at its first space to "float32le".
            const auto fields = juce::StringArray::fromTokens (line, "\t", "");

            if (fields.size() >= 4 && fields[1] == sinkName)
                return fields[3].upToFirstOccurrenceOf (" ", false, false);
        }

        return {};
    }

    void PulseTestServer::wakeSink (const juce::String& sinkName) const
    {
        if (kind == SoundServer::pipeWire)
            return;

        // "1" suspends and "0" resumes, so the order matters: reversed, the sink would stay
        // suspended.
        pactl ({ "suspend-sink", sinkName, "1" });
        pactl ({ "suspend-sink", sinkName, "0" });
    }

    std::unique_ptr<juce::ChildProcess> PulseTestServer::play (const juce::File& rawFloatFile, int rate, int channels,
                                                               const juce::String& sinkName, int latencyMilliseconds) const
    {
        auto child = std::make_unique<juce::ChildProcess>();
        const juce::StringArray command {
            "pacat", "-s", getAddress(), "--playback", "--raw", "--format=float32le",
            "--rate=" + juce::String (rate), "--channels=" + juce::String (channels),
            "--latency-msec=" + juce::String (latencyMilliseconds), "-d", sinkName, rawFloatFile.getFullPathName()
        };

        // Null only when the launch fails; a wrong sink name shows up later, in pacat's exit. The
        // caller owns the process, and deleting the ChildProcess does not end it.
        if (! child->start (command, 0))
            return {};

        return child;
    }

    std::unique_ptr<juce::ChildProcess> PulseTestServer::record (const juce::File& rawFloatFile, int rate, int channels,
                                                                 const juce::String& sourceName, int latencyMilliseconds) const
    {
        auto child = std::make_unique<juce::ChildProcess>();
        const juce::StringArray command {
            "parec", "-s", getAddress(), "--raw", "--format=float32le",
            "--rate=" + juce::String (rate), "--channels=" + juce::String (channels),
            "--latency-msec=" + juce::String (latencyMilliseconds), "-d", sourceName, rawFloatFile.getFullPathName()
        };

        // parec has no end of its own to reach, so the caller must kill it to finish the
        // recording.
        if (! child->start (command, 0))
            return {};

        return child;
    }

    void PulseTestServer::kill()
    {
        // The protocol server first, so that clients see the crash before the graph goes.
        for (auto it = processes.rbegin(); it != processes.rend(); ++it)
        {
            // Waiting after the kill makes sure the process is gone before its sockets and folder
            // are touched.
            if ((*it)->isRunning())
            {
                (*it)->kill();
                (*it)->waitForProcessToFinish (5000);
            }
        }

        // Makes a second kill() harmless. The folder stays, so restart() can use it again.
        processes.clear();

        running = false;
    }

    juce::File writeRawTone (const juce::File& file, int rate, const juce::Array<float>& amplitudes,
                             double frequency, double seconds)
    {
        // Fractions of a frame are dropped: 0.0001 s at 48000 Hz is 4.8, so 4 frames.
        const auto numFrames = (int) (seconds * rate);
        juce::HeapBlock<float> samples ((size_t) numFrames * (size_t) amplitudes.size());

        for (int i = 0; i < numFrames; ++i)
        {
            const auto value = std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);

            // Frames are interleaved: with two channels, frame 3 of channel 1 lands at index 3 x 2
            // + 1 = 7.
            for (int c = 0; c < amplitudes.size(); ++c)
                samples[(size_t) i * (size_t) amplitudes.size() + (size_t) c] = (float) (amplitudes[c] * value);
        }

        file.replaceWithData (samples.get(), (size_t) numFrames * (size_t) amplitudes.size() * sizeof (float));
        return file;
    }
}
