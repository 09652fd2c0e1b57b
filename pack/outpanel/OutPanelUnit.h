#pragma once

// Start-up of the header controls and the splitter panel: their classes
// become known to form reading.
void InitializeOutPanelUnit();

// Shutdown of the header controls: the process-wide glyph font goes before
// the controls do, so no destructor may draw with it.
void FinalizeOutPanelUnit();
