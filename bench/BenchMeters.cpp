/*
 * Measures what painting the deck's meters costs in software, one component at a time and as a
 * whole set. Overloads of make and prepare build each component and bring it to a fixed state,
 * then a Canvas paints it into an image at the scale given by the benchmark argument. Nothing here
 * moves the meters between paints, so the passes repeat the same picture. The set benchmark also
 * keeps its own clock, to report its share of a 60 Hz frame for the goal.
 */
#include "meters/AnalogVUMeter.h"
#include "meters/StereoLevelMeter.h"
#include "meters/VUCalibrationKnob.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
    constexpr double frameSeconds = 1.0 / 60.0;

    // A live-looking state: needle mid-scale, bars moving, a described source.
    void prepare (AnalogVUMeter& meter)
    {
        meter.setSize (326, 200);
        meter.setTargetDb (-4.0f);

        // Thirty steps of 1/60 s give the needle half a second to move towards the target before
        // the first paint.
        for (int i = 0; i < 30; ++i)
            meter.advanceNeedle (frameSeconds, false);

        meter.setMuteDim (true, false);
    }

    void prepare (StereoLevelMeter& meter)
    {
        meter.setSize (326, 200);
        meter.setSourceInfo ("A reasonably long track title for the readout", "FLAC", 44100.0, 24, 2,
                             "00:02:13", "00:04:31");
        meter.setLevels (-7.0f, -9.0f);
        meter.advanceLevels (0.2, false);
        meter.setTransportIcon (StereoLevelMeter::TransportIcon::play);
    }

    void prepare (VUCalibrationKnob& knob)
    {
        knob.setSize (104, 100);
        knob.setPresetIndex (3, false);
    }

    // Paints into a software image at the given scale, as the deck's window would on a HiDPI screen.
    struct Canvas
    {
        // The image takes its size from the component, so prepare must have run first: 326 x 200
        // at scale 2 makes 652 x 400. The component is held by reference and must outlive the
        // canvas.
        Canvas (juce::Component& c, float scale)
            : image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                     juce::roundToInt ((float) c.getHeight() * scale), true, juce::SoftwareImageType()),
              component (c), scale (scale)
        {
        }

        void paint()
        {
            // Without clearing, translucent pixels would blend onto the previous pass; the
            // clearing is part of the measured time.
            image.clear (image.getBounds());
            // A new context for each pass, since addTransform adds to the transform already set
            // and the scale would otherwise build up.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            component.paintEntireComponent (g, false);
        }

        juce::Image image;
        juce::Component& component;
        float scale;
    };

    // The pointer argument is never read: its type alone picks the overload, so paintOne can pass
    // null and AnalogVUMeter still gets its constructor argument.
    std::unique_ptr<AnalogVUMeter> make (AnalogVUMeter*)           { return std::make_unique<AnalogVUMeter> ("L"); }
    std::unique_ptr<StereoLevelMeter> make (StereoLevelMeter*)     { return std::make_unique<StereoLevelMeter>(); }
    std::unique_ptr<VUCalibrationKnob> make (VUCalibrationKnob*)   { return std::make_unique<VUCalibrationKnob>(); }

    template <typename ComponentType>
    void paintOne (benchmark::State& state)
    {
        auto component = make ((ComponentType*) nullptr);
        prepare (*component);
        Canvas canvas (*component, (float) state.range (0));

        for (auto _ : state)
        {
            canvas.paint();
            benchmark::DoNotOptimize (canvas.image.getPixelAt (1, 1));
        }
    }

    // Both VU meters, the level meter and the knob, once each, as one deck frame repaints them.
    void paintDeckMeterSet (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        AnalogVUMeter left ("L"), right ("R");
        StereoLevelMeter level;
        VUCalibrationKnob knob;
        prepare (left);
        prepare (right);
        prepare (level);
        prepare (knob);

        Canvas canvases[] = { { left, scale }, { right, scale }, { level, scale }, { knob, scale } };
        double seconds = 0.0;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();

            for (auto& c : canvases)
                c.paint();

            seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize (canvases[0].image.getPixelAt (1, 1));
        }

        // A mean of 1 ms per pass gives 100 * 0.001 / (1 / 60) = 6 % of a frame.
        state.counters["frame_%"] = 100.0 * (seconds / (double) state.iterations()) / frameSeconds;
    }
}

// Both meters, the level meter and the knob repainted in a tenth of a 60 Hz frame at 1x.
const lumbrix::bench::BenchGoal meterSetGoal { "paintDeckMeterSet/1", "frame_%", lumbrix::bench::BenchGoal::atMost, 10.0,
                                               "deck meter set paint at 1x, % of a frame" };

BENCHMARK_TEMPLATE (paintOne, AnalogVUMeter)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (paintOne, StereoLevelMeter)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (paintOne, VUCalibrationKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
// The argument is the scale and becomes part of the run name, so the goal above needs Arg (1) to
// find paintDeckMeterSet/1.
BENCHMARK (paintDeckMeterSet)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
