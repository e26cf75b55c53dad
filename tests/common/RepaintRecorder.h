#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumbrix::test
{
    /** Records the areas a component asks to repaint, as its peer would receive them: set it as the
        component's cached image (the component must be visible). Pictures are still taken with
        createComponentSnapshot, which paints the component itself. */
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        explicit RepaintRecorder (juce::Component& c) : component (c) {}

        void paint (juce::Graphics&) override {}
        void releaseResources() override {}

        bool invalidateAll() override
        {
            areas.add (component.getLocalBounds());
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return true;
        }

        void clear() { areas.clear(); }

        /** Pixels whose colour differs between two pictures of the same size and that lie outside
            every recorded area: what a real screen would keep stale. */
        int countStalePixels (const juce::Image& before, const juce::Image& after) const
        {
            int stale = 0;

            for (int y = 0; y < after.getHeight(); ++y)
                for (int x = 0; x < after.getWidth(); ++x)
                    if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! areas.containsPoint ({ x, y }))
                        ++stale;

            return stale;
        }

        /** The area asked for, in pixels (overlaps counted once). */
        int getArea() const
        {
            juce::RectangleList<int> merged (areas);
            merged.consolidate();
            int area = 0;

            for (const auto& r : merged)
                area += r.getWidth() * r.getHeight();

            return area;
        }

        juce::RectangleList<int> areas;

    private:
        juce::Component& component;
    };
}
