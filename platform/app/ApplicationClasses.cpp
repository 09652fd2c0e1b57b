/*
 * Registers the class descriptions through which form descriptions create and set up controls,
 * timers and open dialogs. The control layer's classes come first, then TTimer and TOpenDialog,
 * each with its stored properties and its getter and setter.
 */
#include "platform/app/ApplicationClasses.h"

#include "platform/app/OpenDialog.h"
#include "platform/app/Timer.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/ClassInfo.h"

void RegisterStandardClasses()
{
    // A function-local flag makes every call after the first do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterControlClasses();
    RegisterClass(DefineClass<TTimer, TComponent>("TTimer")
                      .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
                      .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
                      .EventWithSetter<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer)
                      .Info());
    RegisterClass(DefineClass<TOpenDialog, TComponent>("TOpenDialog")
                      .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName, "")
                      .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter, "")
                      .Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
                      .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir, "")
                      .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle, "")
                      .Info());
}
