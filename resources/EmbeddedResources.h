#pragma once

// Adds the resources built into the program (the files under resources/:
// cursors, image strips, form descriptions) to the resource table, each
// named after its file without the extension.
void RegisterEmbeddedResources();
