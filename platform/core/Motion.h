#pragma once

#include <optional>
#include <string_view>

// Whether slides (a group switch, a pane sliding open or closed) move
// through their frames or show their final frame at once. Some users get
// unwell from movement on the screen and tell their desktop so; the program
// follows that. Never waits: the desktop's preference counts once
// PrepareMotionPreference has read it, and slides move until then.
bool MotionEnabled();
// A program's own option, or a test's choice, ahead of every preference.
// std::nullopt hands the decision back to the preferences. Either way the
// desktop's answer is forgotten (a reading under way is waited for), to be
// read again by the next PrepareMotionPreference.
void SetMotionEnabled(std::optional<bool> enabled);
// Reads the desktop's preference on a thread of its own, as that may run a
// helper program for a few hundred milliseconds; a program on a display
// calls it once at start-up. Later calls do nothing until SetMotionEnabled
// forgets the answer.
void PrepareMotionPreference();

// The preferences; each answers std::nullopt where it says nothing.
namespace MotionPreference {

// ZARVO_REDUCED_MOTION=1 (or true, yes, on) asks for no motion, =0 (or
// false, no, off) for motion whatever the desktop says.
inline constexpr const char* EnvironmentVariable = "ZARVO_REDUCED_MOTION";
std::optional<bool> FromEnvironmentValue(const char* value);

// GTK's settings file: gtk-enable-animations in its [Settings] group.
std::optional<bool> FromGtkSettings(std::string_view text);
// The user's GTK settings files, gtk-4.0 and gtk-3.0 in the configuration
// folder; one that says no motion wins. A file that is not a plain file is
// passed over, and only its first 64 KiB are read.
std::optional<bool> FromGtkSettingsFiles();

// GNOME's org.gnome.desktop.interface enable-animations, as `gsettings get`
// prints it.
std::optional<bool> FromGsettingsOutput(std::string_view text);
// Runs gsettings for it; a missing program, a missing key, a failure or a
// helper that takes too long say nothing.
std::optional<bool> FromGsettings();

// The desktop's preferences, the GTK settings files and GNOME's setting:
// any that says no motion wins, so that a setting left over in one does
// not undo the other. The environment variable comes before them all.
std::optional<bool> FromDesktop();

}  // namespace MotionPreference
