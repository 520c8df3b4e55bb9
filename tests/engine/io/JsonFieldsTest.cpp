/*
 * Checks the two guards around JSON reading. Parse limits nesting and object size before the real
 * parser runs, and puts the file name in front of its errors. Guarded runs a load step and turns
 * an exception thrown inside it into a failed Status.
 */
#include <gtest/gtest.h>

#include "io/JsonFields.h"

namespace {

using engine::json_io::Json;

std::string Repeat(const std::string& piece, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// The shape check before parsing counts brackets and commas outside strings only.
TEST(JsonParse, NestingAndMembersAreCountedOutsideStrings) {
    struct Case {
        std::string text;
        const char* error; // "" when it parses
    };
    // The limits are tested at their edges: 64 brackets pass and 65 fail; 255 members plus "z"
    // make 256 and pass, 256 plus "z" fail. Repeated keys count each time. An escaped quote keeps
    // the string open, while an escaped backslash before a quote lets it close, so the 70 brackets
    // after it count.
    const std::vector<Case> cases = {
        {Repeat("[", 64) + Repeat("]", 64), ""},
        {Repeat("[", 65) + Repeat("]", 65), "f.json: line 1: arrays and objects nest deeper than 64 levels"},
        {"{\"a\": \"" + Repeat("[{", 100) + "\"}", ""},
        {"{\"a\": \"\\\"" + Repeat("[", 100) + "\\\\\"}", ""},
        {"{\"a\": \"\\\\\", \"b\": " + Repeat("[", 70) + Repeat("]", 70) + "}", "arrays and objects nest deeper"},
        {"\n\n" + Repeat("{\"k\": ", 70) + "0" + Repeat("}", 70), "f.json: line 3: arrays and objects nest deeper"},
        {"{" + Repeat("\"a,b\": 0, ", 255) + "\"z\": 0}", ""},
        {"{\"list\": [" + Repeat("0, ", 10000) + "0]}", ""},
        {"{" + Repeat("\"k\": 0, ", 256) + "\"z\": 0}", "f.json: line 1: an object has more than 256 members"},
        {"{\"n\": 1e400}", "f.json: not valid JSON: number overflow parsing '1e400'"},
    };
    for (const auto& c : cases) {
        auto r = engine::json_io::Parse(c.text, "f.json");
        if (*c.error == 0) EXPECT_TRUE(r) << c.text.substr(0, 60) << ": " << (r ? "" : r.ErrorMessage());
        else {
            ASSERT_FALSE(r) << c.text.substr(0, 60);
            EXPECT_NE(r.ErrorMessage().find(c.error), std::string::npos) << r.ErrorMessage();
        }
    }
}

TEST(JsonParse, AnExceptionInsideALoadStepBecomesAnErrorNamingTheFile) {
    const Json j = Json::parse(R"({"a": "text"})");
    engine::Status s = engine::json_io::Guarded("x.asset.json", [&]() -> engine::Status {
        (void)j["a"].get<int>();
        return {};
    });
    ASSERT_FALSE(s);
    EXPECT_EQ(s.ErrorMessage(), "x.asset.json: unreadable content: type must be number, but is string");
    EXPECT_TRUE(engine::json_io::Guarded("x", [] { return engine::Status{}; }));
}

} // namespace
