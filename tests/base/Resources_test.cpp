/*
 * Tests a registry of resources found by type and by a name compared without regard to case.
 * Tables of entries are registered, and FindResource then gives a view of an entry's bytes, or
 * nothing. The tests check that names outlive the string they came from, that type and whole name
 * must both match, and that a later entry replaces an earlier one.
 */
#include "platform/base/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint8_t kFirst[] = {1, 2, 3};
constexpr std::uint8_t kSecond[] = {4, 5};

// Gives null when nothing is found, so the tests can compare data pointers directly.
const std::uint8_t* DataOf(TResourceType type, std::string_view name)
{
    const auto found = FindResource(type, name);
    return found ? found->data() : nullptr;
}

}  // namespace

TEST(Resources, AreFoundByTypeAndNameWithoutRegardToCase)
{
    // The names come from a string that is gone before the lookups.
    auto name = std::make_unique<std::string>("ResTest.Lookup");
    const TResource table[] = {{TResourceType::Bitmap, *name, kFirst}, {TResourceType::Description, *name, kSecond}};
    RegisterResources(table);
    name.reset();

    const auto found = FindResource(TResourceType::Bitmap, "RESTEST.lookup");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data(), kFirst);
    EXPECT_EQ(found->size(), 3u);
    EXPECT_EQ(DataOf(TResourceType::Description, "restest.LOOKUP"), kSecond);

    EXPECT_FALSE(FindResource(TResourceType::Cursor, "ResTest.Lookup"));
    // A name missing its last letter finds nothing: the whole name must match.
    EXPECT_FALSE(FindResource(TResourceType::Bitmap, "ResTest.Looku"));
    EXPECT_FALSE(FindResource(TResourceType::Bitmap, ""));
}

TEST(Resources, ALaterEntryReplacesAnEarlierOneOfTheSameTypeAndName)
{
    const TResource first[] = {{TResourceType::Cursor, "ResTest.Replaced", kFirst},
                               {TResourceType::Bitmap, "ResTest.Replaced", kFirst}};
    RegisterResources(first);
    const TResource second[] = {{TResourceType::Cursor, "RESTEST.REPLACED", kSecond}};
    // Only the Cursor entry is replaced; the Bitmap entry of the same name keeps kFirst.
    RegisterResources(second);
    EXPECT_EQ(DataOf(TResourceType::Cursor, "ResTest.Replaced"), kSecond);
    EXPECT_EQ(DataOf(TResourceType::Bitmap, "ResTest.Replaced"), kFirst);

    // Within one table too, the last entry wins.
    const TResource twice[] = {{TResourceType::Description, "ResTest.Twice", kFirst},
                               {TResourceType::Description, "restest.twice", kSecond}};
    RegisterResources(twice);
    EXPECT_EQ(DataOf(TResourceType::Description, "ResTest.Twice"), kSecond);
}
