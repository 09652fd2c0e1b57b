#pragma once

// Describes the published properties of the splitter panel and the hot
// button for form descriptions and registers them, so that form reading
// finds them by name.
// Runs once; later calls do nothing.
void RegisterOutPanelClasses();
