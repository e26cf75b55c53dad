#pragma once

/** What the source router needs of a capture: its state and the reading side of its FIFO.
    The capture thread implements it; tests drive the router with a fake.
    Every call may come from the audio thread: none may allocate or block.
*/
class CaptureFifoReader
{
public:
    virtual ~CaptureFifoReader() = default;

    virtual bool isCapturing() const = 0;
    virtual double getSampleRate() const = 0;
    virtual int getNumChannels() const = 0;

    /** Frames waiting in the FIFO. */
    virtual int getNumReady() const = 0;

    /** Copies up to n frames into left and right and marks them read; returns the number copied. */
    virtual int read (float* left, float* right, int n) = 0;

    /** Marks up to n frames read without copying them; returns the number skipped. */
    virtual int skip (int n) = 0;
};
