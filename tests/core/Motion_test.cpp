/*
 * Tests how the motion preference is worked out and how RunAnimationSteps obeys it.
 * MotionPreferences points XDG_CONFIG_HOME and PATH into a fresh temporary folder, so the GTK
 * settings files and the gsettings program that get read are the ones the test writes. It checks
 * each source alone (environment value, settings text, settings files, gsettings), then their
 * combination, and how they rank below the program's own choice. AnimationStepsMotion runs four
 * timed steps on the fixture's manual clock. It checks which steps are drawn, how much time passes
 * and how many frames are presented when motion is off or input arrives.
 */
#include "platform/core/AnimationSteps.h"
#include "platform/core/Motion.h"
#include "platform/core/Painting.h"
#include "tests/support/AppFixture.h"
#include "tests/support/EnvironmentScope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The result expected when a source gives no usable answer.
constexpr std::optional<bool> kUnknown = std::nullopt;

// A configuration folder, a folder of programs standing in for gsettings,
// and the environment pointed at them.
class MotionPreferences : public testing::Test {
protected:
    MotionPreferences()
    {
        char pattern[] = "/tmp/zv-motion-XXXXXX";
        // mkdtemp replaces the six X's with a unique suffix and creates the folder, so separate
        // runs do not share files.
        FRoot = mkdtemp(pattern);
        fs::create_directories(FRoot / "config");
        fs::create_directories(FRoot / "bin");
        Environment.Set("XDG_CONFIG_HOME", (FRoot / "config").c_str());
        // PATH holds only the test's bin folder, so any gsettings found is one that FakeGsettings
        // wrote, and there is none until it is called.
        Environment.Set("PATH", (FRoot / "bin").c_str());
        Environment.Set(MotionPreference::EnvironmentVariable, nullptr);
    }
    ~MotionPreferences() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(FRoot, ignored);
    }

    void WriteSettings(const std::string& version, const std::string& text)
    {
        fs::create_directories(FRoot / "config" / version);
        std::ofstream(FRoot / "config" / version / "settings.ini") << text;
    }
    // A gsettings that runs `script` (a shell script's body).
    void FakeGsettings(const std::string& script)
    {
        const fs::path program = FRoot / "bin" / "gsettings";
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        chmod(program.c_str(), 0755);
    }
    // Answers `answer` only when asked the right question.
    void GsettingsAnswers(const std::string& answer)
    {
        // The script compares its whole argument list with the expected query and exits with 1 for
        // anything else, so a caller asking the wrong key gets no answer.
        FakeGsettings("[ \"$*\" = \"get org.gnome.desktop.interface enable-animations\" ] || exit 1\necho " + answer);
    }

    TEnvironmentScope Environment;
    fs::path FRoot;
};

TEST_F(MotionPreferences, EnvironmentValues)
{
    // A true-like value (case and surrounding spaces ignored) turns motion off and a false-like
    // one keeps it on; anything else, empty or unset decides nothing.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"1", false}, {"true", false}, {"YES", false}, {" on ", false}, {"0", true}, {"false", true},
        {"No", true}, {"off", true},   {"", kUnknown}, {"2", kUnknown}, {"reduce", kUnknown}, {nullptr, kUnknown},
    };
    for (const auto& [value, motion] : cases)
        EXPECT_EQ(MotionPreference::FromEnvironmentValue(value), motion) << (value ? value : "(unset)");
}

TEST_F(MotionPreferences, GtkSettingsText)
{
    // Only the key inside a [Settings] group counts. Spaces round '=', CRLF lines, 0/1 and
    // true/false are accepted. A commented line, a key in another group or before any group, a
    // longer key name, or a value like "maybe" gives kUnknown.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"[Settings]\ngtk-enable-animations=false\n", false},
        {"[Settings]\r\ngtk-theme-name=Adwaita\r\n  gtk-enable-animations = 0\r\n", false},
        {"[Settings]\ngtk-enable-animations=true", true},
        {"[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=1\n", true},  // the last counts
        {"[Settings]\n# gtk-enable-animations=false\n", kUnknown},
        {"[Other]\ngtk-enable-animations=false\n[Settings]\n", kUnknown},
        {"gtk-enable-animations=false\n", kUnknown},  // before any group
        {"[Settings]\ngtk-enable-animations-extra=false\ngtk-enable-animations=maybe\n", kUnknown},
        {"", kUnknown},
    };
    for (const auto& [text, motion] : cases) EXPECT_EQ(MotionPreference::FromGtkSettings(text), motion) << text;
}

TEST_F(MotionPreferences, GtkSettingsFiles)
{
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), kUnknown);
    WriteSettings("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), false);
    WriteSettings("gtk-4.0", "[Settings]\ngtk-theme-name=Adwaita\n");
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), false) << "a gtk-4.0 file without the key decides nothing";
    WriteSettings("gtk-4.0", "[Settings]\ngtk-enable-animations=true\n");
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), false) << "either file saying no motion wins";
    WriteSettings("gtk-3.0", "[Settings]\n");
    // With the key gone from the gtk-3.0 file, the gtk-4.0 file's true now decides.
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), true);
    WriteSettings("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");

    // Without XDG_CONFIG_HOME the files are under ~/.config.
    fs::create_directories(FRoot / "home" / ".config");
    fs::rename(FRoot / "config" / "gtk-3.0", FRoot / "home" / ".config" / "gtk-3.0");
    Environment.Set("XDG_CONFIG_HOME", nullptr);
    Environment.Set("HOME", (FRoot / "home").c_str());
    // With XDG_CONFIG_HOME unset, the gtk-3.0 file moved under HOME/.config is still found and
    // still says no motion.
    EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), false);
}

// A FIFO would block the reader for ever and a device could feed it without
// end; a plain file is read only as far as a settings file can reach.
TEST_F(MotionPreferences, OnlyTheBeginningOfAPlainSettingsFileIsRead)
{
    const fs::path file = FRoot / "config" / "gtk-3.0" / "settings.ini";
    // The third case puts 65536 '#' characters and a line break before [Settings], so the key lies
    // past the part that is read.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a FIFO", [&] { mkfifo(file.c_str(), 0600); }},
        {"a device", [&] { fs::create_symlink("/dev/zero", file); }},
        {"the key beyond 64 KiB",
         [&] { std::ofstream(file) << std::string(64 * 1024, '#') << "\n[Settings]\ngtk-enable-animations=false\n"; }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // The folder is rebuilt for each case so the file left by one case does not carry into the
        // next.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        make();
        EXPECT_EQ(MotionPreference::FromGtkSettingsFiles(), kUnknown);
    }
}

TEST_F(MotionPreferences, Gsettings)
{
    EXPECT_EQ(MotionPreference::FromGsettings(), kUnknown) << "no gsettings";
    GsettingsAnswers("false");
    EXPECT_EQ(MotionPreference::FromGsettings(), false);
    GsettingsAnswers("true");
    EXPECT_EQ(MotionPreference::FromGsettings(), true);
    FakeGsettings("echo 'No such schema \"org.gnome.desktop.interface\"' >&2\nexit 1");
    EXPECT_EQ(MotionPreference::FromGsettings(), kUnknown);
    FakeGsettings("echo false\nexit 3");
    // Printing "false" does not count when the helper exits with a non-zero status.
    EXPECT_EQ(MotionPreference::FromGsettings(), kUnknown) << "a failing helper";
    // One that never answers is given up on.
    FakeGsettings("exec /bin/sleep 30");
    EXPECT_EQ(MotionPreference::FromGsettings(), kUnknown);
}

// A setting left over in one place must not undo "no motion" in the other.
TEST_F(MotionPreferences, AnyDesktopPreferenceForNoMotionWins)
{
    struct Case {
        const char* Settings;  // gtk-3.0's, or none
        const char* Gsettings;
        std::optional<bool> Motion;
    };
    // Each row gives the gtk-3.0 text, the gsettings answer and the expected result; a false from
    // either source beats a true from the other.
    const Case cases[] = {
        {nullptr, nullptr, kUnknown},
        {nullptr, "false", false},
        {"[Settings]\ngtk-enable-animations=true\n", "false", false},
        {"[Settings]\ngtk-enable-animations=false\n", "true", false},
        {"[Settings]\ngtk-enable-animations=true\n", nullptr, true},
        {nullptr, "true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Settings ? c.Settings : "-") + " / " + (c.Gsettings ? c.Gsettings : "-"));
        fs::remove_all(FRoot / "config" / "gtk-3.0");
        if (c.Settings) WriteSettings("gtk-3.0", c.Settings);
        fs::remove(FRoot / "bin" / "gsettings");
        if (c.Gsettings) GsettingsAnswers(c.Gsettings);
        EXPECT_EQ(MotionPreference::FromDesktop(), c.Motion);
    }
    // A settings file that says no motion already decides: the helper is
    // not run.
    WriteSettings("gtk-3.0", "[Settings]\ngtk-enable-animations=false\n");
    // Were the helper run, it would create the file "ran" before answering true.
    FakeGsettings("echo > " + (FRoot / "ran").string() + "\necho true");
    EXPECT_EQ(MotionPreference::FromDesktop(), false);
    EXPECT_FALSE(fs::exists(FRoot / "ran"));
}

TEST_F(MotionPreferences, TheProgramsChoiceComesBeforeTheEnvironmentVariable)
{
    GsettingsAnswers("false");
    // With no program choice and no PrepareMotionPreference call, the gsettings false is not
    // consulted and motion defaults to on.
    SetMotionEnabled(std::nullopt);
    EXPECT_TRUE(MotionEnabled()) << "nothing said, and the desktop not read";
    Environment.Set(MotionPreference::EnvironmentVariable, "1");
    EXPECT_FALSE(MotionEnabled());
    // The program's own choice overrides the environment's "1".
    SetMotionEnabled(true);
    EXPECT_TRUE(MotionEnabled());
    Environment.Set(MotionPreference::EnvironmentVariable, "0");
    SetMotionEnabled(false);
    EXPECT_FALSE(MotionEnabled());
    SetMotionEnabled(std::nullopt);
    EXPECT_TRUE(MotionEnabled());
}

// The helper may take a few hundred milliseconds; the slides in the
// meantime neither wait for it nor stop moving.
TEST_F(MotionPreferences, TheDesktopIsReadAsideAndCountsOnceItAnswered)
{
    const fs::path gate = FRoot / "gate";
    // The helper polls every 10 ms until the gate file exists, and only then answers false.
    FakeGsettings("while [ ! -e " + gate.string() + " ]; do /bin/sleep 0.01; done\necho false");
    SetMotionEnabled(std::nullopt);
    const auto asked = std::chrono::steady_clock::now();
    PrepareMotionPreference();
    EXPECT_TRUE(MotionEnabled()) << "motion until the desktop has answered";
    // PrepareMotionPreference must return within 100 ms even though the helper is still blocked.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(100));

    // Constructing a temporary ofstream creates the empty gate file, which releases the helper.
    std::ofstream{gate};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 2 ms, for at most 5 s, until the helper's answer has been taken up.
    while (MotionEnabled() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(MotionEnabled());
    Environment.Set(MotionPreference::EnvironmentVariable, "0");
    EXPECT_TRUE(MotionEnabled()) << "the environment variable comes before the desktop";
    Environment.Set(MotionPreference::EnvironmentVariable, nullptr);

    SetMotionEnabled(std::nullopt);
    EXPECT_TRUE(MotionEnabled()) << "the answer is forgotten until prepared again";
}

// The stepping primitive with motion off and with input waiting.
class AnimationStepsMotion : public AppFixture {
protected:
    struct TRun {
        std::vector<int> Steps;
        std::uint64_t Elapsed = 0;
        int Presents = 0;
    };
    // Four steps held 30 ms each, each drawing a pixel of the form; `input`
    // comes while the step `inputAtStep` is drawn.
    TRun Run(int inputAtStep = -1, const std::function<void()>& input = {})
    {
        TRun run;
        const std::uint64_t start = Clock().Now();
        const int presents = Display().PresentCount();
        // Four steps of 30 ms; step k fills pixel (k, 0) with the marker colour so a test can see
        // which steps were drawn. Elapsed is read from the manual clock, and Presents is the
        // change in the display's present count.
        RunAnimationSteps(4, 30, [&](int k) {
            run.Steps.push_back(k);
            const TWindowDC dc(FForm->Handle());
            dc.Handle()->FillRect({k, 0, k + 1, 1}, 0x0000FF);
            if (k == inputAtStep) input();
        });
        run.Elapsed = Clock().Now() - start;
        run.Presents = Display().PresentCount() - presents;
        return run;
    }

    TForm* FForm = nullptr;
};

TEST_F(AnimationStepsMotion, WithMotionOffOnlyTheLastStepIsDrawnAtOnce)
{
    FForm = MakeForm(100, 50);
    SetMotionEnabled(false);
    const TRun run = Run();
    // Only step 3 is drawn, with no pause and a single present; pixel 0 staying unmarked shows
    // that step 0 was skipped.
    EXPECT_EQ(run.Steps, std::vector<int>{3});
    EXPECT_EQ(run.Elapsed, 0u);
    EXPECT_EQ(run.Presents, 1);
    EXPECT_EQ(Pixel(FForm, 3, 0), 0x0000FF);
    EXPECT_NE(Pixel(FForm, 0, 0), 0x0000FF);
}

TEST_F(AnimationStepsMotion, WaitingPressKeyOrWheelSkipsToTheLastStep)
{
    FForm = MakeForm(100, 50);
    struct Case {
        const char* Name;
        std::function<void()> Input;
        std::vector<int> Steps;
        std::uint64_t Elapsed;
    };
    const TPoint inside{150, 120};
    // Interrupting input at step 1 leaves steps 0 and 1 with their pauses, 2 x 30 = 60 ms, then
    // jumps to step 3. Input that does not interrupt lets all four steps run, 4 x 30 = 120 ms.
    const Case cases[] = {
        {"press", [&] { Display().MouseDown(mbLeft, inside); }, {0, 1, 3}, 60},
        {"key", [&] { Display().KeyDown('A'); }, {0, 1, 3}, 60},
        {"wheel",
         [&] {
             TInputEvent wheel;
             wheel.Type = TInputEvent::MouseWheel;
             wheel.Position = inside;
             wheel.WheelDelta = 120;
             Display().Post(wheel);
         },
         {0, 1, 3},
         60},
        // Moves, releases and typed characters go with what is already
        // under way.
        {"move, release, character",
         [&] {
             Display().MouseMove(inside);
             Display().MouseUp(mbLeft, inside);
             Display().KeyUp('A');
             Display().Char(U'a');
         },
         {0, 1, 2, 3},
         120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = Run(1, c.Input);
        EXPECT_EQ(run.Steps, c.Steps);
        // The pause after the step that saw the input still passes; the
        // last step skipped to is not held.
        EXPECT_EQ(run.Elapsed, c.Elapsed);
        EXPECT_EQ(run.Presents, static_cast<int>(c.Steps.size()));
        // Processes the input each case left behind so it is not still waiting when the next case
        // runs.
        Settle();
    }
}

}  // namespace
