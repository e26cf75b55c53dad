#include "common/PulseTestServer.h"

#include <unistd.h>

namespace lumbrix::test
{
    namespace
    {
        juce::String sinkModuleArguments (const PulseTestServer::Sink& sink)
        {
            return "sink_name=" + sink.name + " format=" + sink.format
                 + " rate=" + juce::String (sink.rate) + " channels=" + juce::String (sink.channels);
        }
    }

    PulseTestServer::PulseTestServer (const Sink& defaultSink)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("lumbrix-pulse-" + juce::String ((int) getpid()) + "-"
                                     + juce::String::toHexString (juce::Random().nextInt64())))
    {
        folder.getChildFile ("run").createDirectory();
        folder.getChildFile ("state").createDirectory();

        const auto path = folder.getFullPathName();
        const juce::StringArray command {
            "env", "XDG_RUNTIME_DIR=" + path, "PULSE_RUNTIME_PATH=" + path + "/run",
            "PULSE_STATE_PATH=" + path + "/state", "HOME=" + path,
            "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
            "--disable-shm=yes", "--realtime=no", "--high-priority=no", "--log-target=file:" + path + "/pulse.log", "-n",
            "-L", "module-native-protocol-unix socket=" + path + "/run/native auth-anonymous=1",
            "-L", "module-null-sink " + sinkModuleArguments (defaultSink)
        };

        if (! process.start (command, 0))
            return;

        for (int attempt = 0; attempt < 200 && ! running; ++attempt)
        {
            running = pactl ({ "info" });

            if (! running)
                juce::Thread::sleep (25);
        }

        running = running && pactl ({ "set-default-sink", defaultSink.name });
    }

    PulseTestServer::~PulseTestServer()
    {
        kill();
        // JUCE takes the server's socket for a directory and cannot remove it, nor then the folder.
        ::unlink (folder.getChildFile ("run/native").getFullPathName().toRawUTF8());
        folder.deleteRecursively();
    }

    bool PulseTestServer::isRunning() const
    {
        return running;
    }

    juce::String PulseTestServer::getAddress() const
    {
        return "unix:" + folder.getChildFile ("run/native").getFullPathName();
    }

    bool PulseTestServer::pactl (const juce::StringArray& arguments, juce::String* output) const
    {
        juce::StringArray command { "pactl", "-s", getAddress() };
        command.addArray (arguments);

        juce::ChildProcess child;

        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return false;

        const auto text = child.readAllProcessOutput();

        if (! child.waitForProcessToFinish (5000))
        {
            child.kill();
            return false;
        }

        if (output != nullptr)
            *output = text;

        return child.getExitCode() == 0;
    }

    bool PulseTestServer::addSink (const Sink& sink) const
    {
        return pactl ({ "load-module", "module-null-sink", sinkModuleArguments (sink) });
    }

    void PulseTestServer::wakeSink (const juce::String& sinkName) const
    {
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

        if (! child->start (command, 0))
            return {};

        return child;
    }

    void PulseTestServer::kill()
    {
        if (process.isRunning())
        {
            process.kill();
            process.waitForProcessToFinish (5000);
        }

        running = false;
    }

    juce::File writeRawTone (const juce::File& file, int rate, const juce::Array<float>& amplitudes,
                             double frequency, double seconds)
    {
        const auto numFrames = (int) (seconds * rate);
        juce::HeapBlock<float> samples ((size_t) numFrames * (size_t) amplitudes.size());

        for (int i = 0; i < numFrames; ++i)
        {
            const auto value = std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);

            for (int c = 0; c < amplitudes.size(); ++c)
                samples[(size_t) i * (size_t) amplitudes.size() + (size_t) c] = (float) (amplitudes[c] * value);
        }

        file.replaceWithData (samples.get(), (size_t) numFrames * (size_t) amplitudes.size() * sizeof (float));
        return file;
    }
}
