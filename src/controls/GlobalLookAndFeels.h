#pragma once

#include "controls/AnalysisVolumeLookAndFeel.h"
#include "controls/LUMBRIXPopupMenuLookAndFeel.h"
#include "controls/LUMBRIXTooltipLookAndFeel.h"
#include "controls/MachineSeekLookAndFeel.h"
#include "controls/MainVolumeKnobLookAndFeel.h"

/** The program's shared look-and-feel instances, alive for the whole run.

    All six live in one function-local static: they are built together on first use (after JUCE has
    started), in a fixed order, and destroyed together in reverse order after main returns, when no
    component can still refer to them. Users attach one with setLookAndFeel and detach it before the
    control goes away. Message thread only.
*/
namespace GlobalLookAndFeels
{
    LUMBRIXTooltipLookAndFeel& tooltipLookAndFeel();
    LUMBRIXPopupMenuLookAndFeel& popupMenuLookAndFeel();
    LUMBRIXPopupMenuLookAndFeel& miniDeskPopupMenuLookAndFeel();
    MachineSeekLookAndFeel& machineSeekLookAndFeel();
    AnalysisVolumeLookAndFeel& analysisVolumeLookAndFeel();
    MainVolumeKnobLookAndFeel& mainVolumeKnobLookAndFeel();
}
