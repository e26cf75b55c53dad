/*
 * Starts a program with posix_spawn under a merged environment and follows it with non-blocking
 * waitpid calls. The constructor sets pid; isRunning reaps the child and stores exitStatus, and
 * waitForExit and killHard both go through it, so the status is collected once and stays readable
 * afterwards.
 */
#include "app/AppProcess.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lumbrix::test
{
    bool inPrivateNetworkNamespace()
    {
        static const bool entered = unshare (CLONE_NEWNET) == 0;
        return entered;
    }

    AppProcess::AppProcess (const juce::File& program, const juce::StringArray& environment, const juce::File& logFile)
    {
        juce::StringArray entries;

        for (auto** e = environ; *e != nullptr; ++e)
        {
            const juce::String entry (*e);
            // The name keeps its "=", so a wanted "HOME=/x" replaces "HOME=..." but leaves
            // "HOMEPAGE=..." in place.
            const auto name = entry.upToFirstOccurrenceOf ("=", true, false);
            bool replaced = false;

            for (const auto& wanted : environment)
                replaced = replaced || wanted.startsWith (name);

            if (! replaced)
                entries.add (entry);
        }

        entries.addArray (environment);

        std::vector<std::string> storage;
        for (const auto& e : entries)
            storage.push_back (e.toStdString());

        // Pointers are taken once storage is complete: a later push_back could move the strings
        // and leave them dangling.
        std::vector<char*> envp;
        for (auto& s : storage)
            envp.push_back (s.data());
        envp.push_back (nullptr);

        auto path = program.getFullPathName().toStdString();
        char* argv[] = { path.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        const auto log = logFile.getFullPathName().toStdString();
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Has to follow the open of 1, so that errors land in the same log.
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

        if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
    }

    AppProcess::~AppProcess()
    {
        killHard();
    }

    std::optional<int> AppProcess::waitForExit (int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        // The state is asked before the clock, so a timeout of 0 still makes one check.
        while (isRunning())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return std::nullopt;

            juce::Thread::sleep (10);
        }

        return exitStatus;
    }

    bool AppProcess::isRunning()
    {
        if (pid <= 0 || exitStatus.has_value())
            return false;

        int status = 0;

        if (waitpid (pid, &status, WNOHANG) != pid)
            return true;

        // Exit code 3 gives 3; death by SIGKILL gives -9.
        exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
        return false;
    }

    void AppProcess::killHard()
    {
        // Asking first avoids signalling a pid that was already reaped and may belong to another
        // process by now.
        if (isRunning())
        {
            ::kill (pid, SIGKILL);
            waitForExit (5000);
        }
    }
}
