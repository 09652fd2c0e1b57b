/*
 * Registers the embedded resources and starts the out bar and out panel units on construction;
 * destruction finalizes the out panel unit.
 */
#include "app/DemoProgram.h"

#include "pack/outbar/OutBarUnit.h"
#include "pack/outpanel/OutPanelUnit.h"
#include "resources/EmbeddedResources.h"

TDemoProgram::TDemoProgram()
{
    RegisterEmbeddedResources();
    InitializeOutBarUnit();
    InitializeOutPanelUnit();
}

TDemoProgram::~TDemoProgram()
{
    FinalizeOutPanelUnit();
}
