/*
 * Checks how a struct is written as JSON, read back and merged into existing JSON text. Save lists
 * its members once, in Fields, and JsonRecord uses that list for writing and reading alike, so
 * names and order come from there.
 */
#include <gtest/gtest.h>

#include "engine/io/JsonRecord.h"

namespace {

// Has no constructor, so a test can fill it in declaration order, as in Save{3, 1040, "x"}.
struct Save {
    int32_t level = 0;
    int32_t money = 0;
    std::string name = "p";
    void Fields(engine::FieldVisitor& f) {
        f("level", level);
        f("money", money);
        f("name", name);
    }
};

TEST(JsonRecordTest, WritesOneLineInDeclaredOrder) {
    Save s{3, 1040, "x"};
    EXPECT_EQ(engine::JsonRecord::ToJson(s), R"({"level":3,"money":1040,"name":"x"})");
}

TEST(JsonRecordTest, ReadsIgnoringUnknownAndKeepingMissing) {
    Save s{9, 9, "keep"};
    // The text names the members in another order than Save does and has no name, so reading must
    // go by key and leave "keep" alone.
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"money": 5, "other": [1, 2], "level": 1})", s).Ok());
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.money, 5);
    EXPECT_EQ(s.name, "keep");
}

TEST(JsonRecordTest, BadTextOrTypesFailAndLeaveTheRecordAlone) {
    // The largest 32-bit integer is 2147483647, so 99999999999 is refused and not cut down to fit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"level": "3"})", "/level: expected a 32-bit integer, got a string"},
        {R"({"level": 2.5})", "/level: expected a 32-bit integer, got a number"},
        {R"({"money": 99999999999})", "/money: expected a 32-bit integer"},
    };
    for (const auto& [json, reason] : cases) {
        // Starts away from the defaults of 0, so a record that was reset on failure would show up
        // as well as one half read.
        Save s{1, 2, "n"};
        auto status = engine::JsonRecord::FromJson(json, s);
        ASSERT_FALSE(status.Ok()) << json;
        EXPECT_NE(status.ErrorMessage().find(reason), std::string::npos) << status.ErrorMessage();
        EXPECT_EQ(s.level, 1);
        EXPECT_EQ(s.money, 2);
    }
}

} // namespace

namespace {
// Merging a record into a file's object replaces its own members in place and keeps the others
// (another part's settings); text that is not an object is refused and nothing is written.
TEST(JsonRecordTest, MergeWritesTheRecordsMembersIntoAnObjectAndKeepsTheRest) {
    Save s{4, 7, "n"};
    auto merged = engine::JsonRecord::MergeInto(R"({"money": 1, "ads": {"key": "k"}, "level": 0})", s);
    ASSERT_TRUE(merged.Ok()) << merged.ErrorMessage();
    // None of the defaults equals 4, 7 or "n", so all three values must come from the merged text,
    // the name as a member that the text lacked before.
    Save back;
    ASSERT_TRUE(engine::JsonRecord::FromJson(merged.Value(), back).Ok());
    EXPECT_EQ(back.level, 4);
    EXPECT_EQ(back.money, 7);
    EXPECT_EQ(back.name, "n");
    EXPECT_NE(merged.Value().find(R"("key": "k")"), std::string::npos) << merged.Value();
    EXPECT_LT(merged.Value().find("money"), merged.Value().find("ads")) << "members keep their places";
    EXPECT_TRUE(engine::JsonRecord::MergeInto("", s).Ok()) << "an empty file is an empty object";
    for (const char* bad : {"[1]", "not json", "3"}) EXPECT_FALSE(engine::JsonRecord::MergeInto(bad, s).Ok()) << bad;
}
} // namespace
