/*
 * Opens audio files by path only if they are regular files, testing the path first and the
 * descriptor afterwards, since the path may name something else by the time it is opened.
 */
#include "audio/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumbrix
{
    bool isRegularFile (const juce::File& file)
    {
        struct stat info;
        const auto path = file.getFullPathName();
        return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    int openRegularFileForReading (const juce::File& file)
    {
        if (! isRegularFile (file))
            return -1;

        // Non-blocking, so that not even a pipe swapped in after the check can hold the open.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return -1;

        // fstat describes the object that was really opened, which the earlier check of the path
        // cannot do.
        struct stat info;

        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            ::close (fd);
            return -1;
        }

        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
}
