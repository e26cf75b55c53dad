/*
 * Hands out references to six look-and-feel objects kept in one struct, and whichever accessor is
 * called first builds them all.
 */
#include "controls/GlobalLookAndFeels.h"

namespace
{
    struct Instances
    {
        LUMBRIXTooltipLookAndFeel tooltip;
        LUMBRIXPopupMenuLookAndFeel popupMenu;
        // Same type as popupMenu but a separate object, so a colour set on one leaves the other
        // unchanged.
        LUMBRIXPopupMenuLookAndFeel miniDeskPopupMenu;
        MachineSeekLookAndFeel machineSeek;
        AnalysisVolumeLookAndFeel analysisVolume;
        MainVolumeKnobLookAndFeel mainVolumeKnob;
    };

    Instances& instances()
    {
        // Built in the order the members are declared, so reordering them also changes the order
        // of destruction.
        static Instances all;
        return all;
    }
}

namespace GlobalLookAndFeels
{
    LUMBRIXTooltipLookAndFeel& tooltipLookAndFeel()             { return instances().tooltip; }
    LUMBRIXPopupMenuLookAndFeel& popupMenuLookAndFeel()         { return instances().popupMenu; }
    LUMBRIXPopupMenuLookAndFeel& miniDeskPopupMenuLookAndFeel() { return instances().miniDeskPopupMenu; }
    MachineSeekLookAndFeel& machineSeekLookAndFeel()            { return instances().machineSeek; }
    AnalysisVolumeLookAndFeel& analysisVolumeLookAndFeel()      { return instances().analysisVolume; }
    MainVolumeKnobLookAndFeel& mainVolumeKnobLookAndFeel()      { return instances().mainVolumeKnob; }
}
