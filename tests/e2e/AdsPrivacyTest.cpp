// The ads' keys, ids and links are settings of the game's account: a whole autoplay run, with the
// content defaults and with a data directory's own settings, writes none of them to its log or
// its analytics lines. Ten levels (four in the sanitizer build, where each level costs several
// times more; the later levels make the same ad and analytics calls as the first).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

using test::RunBladeway;

namespace {

std::vector<std::string> SettingValues(const nlohmann::json& fields) {
    std::vector<std::string> values;
    for (const char* key :
         {"sdkKey", "interstitialAdUnitId", "rewardedAdUnitId", "termsOfServiceLink", "privacyPolicyLink"})
        values.push_back(fields.at(key).get<std::string>());
    for (auto& id : fields.at("testDeviceAdvertisingIds")) values.push_back(id.get<std::string>());
    return values;
}

void ExpectNoneIn(const std::vector<std::string>& values, const std::string& where, const std::string& text) {
    for (auto& v : values) EXPECT_EQ(text.find(v), std::string::npos) << where << " holds a setting's value";
}

TEST(AdsPrivacy, NoSettingValueReachesTheLogOrTheAnalyticsOfAFullAutoplayRun) {
    const auto defaults =
        nlohmann::json::parse(test::ReadFile(std::string(BW_SOURCE_CONTENT_DIR) + "/ads/AdsSettings.asset.json"));
    nlohmann::json own = {{"sdkKey", std::string(40, 'Q') + std::string(46, '_')},
                          {"interstitialAdUnitId", "a1b2c3d4e5f60718"},
                          {"rewardedAdUnitId", "0f1e2d3c4b5a6978"},
                          {"testDeviceAdvertisingIds",
                           {"11111111-2222-3333-4444-555555555555", "66666666-7777-8888-9999-aaaaaaaaaaaa",
                            "BBBBBBBB-CCCC-DDDD-EEEE-FFFFFFFFFFFF"}},
                          {"termsOfServiceLink", "https://terms.example.test/own"},
                          {"privacyPolicyLink", "https://privacy.example.test/own"},
                          {"consentDialogState", "unknown"},
                          {"fillRate", 0.5},
                          {"loadLatencySeconds", 0.25}};
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::string file;
    };
    const Case cases[] = {{"content defaults", SettingValues(defaults.at("fields")), ""},
                          {"the data directory's settings", SettingValues(own), nlohmann::json{{"ads", own}}.dump()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (!c.file.empty()) test::WriteFile(dir.File("settings.json"), c.file);
        const std::string levels = test::UnderSanitizers() ? "4" : "10";
        auto run =
            RunBladeway({"--headless", "--autoplay", "--levels", levels, "--seed", "4", "--data-dir", dir.Path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ExpectNoneIn(c.values, "stdout", run.out);
        ExpectNoneIn(c.values, "analytics.jsonl", test::ReadFile(dir.File("analytics.jsonl")));
        auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
        EXPECT_NE(dump.out.find("accepted=1\n"), std::string::npos) << "the bot closed the consent dialog";
        ExpectNoneIn(c.values, "the preference store", dump.out);
    }
}

// A bad ads setting is the ads' one error; a damaged file is also the game settings' warning.
// Neither quotes the file, and the game plays on without ads.
TEST(AdsPrivacy, AMalformedSettingsFileTurnsAdsOffWithoutQuotingItAndTheGamePlaysOn) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> named; // one line each, in order
    } cases[] = {
        {"an ad unit id of the wrong shape",
         R"({"sound": false, "ads": {"rewardedAdUnitId": "NOT-HEX-SECRET-1"}})",
         {"ads setting rewardedAdUnitId"}},
        {"not JSON",
         R"({"sound": false, "ads": {"rewardedAdUnitId": "NOT-HEX-SECRET-1)",
         {"not a JSON object; the default settings are used", "not a JSON object, so the ads settings cannot be read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteFile(dir.File("settings.json"), c.file);
        auto run = RunBladeway({"--headless", "--autoplay", "--levels", "2", "--seed", "4", "--data-dir", dir.Path()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = run.ErrLines();
        ASSERT_EQ(lines.size(), c.named.size()) << run.err;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(dir.File("settings.json") + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.named[i]), std::string::npos) << lines[i];
        }
        EXPECT_EQ(run.err.find("SECRET"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("SECRET"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("autoplay: level 2 "), std::string::npos) << "the game plays on";
        EXPECT_EQ(test::ReadFile(dir.File("settings.json")), c.file) << "left as it is";
        auto dump = RunBladeway({"prefs", "dump", "--data-dir", dir.Path()});
        EXPECT_EQ(dump.out.find("accepted"), std::string::npos) << "no consent dialog without ads";
    }
}

} // namespace
