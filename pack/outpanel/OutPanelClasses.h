#pragma once

// Describes the published properties of the splitter panel for form
// descriptions and registers it, so that form reading finds it by name.
// Runs once; later calls do nothing.
void RegisterOutPanelClasses();
