#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/types.h>

namespace lumbrix::test
{
    /** Moves the test process into a network namespace of its own, once: the single-instance lock's
        name space is the network namespace, shared by every program on this machine, other test
        runs included, so the copies started here get one of the test's own. True once entered. */
    bool inPrivateNetworkNamespace();

    /** The real LUMBRIX binary started as a process of its own, with a scratch home and the
        environment the test gives it. Killed (SIGKILL) when the object goes and still running. */
    class AppProcess
    {
    public:
        /** Starts the program; `environment` entries ("NAME=value") replace or add to the test's own.
            Its output goes to the log file. */
        AppProcess (const juce::File& program, const juce::StringArray& environment, const juce::File& logFile);
        ~AppProcess();

        bool isStarted() const noexcept    { return pid > 0; }
        pid_t getPid() const noexcept      { return pid; }

        /** The exit status once the process has ended within the time (-signal when killed). */
        std::optional<int> waitForExit (int timeoutMilliseconds);

        /** True while it has not ended (and not been reaped). */
        bool isRunning();

        void killHard();

    private:
        pid_t pid = -1;
        std::optional<int> exitStatus;

        JUCE_DECLARE_NON_COPYABLE (AppProcess)
    };
}
