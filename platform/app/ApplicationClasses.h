#pragma once

// Describes and registers every class of the control layer for form
// descriptions, those of the application layer (timers, dialogs) included.
// Runs once; later calls do nothing.
void RegisterStandardClasses();
