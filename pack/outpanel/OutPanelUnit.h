#pragma once

// Start-up of the header controls and the splitter panel: their classes
// become known to form reading.
void InitializeOutPanelUnit();

// Shutdown of the header controls: the mouse manager and the process-wide
// glyph font go before the controls do, so no destructor may draw with the
// font.
void FinalizeOutPanelUnit();
