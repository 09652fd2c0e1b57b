/*
 * Tests TFontMatchCache, which stores font match answers in a file together with a fingerprint of
 * their source files and folders. Load succeeds only while those sources, the file itself and
 * FONTCONFIG_PATH are unchanged. Each test works in a temporary folder named after the process id,
 * which the fixture rebuilds in its constructor and removes in its destructor. SaveOne is the
 * usual first step: it sets the sources, adds the bold Tahoma answer and saves. Other tests check
 * the entry limit, which keeps the answers used most recently and only the newest lines of an
 * oversized file.
 */
#include "platform/graphics/FontMatchCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class FontMatchCacheTest : public testing::Test {
protected:
    FontMatchCacheTest()
    {
        // The process id in the name keeps parallel test processes from sharing a folder.
        Dir = fs::temp_directory_path() / ("font-cache-test-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "fonts");
        Write(Dir / "fonts.conf", "<fontconfig/>");
    }
    ~FontMatchCacheTest() override { fs::remove_all(Dir); }

    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // A cache answering "Tahoma" bold, whose sources are the configuration
    // file, the font folder and a user file that does not exist yet.
    void SaveOne()
    {
        // The fixture creates no "cache" folder, so a later successful Load depends on Save making
        // it.
        TFontMatchCache cache(File());
        // user.conf is listed although absent. Its appearing later must therefore count as a
        // change.
        cache.SetSources({Dir / "fonts.conf", Dir / "fonts", Dir / "user.conf"});
        // The two flags make part of the key alongside the name, as the style checks in the first
        // test show.
        cache.Add("Tahoma", true, false, Answer);
        cache.Save();
    }
    fs::path File() const { return Dir / "cache" / "font-matches"; }

    fs::path Dir;
    const TFontMatch Answer{"/fonts/LiberationSans-Bold.ttf", 0, 200, 0, "Liberation Sans"};
};

TEST_F(FontMatchCacheTest, AnswersComeBackWhileTheSourcesAreAsTheyWere)
{
    SaveOne();
    TFontMatchCache cache(File());
    ASSERT_TRUE(cache.Load());
    EXPECT_EQ(cache.Find("Tahoma", true, false), Answer);
    EXPECT_FALSE(cache.Find("Tahoma", false, false)) << "another style is another question";
    EXPECT_FALSE(cache.Find("Arial", true, false));
}

// Each change makes the whole file stale.
TEST_F(FontMatchCacheTest, AnyChangeOfTheSourcesMakesItStale)
{
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> changes = {
        {"the configuration edited", [](const fs::path& d) { Write(d / "fonts.conf", "<fontconfig><dir/></fontconfig>"); }},
        {"a font added", [](const fs::path& d) { Write(d / "fonts" / "New.ttf", "x"); }},
        {"a user configuration appearing", [](const fs::path& d) { Write(d / "user.conf", "<fontconfig/>"); }},
        {"the file damaged", [](const fs::path& d) { Write(d / "cache" / "font-matches", "zarvo-font-matches 1\tgarbage"); }},
        {"another configuration chosen", [](const fs::path&) { setenv("FONTCONFIG_PATH", "/elsewhere", 1); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Each round starts from the same state, so only the one change differs from what was
        // saved.
        fs::remove_all(Dir / "fonts");
        fs::create_directories(Dir / "fonts");
        fs::remove(Dir / "user.conf");
        unsetenv("FONTCONFIG_PATH");
        // Times of a folder change in whole ticks of the file system clock;
        // a second apart, they differ.
        fs::last_write_time(Dir / "fonts", fs::file_time_type::clock::now() - std::chrono::seconds(5));
        SaveOne();
        change(Dir);
        // A fresh cache is used, so the check covers only what Load reads from disk.
        EXPECT_FALSE(TFontMatchCache(File()).Load());
    }
    // The variable is reset so later tests in the process start with the default configuration.
    unsetenv("FONTCONFIG_PATH");
}

TEST_F(FontMatchCacheTest, WithoutAFileNothingIsKept)
{
    // With an empty path, Save writes nothing and Load has nothing to read.
    TFontMatchCache none("");
    none.SetSources({Dir / "fonts.conf"});
    none.Add("Tahoma", false, false, Answer);
    none.Save();
    EXPECT_FALSE(none.Load());
    // Names the format cannot hold are not kept.
    TFontMatchCache cache(File());
    cache.SetSources({Dir / "fonts.conf"});
    // The file separates fields with tabs, as the lines appended in a later test show, so a name
    // holding a tab is dropped while other entries are still saved.
    cache.Add("Bad\tName", false, false, Answer);
    cache.Add("Tahoma", false, true, Answer);
    cache.Save();
    ASSERT_TRUE(cache.Load());
    EXPECT_FALSE(cache.Find("Bad\tName", false, false));
    EXPECT_TRUE(cache.Find("Tahoma", false, true));
}

// Names taken from input must not grow the file without end; the answers
// in use stay.
TEST_F(FontMatchCacheTest, TheAnswersUnusedLongestGoBeyondTheLimit)
{
    const auto face = [](std::size_t i) { return "Face " + std::to_string(i); };
    constexpr std::size_t limit = TFontMatchCache::kMaxEntries;
    TFontMatchCache cache(File());
    cache.SetSources({Dir / "fonts.conf"});
    for (std::size_t i = 0; i < limit; ++i) cache.Add(face(i), false, false, Answer);
    // Finding face 0 marks it as the most recently used, and the saved file must keep that order.
    ASSERT_TRUE(cache.Find(face(0), false, false));
    cache.Save();

    TFontMatchCache read(File());
    ASSERT_TRUE(read.Load());
    // Adding limit - 1 new answers to limit loaded ones forces out limit - 1 entries. These are
    // faces 1 to limit - 1, while face 0 survives because of its earlier use.
    for (std::size_t i = limit; i < 2 * limit - 1; ++i) read.Add(face(i), false, false, Answer);
    EXPECT_TRUE(read.Find(face(0), false, false)) << "found before the file was saved";
    EXPECT_FALSE(read.Find(face(1), false, false));
    EXPECT_FALSE(read.Find(face(limit - 1), false, false));
    EXPECT_TRUE(read.Find(face(limit), false, false));
}

// Files written before the limit held every answer ever asked.
TEST_F(FontMatchCacheTest, OnlyTheNewestAnswersOfALargerFileAreRead)
{
    SaveOne();
    {
        std::ofstream file(File(), std::ios::app);
        // The 1000 lines appended after the saved Tahoma entry push it out of the newest
        // kMaxEntries.
        for (int i = 0; i < 1000; ++i) file << "match\tface " << i << "\tregular\tupright\t/f.ttf\t0\t80\t0\tFace\n";
    }
    TFontMatchCache cache(File());
    ASSERT_TRUE(cache.Load());
    // Only the last kMaxEntries lines are kept, so the first kept face is 1000 - kMaxEntries.
    const int firstKept = 1000 - static_cast<int>(TFontMatchCache::kMaxEntries);
    EXPECT_FALSE(cache.Find("Tahoma", true, false));
    EXPECT_FALSE(cache.Find("face " + std::to_string(firstKept - 1), false, false));
    const TFontMatch kept{"/f.ttf", 0, 80, 0, "Face"};
    EXPECT_EQ(cache.Find("face " + std::to_string(firstKept), false, false), kept);
    EXPECT_EQ(cache.Find("face 999", false, false), kept);
}

}  // namespace
