#include "pack/outpanel/OutPanelUnit.h"

#include "pack/outpanel/DrawingHelpers.h"

void FinalizeOutPanelUnit()
{
    FreeGlyphFont();
}
