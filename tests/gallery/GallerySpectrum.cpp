// Both spectrum views with a real programme: pink noise with tones, pushed through the real
// front end at the deck's tick of 1/60 s, in the compact 326 x 200 slot and the wide 764 x 200 slot.

#include "gallery/Gallery.h"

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
        lumbrix::test::FrameQueue queue;

        Rig()
        {
            analyser->readFrames = [this] (float* l, float* r, int n) { return queue.read (l, r, n); };
            analyser->getDeviceSampleRate = [] { return std::optional<double> (sampleRate); };
            analyser->pushBands = [this] (const RtaBands& b, double s) { rta.pushBands (b, s); };
            analyser->pushBins = [this] (const FftCurve& c, double s) { fft.pushBins (c, s); };
            analyser->resetViews = [this] { rta.reset(); fft.reset(); };
            analyser->configureAnalysisForSampleRate (sampleRate);
        }

        /** Plays the signal in ticks of 1/60 s, as the audio thread and the deck's timer would. */
        void play (const lumbrix::test::StereoSignal& signal)
        {
            const int perTick = (int) (sampleRate / 60.0);

            for (int start = 0; start + perTick <= signal.size(); start += perTick)
            {
                queue.push (signal.left.data() + start, signal.right.data() + start, perTick);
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

    const lumbrix::gallery::Registrar spectrumGallery ("spectrum", [] (const juce::File& folder)
    {
        using lumbrix::test::Tone;

        // Music-like: pink noise around -24 dBFS RMS with a bass line, a 1 kHz tone and a high partial.
        Rig rig;
        rig.play (lumbrix::test::makePinkNoiseWithTones (sampleRate, (int) (sampleRate * 2.5), -24.0f,
                                                         { { 55.0, -14.0f }, { 1000.0, -10.0f }, { 6300.0, -26.0f } }));
        rig.snap (folder, "programme_compact", 326, false);
        rig.snap (folder, "programme_wide_primary", 764, true);

        // A moment after the programme stopped: levels released, peaks holding or falling.
        rig.play (lumbrix::test::makeSine (1000.0, sampleRate, (int) (sampleRate * 0.5), 0.0f));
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
