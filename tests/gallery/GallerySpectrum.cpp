// Both spectrum views with a real programme: a WAV file of pink noise with tones, written here,
// read back through the player's metering source and its analysis FIFO into the real front end
// at the deck's tick of 1/60 s; in the compact 326 x 200 slot and the wide 764 x 200 slot.

#include "gallery/Gallery.h"

#include "audio/AudioFormatRegistration.h"
#include "audio/MeteringAudioSource.h"
#include "common/SpectrumTestSignals.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumAnalyser.h"

#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;

    struct Rig
    {
        AnalogSpectrumRTA rta;
        DigitalSpectrumFFT fft;
        std::unique_ptr<SpectrumAnalyser> analyser = std::make_unique<SpectrumAnalyser>();
        std::unique_ptr<juce::AudioFormatReaderSource> reader;
        std::unique_ptr<MeteringAudioSource> meter;

        Rig()
        {
            analyser->readFrames = [this] (float* l, float* r, int n) { return meter != nullptr ? meter->readAnalysisFifo (l, r, n) : 0; };
            analyser->getDeviceSampleRate = [] { return std::optional<double> (sampleRate); };
            analyser->pushBands = [this] (const RtaBands& b, double s) { rta.pushBands (b, s); };
            analyser->pushBins = [this] (const FftCurve& c, double s) { fft.pushBins (c, s); };
            analyser->resetViews = [this] { rta.reset(); fft.reset(); };
            analyser->configureAnalysisForSampleRate (sampleRate);
        }

        /** Plays seconds of the file in ticks of 1/60 s, as the audio thread and the deck's timer would. */
        void play (const juce::File& file, double seconds)
        {
            juce::AudioFormatManager formats;
            lumbrix::registerAudioFormats (formats);
            meter.reset();
            reader = std::make_unique<juce::AudioFormatReaderSource> (formats.createReaderFor (file), true);
            meter = std::make_unique<MeteringAudioSource> (reader.get());

            const int perTick = (int) (sampleRate / 60.0);
            meter->prepareToPlay (perTick, sampleRate);
            meter->setMeteringOff (false);
            juce::AudioBuffer<float> block (2, perTick);

            for (int tick = 0; tick < juce::roundToInt (seconds * 60.0); ++tick)
            {
                meter->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
                analyser->pumpAnalysis (true);
            }
        }

        void snap (const juce::File& folder, const juce::String& name, int width, bool primary)
        {
            for (auto* view : { (juce::Component*) &rta, (juce::Component*) &fft })
                view->setSize (width, 200);

            rta.setPrimary (primary);
            fft.setPrimary (primary);
            rta.setCompact (width == 326);
            fft.setCompact (width == 326);
            lumbrix::gallery::saveSnapshots (rta, folder, "rta_" + name);
            lumbrix::gallery::saveSnapshots (fft, folder, "fft_" + name);
        }
    };

    juce::File writeWav (const juce::File& file, const lumbrix::test::StereoSignal& signal)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (stream->openedOk() ? wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0)
                                                                            : nullptr);
        const float* channels[] { signal.left.data(), signal.right.data() };

        if (writer == nullptr)
        {
            lumbrix::gallery::reportFailure (file.getFullPathName());
            return file;
        }

        stream.release();   // the writer owns it now

        if (! writer->writeFromFloatArrays (channels, 2, signal.size()))
            lumbrix::gallery::reportFailure (file.getFullPathName());

        return file;
    }

    const lumbrix::gallery::Registrar spectrumGallery ("spectrum", [] (const juce::File& folder)
    {
        using lumbrix::test::Tone;

        // Music-like: pink noise around -24 dBFS RMS with a bass line, a 1 kHz tone and a high partial,
        // then half a second of silence.
        const auto programme = writeWav (folder.getChildFile ("programme.wav"),
                                         lumbrix::test::makePinkNoiseWithTones (sampleRate, (int) (sampleRate * 2.5), -24.0f,
                                                                                { { 55.0, -14.0f }, { 1000.0, -10.0f },
                                                                                  { 6300.0, -26.0f } }));
        const auto silence = writeWav (folder.getChildFile ("silence.wav"),
                                       lumbrix::test::makeSine (1000.0, sampleRate, (int) (sampleRate * 0.5), 0.0f));
        Rig rig;
        rig.play (programme, 2.5);
        rig.snap (folder, "programme_compact", 326, false);
        rig.snap (folder, "programme_wide_primary", 764, true);

        // A moment after the programme stopped: levels released, peaks holding or falling.
        rig.play (silence, 0.5);
        rig.rta.setLoopbackGlow (true, 0.9f);
        rig.fft.setLoopbackGlow (true, 0.9f);
        rig.snap (folder, "released_loopback_compact", 326, false);

        // Nothing yet: the state after a reset.
        Rig empty;
        empty.snap (folder, "empty_compact", 326, false);

        // The title's hover and pressed looks, from real mouse events.
        auto& rta = rig.rta;
        rta.setTitleClickable (true);
        const auto at = rta.getTitleBounds().getCentre().toFloat();
        const auto event = [&] (juce::ModifierKeys mods)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &rta, &rta, now, at, now, 1, false);
        };

        rta.mouseMove (event ({}));
        lumbrix::gallery::saveSnapshots (rta, folder, "rta_title_hover");
        rta.mouseDown (event (juce::ModifierKeys::leftButtonModifier));
        lumbrix::gallery::saveSnapshots (rta, folder, "rta_title_pressed");
    });
}
