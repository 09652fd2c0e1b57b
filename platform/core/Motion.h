#pragma once

#include <optional>
#include <string_view>

// Whether slides (a group switch, a pane sliding open or closed) move
// through their frames or show their final frame at once. Some users get
// unwell from movement on the screen and tell their desktop so; the program
// follows that. Asked at the first slide, not at start-up: reading the
// desktop's preference may run a helper program.
bool MotionEnabled();
// A program's own option, or a test's choice, ahead of every preference.
// std::nullopt hands the decision back to the preferences, read again when
// next asked.
void SetMotionEnabled(std::optional<bool> enabled);

// The preferences, in the order they are asked; each answers std::nullopt
// where it says nothing.
namespace MotionPreference {

// ZARVO_REDUCED_MOTION=1 (or true, yes, on) asks for no motion, =0 (or
// false, no, off) for motion whatever the desktop says.
inline constexpr const char* EnvironmentVariable = "ZARVO_REDUCED_MOTION";
std::optional<bool> FromEnvironmentValue(const char* value);

// GTK's settings file: gtk-enable-animations in its [Settings] group.
std::optional<bool> FromGtkSettings(std::string_view text);
// The user's GTK settings files, gtk-4.0 before gtk-3.0, under
// $XDG_CONFIG_HOME (else ~/.config).
std::optional<bool> FromGtkSettingsFiles();

// GNOME's org.gnome.desktop.interface enable-animations, as `gsettings get`
// prints it.
std::optional<bool> FromGsettingsOutput(std::string_view text);
// Runs gsettings for it; a missing program, a missing key, a failure or a
// helper that takes too long say nothing.
std::optional<bool> FromGsettings();

// The first that says something: the environment variable, the GTK
// settings files, GNOME's setting.
std::optional<bool> Read();

}  // namespace MotionPreference
