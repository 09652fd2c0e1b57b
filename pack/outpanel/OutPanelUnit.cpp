/*
 * Start-up registers the header and splitter classes; shutdown frees the mouse manager, then the
 * glyph font.
 */
#include "pack/outpanel/OutPanelUnit.h"

#include "pack/outpanel/DrawingHelpers.h"
#include "pack/outpanel/MouseManager.h"
#include "pack/outpanel/OutPanelClasses.h"

void InitializeOutPanelUnit()
{
    RegisterOutPanelClasses();
}

void FinalizeOutPanelUnit()
{
    FreeMouseManager();
    FreeGlyphFont();
}
