#pragma once

// Shutdown of the header controls: the process-wide glyph font goes before
// the controls do, so no destructor may draw with it.
void FinalizeOutPanelUnit();
