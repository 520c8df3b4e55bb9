/*
 * Runs the ads component against the engine's ad service, whose consent state, fill rate and
 * delays each test sets through a settings file in a temporary directory. Boot writes that file,
 * builds an engine over the directory and adds the component; the test then advances frames and
 * reads the service's timed call list, the captured log, the stored preferences and the
 * component's own flags. A second Boot acts as a restart, since the directory outlives the engine.
 * Time passes only by running frames, so the waits are counted in frames and compared within a
 * frame or so.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "GameTestEngine.h"
#include "Showcase/AdsStatusPanel.h"
#include "Tarn/Analytics/AdsEvents.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/TermsOfServiceDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::AdMediation;
using engine::TermsOfServiceDialog;
using ::Showcase::AdsStatusPanel;
using Tarn::Analytics::AdsEvents;
using Tarn::PlayerStats::PlayerStatistics;

namespace {

// The length of one frame in seconds. It must match the step RunFrames advances by, as the
// conversions from seconds and the tolerances below rest on it.
constexpr float kFrame = 1.0f / 60.0f;

// A settings file whose "ads" member holds the given members.
std::string WithAds(const std::string& members) { return "{\"sound\": true, \"ads\": " + members + "}"; }

// A settings file whose ads settings replace the service's behaviour of the content defaults.
std::string Service(const std::string& consent, float fill, float initLatency, float loadLatency) {
    // std::to_string writes plain decimals, 0.5f as 0.500000 and 1e6f as 1000000.000000, which
    // JSON accepts as numbers. Members not named here keep their content defaults.
    return WithAds("{\"consentDialogState\": \"" + consent + "\", \"fillRate\": " + std::to_string(fill) +
                   ", \"initLatencySeconds\": " + std::to_string(initLatency) +
                   ", \"loadLatencySeconds\": " + std::to_string(loadLatency) + "}");
}

// The order of the members matters: they are destroyed in reverse, so the engine goes before the
// log capture and the directory it uses. The ads pointer belongs to the engine and is valid until
// the next Boot or until its object is destroyed.
struct AdsTest : ::testing::Test {
    test::TempDir data;
    engine::LogCapture log;
    std::unique_ptr<GameTestEngine> game;
    AdsEvents* ads = nullptr;

    // Writes the settings file (unless empty), starts the program's engine over the data directory
    // (again, for a restart) with the ads component, and runs its first frame.
    void Boot(const std::string& settings, int32_t interTime = 0) {
        // Empty settings leave the file of an earlier Boot in place, which the restart test counts
        // on; in a fresh directory there is then no file.
        if (!settings.empty()) WriteIn(data, "settings.json", settings);
        // The old engine must be gone before the new one is built over the same directory.
        // Assigning the new one directly would construct it while the old one still ran.
        game.reset();
        game = std::make_unique<GameTestEngine>(GameTestSettings("", data.Path()), UiModules());
        // Comes before the component is added, so that what it reads from the preferences is what
        // this directory holds.
        UsePrefsIn(*game, data.Path());
        ads = &game->CreateObject("Ads").AddComponent<AdsEvents>();
        // Set before the first frame runs, so the first cool-down already uses it.
        ads->InterTime = interTime;
        game->RunFrames(1);
    }
    // Rounds to whole frames, 0.6 s to 36, since truncating a quotient that falls just under a
    // whole number would lose a frame.
    void RunSeconds(float seconds) { game->RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Looks the service up on each call, so after a second Boot it gives the new engine's service
    // with a call list of its own.
    AdMediation& Sdk() { return engine::Engine::Current().System<engine::AdMediation>(); }
    std::vector<double> TimesOf(const std::string& call) {
        std::vector<double> times;
        for (auto& c : Sdk().Calls())
            if (c.name == call) times.push_back(c.time);
        return times;
    }
    // Both name and argument must match exactly; each match adds one.
    size_t CountOf(const std::string& call, const std::string& argument) {
        size_t n = 0;
        for (auto& c : Sdk().Calls()) n += c.name == call && c.argument == argument;
        return n;
    }
    // Runs frames until the service hears one more call of that name; the seconds it took.
    double UntilNext(const std::string& call, float limitSeconds = 100) {
        // Counts the calls already made, so that just a new one ends the wait. The default limit
        // of 100 seconds lies well above the longest back-off of 64.
        const size_t before = TimesOf(call).size();
        const double start = Sdk().Clock();
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            game->RunFrames(1);
            if (TimesOf(call).size() > before) return Sdk().Clock() - start;
        }
        // Running out of time gives a negative value, which no expected wait comes near, so the
        // caller's comparison fails.
        return -1;
    }
};

// The back-off, driven through the handlers on a service that never finishes initialising, so
// only the handlers' own delayed calls ask for loads.
struct BackOffCase {
    const char* name;
    const char* loadCall;
    // The functions take the component as an argument because the case table is built before Boot
    // creates it, and each case boots a new one.
    std::function<void(AdsEvents&)> fail;
    std::function<void(AdsEvents&)> load;
    std::function<int32_t(const AdsEvents&)> failures;
    // Reads the counter of the other kind of ad, to show that failures of one do not lengthen the
    // waits of the other.
    std::function<int32_t(const AdsEvents&)> otherFailures;
};

TEST_F(AdsTest, FailedLoadsWaitTwoFourEightUpToSixtyFourSecondsEachOnItsOwnCountAndALoadResetsIt) {
    const BackOffCase cases[] = {
        {"interstitial", "LoadInterstitial",
         [](AdsEvents& a) { a.OnInterstitialLoadFailedEvent("unit", AdMediation::NoFill); },
         [](AdsEvents& a) { a.OnInterstitialLoadedEvent("unit"); }, [](const AdsEvents& a) { return a.retryAttempt; },
         [](const AdsEvents& a) { return a.retryAttemptR; }},
        {"rewarded", "LoadRewardedAd", [](AdsEvents& a) { a.OnRewardedAdLoadFailedEvent("unit", AdMediation::NoFill); },
         [](AdsEvents& a) { a.OnRewardedAdLoadedEvent("unit"); }, [](const AdsEvents& a) { return a.retryAttemptR; },
         [](const AdsEvents& a) { return a.retryAttempt; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An initialisation delay of a million seconds, over eleven days, is never reached: the
        // waits below add up to 190 seconds and a little more.
        Boot(Service("applies", 0, 1e6f, 0));
        std::vector<double> waits;
        // The handler is called again as soon as the load it scheduled is asked for, so each wait
        // belongs to one failure.
        for (int failure = 0; failure < 7; ++failure) {
            c.fail(*ads);
            waits.push_back(UntilNext(c.loadCall));
        }
        // The wait is two to the power of the failure count, with the exponent held at 6: the
        // third failure waits 8 seconds, the sixth 64 and the seventh 64 again.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(waits[i], expected[i], 1.5 * kFrame) << "failure " << i + 1;
        // The count itself goes on to 7 although the wait has stopped growing.
        EXPECT_EQ(c.failures(*ads), 7);
        EXPECT_EQ(c.otherFailures(*ads), 0) << "the other ad keeps its own count";

        c.load(*ads);
        EXPECT_EQ(c.failures(*ads), 0);
        // With the count back at zero this is a first failure again, so the wait is 2 seconds and
        // not 64.
        c.fail(*ads);
        EXPECT_NEAR(UntilNext(c.loadCall), 2, 1.5 * kFrame);
    }
}

TEST_F(AdsTest, TheServicesFailuresReachTheBackOffThroughTheDelayedCallByName) {
    // With a fill rate of zero and no delays, the service itself reports each load as failed, and
    // the test never calls a handler.
    Boot(Service("does_not_apply", 0, 0, 0));
    game->RunFrames(2);
    ASSERT_EQ(TimesOf("LoadInterstitial").size(), 1u);
    // The tolerance is a frame wider than in the test above, since each gap here also holds the
    // time the service takes to report the failure.
    EXPECT_NEAR(UntilNext("LoadInterstitial"), 2, 2.5 * kFrame);
    EXPECT_NEAR(UntilNext("LoadInterstitial"), 4, 2.5 * kFrame);
    EXPECT_NEAR(UntilNext("LoadInterstitial"), 8, 2.5 * kFrame);
    // Three failures have led to three repeated loads; the last of these was asked for in the
    // frame just run and its own failure is not counted yet.
    EXPECT_EQ(ads->retryAttempt, 3);
}

TEST_F(AdsTest, StartUpAsksForAdsAtInitialisationAndKeepLoadedAsksForASecondRewardedLoadAtOnce) {
    Boot(Service("does_not_apply", 1, 0.5f, 1));
    ASSERT_GE(Sdk().Calls().size(), 2u);
    EXPECT_EQ(Sdk().Calls()[0].name, "SetSdkKey");
    // The key must be 86 characters long; the bad settings below include one of 85.
    EXPECT_EQ(Sdk().Calls()[0].argument.size(), 86u);
    EXPECT_EQ(Sdk().Calls()[1].name, "InitializeSdk");

    // Passes the half second of initialisation but not the further second a load takes, so no ad
    // is ready yet and the first keep-loaded check asks again.
    RunSeconds(0.6f);
    std::vector<std::string> names;
    for (auto& c : Sdk().Calls()) names.push_back(c.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "SetTestDeviceAdvertisingIdentifiers",
                                        "SetTestDeviceAdvertisingIdentifiers", "SetTestDeviceAdvertisingIdentifiers",
                                        "LoadInterstitial", "LoadRewardedAd", "LoadRewardedAd"}));
    const auto rewarded = TimesOf("LoadRewardedAd");
    EXPECT_EQ(rewarded[0], rewarded[1]) << "the keep-loaded routine's first check runs in the frame it starts";
    // Index 6 is the first rewarded load in the list above, after the key, the initialisation,
    // three device ids and the interstitial.
    EXPECT_EQ(Sdk().Calls()[6].argument, AdsEvents::rewardedAdUnitId());

    // Once loaded, the ten-second checks find the rewarded ad ready and ask for nothing.
    RunSeconds(25);
    EXPECT_TRUE(Sdk().IsRewardedAdReady(AdsEvents::rewardedAdUnitId()));
    EXPECT_EQ(TimesOf("LoadRewardedAd").size(), 2u);
    EXPECT_EQ(ads->retryAttemptR, 0);
}

TEST_F(AdsTest, AFailedDisplayReloadsAtOnce) {
    Boot(Service("does_not_apply", 1, 0, 0.2f));
    // Covers the 0.2 seconds a load takes, so the interstitial is ready to show.
    RunSeconds(1);
    const std::string unit = AdsEvents::interstitialAdUnitId();
    ASSERT_TRUE(Sdk().IsInterstitialReady(unit));
    Sdk().ShowInterstitial(unit);
    Sdk().ShowInterstitial(unit); // while one shows: fails to display
    const double shown = Sdk().Clock();
    game->RunFrames(1);
    const auto loads = TimesOf("LoadInterstitial");
    // One load from start-up and one after the failed display.
    ASSERT_EQ(loads.size(), 2u);
    // The failure is raised one frame after the call. Half a frame of tolerance admits that frame
    // and no other, so the reload cannot go through the back-off, whose shortest wait is 2
    // seconds.
    EXPECT_NEAR(loads[1] - shown, kFrame, 0.5 * kFrame) << "reloaded in the frame the failure was raised";
}

TEST_F(AdsTest, AClosedInterstitialRaisesInterstialDismissedOnceAndAsksForANewOne) {
    Boot(Service("does_not_apply", 1, 0, 0.2f));
    RunSeconds(1);
    int dismissed = 0;
    AdsEvents::InterstialDismissed().Add([&dismissed] { ++dismissed; });
    Sdk().ShowInterstitial(AdsEvents::interstitialAdUnitId());
    game->RunFrames(2);
    ASSERT_TRUE(Sdk().ShowingAd());
    // Showing the ad must not raise the event; closing it does.
    EXPECT_EQ(dismissed, 0);
    ASSERT_TRUE(Sdk().CloseShowingAd());
    // Leaves time for both the dismissal and the new load of 0.2 seconds, so the next ad is ready
    // at the end.
    RunSeconds(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(TimesOf("LoadInterstitial").size(), 2u);
    EXPECT_TRUE(Sdk().IsInterstitialReady(AdsEvents::interstitialAdUnitId()));
}

TEST_F(AdsTest, AClosedRewardedAdGrantsItsRewardThenRaisesRewardDismissed) {
    Boot(Service("does_not_apply", 1, 0, 0.2f));
    RunSeconds(1);
    std::vector<std::string> order;
    AdsEvents::GetReward().Add([&order] { order.push_back("reward"); });
    AdsEvents::RewardDismissed().Add([&order] { order.push_back("dismissed"); });
    Sdk().ShowRewardedAd(AdsEvents::rewardedAdUnitId());
    game->RunFrames(2);
    ASSERT_TRUE(Sdk().CloseShowingAd());
    game->RunFrames(2);
    // Comparing the whole list checks the order and also that each event is raised once. A
    // listener that reacts to the dismissal can then count on the reward having been granted.
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "dismissed"}));
}

TEST_F(AdsTest, ConsentIsAskedOnceAndNeverAgainAfterClosingAlsoAfterARestart) {
    Boot(Service("applies", 1, 0.5f, 1));
    EXPECT_FALSE(TermsOfServiceDialog::Showing());
    RunSeconds(0.6f);
    ASSERT_TRUE(TermsOfServiceDialog::Showing());
    EXPECT_FALSE(Sdk().ServesPersonalisedAds()) << "ads load before consent: non-personalised only";
    EXPECT_GE(TimesOf("LoadInterstitial").size(), 1u) << "the SDK is asked for ads before the consent check";
    // The key is absent, not zero, until the dialog is closed.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdsEvents::_accepted));

    // Closing the dialog is what counts as consent: the frame after it stores the answer and tells
    // the service.
    ASSERT_TRUE(TermsOfServiceDialog::CloseShowing());
    game->RunFrames(1);
    EXPECT_FALSE(TermsOfServiceDialog::Showing());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsEvents::_accepted), 1);
    EXPECT_EQ(CountOf("SetHasUserConsent", "true"), 1u);
    EXPECT_TRUE(Sdk().ServesPersonalisedAds());
    // Shuts down explicitly, so that what the component does at quit can still be read from the
    // service's call list.
    game->Shutdown();
    EXPECT_EQ(CountOf("SetHasUserConsent", "false"), 0u) << "at quit a consenting player is left alone";

    // The settings file still says that consent applies, so a missing dialog can come only from
    // the stored answer.
    Boot("");
    // Well past the half second after which the first run showed its dialog.
    RunSeconds(3);
    EXPECT_FALSE(TermsOfServiceDialog::Showing()) << "the restarted program reads \"accepted\" from the store";
    EXPECT_TRUE(ads->AdsOn());
    game->Shutdown();
    EXPECT_EQ(CountOf("SetHasUserConsent", "false"), 0u);
}

TEST_F(AdsTest, ConsentThatDoesNotApplyShowsNoDialogLeavesAcceptedUnsetAndSaysNoConsentAtQuit) {
    Boot(Service("does_not_apply", 1, 0.5f, 1));
    RunSeconds(3);
    EXPECT_FALSE(TermsOfServiceDialog::Showing());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdsEvents::_accepted));
    EXPECT_EQ(CountOf("SetHasUserConsent", "false"), 0u);
    // With no stored answer, quitting tells the service that there is no consent. The check before
    // it shows that this is not sent while the game runs.
    game->Shutdown();
    EXPECT_EQ(CountOf("SetHasUserConsent", "false"), 1u);
    EXPECT_FALSE(Sdk().ServesPersonalisedAds());
}

TEST_F(AdsTest, CanShowStaysFalseOnTheFirstTwoLevelsAndTurnsTrueFromTheThirdAfterInterTime) {
    // Levels count from zero, so 0 and 1 are the first two and 2 is the first that may show an
    // interstitial.
    for (int32_t level : {0, 1, 2, 7}) {
        SCOPED_TRACE(level);
        Boot(Service("does_not_apply", 1, 0, 0), /*interTime*/ 5);
        PlayerStatistics::SetLevel(level);
        // This wait and the next put the checks about half a second either side of the 5-second
        // cool-down.
        RunSeconds(4.5f);
        EXPECT_FALSE(AdsEvents::canShow()) << "not before the first InterTime";
        RunSeconds(1);
        EXPECT_EQ(AdsEvents::canShow(), level > 1);
        // Half a minute more shows that on the first two levels the flag stays off and is not just
        // late.
        RunSeconds(30);
        EXPECT_EQ(AdsEvents::canShow(), level > 1);
        // On levels 0 and 1 the flag never turns on, so there is no second cool-down to start.
        if (level < 2) continue;
        // A caller that shows an interstitial clears the flag: the next cool-down starts then.
        AdsEvents::canShow() = false;
        RunSeconds(4.5f);
        EXPECT_FALSE(AdsEvents::canShow());
        RunSeconds(1);
        EXPECT_TRUE(AdsEvents::canShow());
    }
}

TEST_F(AdsTest, WithInterTimeZeroACoolDownLastsOneFrame) {
    Boot(Service("does_not_apply", 1, 0, 0), /*interTime*/ 0);
    PlayerStatistics::SetLevel(2);
    game->RunFrames(1);
    EXPECT_TRUE(AdsEvents::canShow());
    for (int i = 0; i < 3; ++i) {
        // Clearing the flag starts a cool-down of zero seconds, which ends in the very next frame;
        // three rounds show that it keeps restarting.
        AdsEvents::canShow() = false;
        game->RunFrames(1);
        EXPECT_TRUE(AdsEvents::canShow()) << "cool-down " << i;
    }
}

TEST_F(AdsTest, TheTimerCountsFrameTimeAndKeepsWholeSecondsModuloSixty) {
    Boot(Service("does_not_apply", 1, 0, 0));
    ads->StartTimerRoutine();
    // 75.4 seconds are cut to 75 whole seconds, and 75 modulo 60 leaves the 15 expected below.
    RunSeconds(75.4f);
    ads->EndTimer();
    EXPECT_EQ(AdsEvents::time(), 15);
    EXPECT_EQ(ads->timer, 0);
    ads->StartTimerRoutine();
    RunSeconds(3);
    ads->StartTimerRoutine(); // a restart counts from zero
    // Without the restart the timer would reach 5.2 seconds and give 5; counted from zero it gives
    // 2.
    RunSeconds(2.2f);
    ads->EndTimer();
    EXPECT_EQ(AdsEvents::time(), 2);
}

TEST_F(AdsTest, InstanceFindsTheComponentAndForgetsItWhenDestroyed) {
    Boot(Service("does_not_apply", 1, 0, 0));
    EXPECT_EQ(AdsEvents::Instance(), ads);
    game->Destroy(ads->Owner());
    // The removal is checked after a frame has run. The fixture's ads pointer no longer points to
    // a live component by then.
    game->RunFrames(1);
    EXPECT_EQ(AdsEvents::Instance(), nullptr);
}

// Settings of the wrong shape: one error naming the setting and never its value; ads stay off.
struct BadSetting {
    const char* name;
    // The complete text of settings.json, so that a case can also break the JSON itself.
    std::string file;
    std::string named;  // in the error
    std::string hidden; // never in any line
};

TEST_F(AdsTest, BadSettingsAreReportedByNameWithoutTheirValueAndAdsStayOff) {
    const std::string shortKey(85, 'k');
    // Each case breaks one rule. The key with a dot is 86 characters long, so its length is right
    // and just the dot is wrong; the short unit id has 15 digits, one fewer than the upper-case
    // one.
    const BadSetting cases[] = {
        {"not JSON", "{\"ads\": {\"sdkKey\": \"SECRETVALUE", "not a JSON object", "SECRETVALUE"},
        {"a line break in a value", "{\"ads\": {\"sdkKey\": \"SECRETVALUE\n\"}}", "not a JSON object", "SECRETVALUE"},
        {"not an object", "[\"SECRETVALUE\"]", "not a JSON object", "SECRETVALUE"},
        {"ads not an object", "{\"ads\": [\"SECRETVALUE\"]}", "/ads: expected an object", "SECRETVALUE"},
        {"a key of the wrong type", WithAds("{\"sdkKey\": 987654321}"), "/ads/sdkKey: expected a string", "987654321"},
        {"device ids of the wrong type", WithAds("{\"testDeviceAdvertisingIds\": [\"SECRETVALUE\", 7]}"),
         "/ads/testDeviceAdvertisingIds/1: expected a string", "SECRETVALUE"},
        {"a short key", WithAds("{\"sdkKey\": \"" + shortKey + "\"}"), "sdkKey", shortKey},
        {"a key with a dot", WithAds("{\"sdkKey\": \"" + std::string(85, 'k') + ".\"}"), "sdkKey",
         std::string(85, 'k')},
        {"an upper-case unit id", WithAds("{\"interstitialAdUnitId\": \"0E06B528CDE1C6B3\"}"), "interstitialAdUnitId",
         "0E06B528CDE1C6B3"},
        {"a short unit id", WithAds("{\"rewardedAdUnitId\": \"657f051515563b7\"}"), "rewardedAdUnitId",
         "657f051515563b7"},
        {"a device id without dashes",
         WithAds("{\"testDeviceAdvertisingIds\": [\"BE9AA9180AE0AD2AE98746D755EFE29B0000\", "
                 "\"B0362019-1A5F-DC66-D592-307E103B31DE\", \"65221305-B08A-315A-4067-14BB388B2640\"]}"),
         "testDeviceAdvertisingIds[0]", "BE9AA9180AE0AD2AE98746D755EFE29B0000"},
        // The consent dialog hands its links to the system's opener: web pages only.
        {"a local file", WithAds("{\"termsOfServiceLink\": \"file:///etc/SECRETVALUE\"}"), "termsOfServiceLink",
         "SECRETVALUE"},
        {"a program", WithAds("{\"privacyPolicyLink\": \"/usr/bin/SECRETVALUE\"}"), "privacyPolicyLink", "SECRETVALUE"},
        {"an option", WithAds("{\"privacyPolicyLink\": \"--SECRETVALUE\"}"), "privacyPolicyLink", "SECRETVALUE"},
        {"no host", WithAds("{\"termsOfServiceLink\": \"https:///SECRETVALUE\"}"), "termsOfServiceLink", "SECRETVALUE"},
        {"a space", WithAds("{\"termsOfServiceLink\": \"https://a.example/x --SECRETVALUE\"}"), "termsOfServiceLink",
         "SECRETVALUE"},
        {"an empty link", WithAds("{\"termsOfServiceLink\": \"\"}"), "termsOfServiceLink", "SECRETVALUE"},
        {"two device ids",
         WithAds("{\"testDeviceAdvertisingIds\": [\"B0362019-1A5F-DC66-D592-307E103B31DE\", "
                 "\"65221305-B08A-315A-4067-14BB388B2640\"]}"),
         "testDeviceAdvertisingIds", "B0362019-1A5F-DC66-D592-307E103B31DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before Boot, because the error is expected while booting or soon after, and the
        // lines of the previous case would upset the count.
        log.Clear();
        Boot(c.file);
        RunSeconds(3);
        const auto errors = log.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(log.Lines());
        // Finding the text at position 0 means the line starts with it: the error opens with the
        // path of the settings file.
        EXPECT_EQ(errors[0].rfind(data.File("settings.json") + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("ads are off"), std::string::npos) << errors[0];
        // Searches the lines of every level, since a value must not leak through a warning or a
        // plain message either.
        for (auto& line : log.Lines()) EXPECT_EQ(line.find(c.hidden), std::string::npos) << line;
        EXPECT_FALSE(ads->AdsOn());
        // Not even the key is handed over, so a bad setting stops start-up before the service's
        // first call.
        EXPECT_TRUE(Sdk().Calls().empty()) << "the service is never asked";
        EXPECT_FALSE(TermsOfServiceDialog::Showing());
    }
}

// A content asset of defaults that cannot be read is named with what is wrong with it, never
// with the text it holds.
TEST(AdsSettingsAsset, AMalformedDefaultsFileIsNamedWithItsFaultAndAdsStayOff) {
    // Uses its own engine instead of Boot, because the faulty file has to lie in the content
    // directory, which Boot does not let a test choose.
    struct Case {
        const char* name;
        std::string file;
        std::string fault;
    } cases[] = {
        {"not JSON", R"({"type": "AdsSettings", "fields": {"sdkKey": "SECRETVALUE)", "not valid JSON"},
        {"a member of the wrong type", R"({"type": "AdsSettings", "fields": {"sdkKey": ["SECRETVALUE"]}})",
         "/fields/sdkKey: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directories are declared before the engine and so outlive it.
        test::TempDir content, data;
        WriteIn(content, "AdsSettings.asset.json", c.file);
        // In place before the engine is built, so errors raised while the content loads are
        // captured too.
        engine::LogCapture log;
        GameTestEngine game(GameTestSettings(content.Path(), data.Path()), UiModules());
        auto& ads = game.CreateObject("Ads").AddComponent<AdsEvents>();
        game.RunFrames(2);
        EXPECT_FALSE(ads.AdsOn());
        const auto errors = log.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(log.Lines());
        // Here the path follows a leading "ads: ", while errors about the settings file start with
        // the path itself.
        EXPECT_EQ(errors[0].rfind("ads: " + content.File("AdsSettings.asset.json") + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("ads are off"), std::string::npos) << errors[0];
        for (auto& line : log.Lines()) EXPECT_EQ(line.find("SECRETVALUE"), std::string::npos) << line;
    }
}

// No settings file, or one without an "ads" member: the content defaults, whatever else it holds.
TEST_F(AdsTest, TheContentDefaultsLoadWithoutAWord) {
    // The empty entry must come first: Boot writes nothing for it, and after another entry it
    // would reuse that entry's file. In the last one the sdkKey of the wrong type lies outside an
    // "ads" member, so it is ignored.
    for (const char* file : {"", "{}", R"({"sound": "off", "other": [1, {"sdkKey": 5}]})"}) {
        SCOPED_TRACE(file);
        log.Clear();
        Boot(file);
        RunSeconds(1);
        EXPECT_TRUE(ads->AdsOn());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
            << testing::PrintToString(log.Lines());
    }
}

TEST_F(AdsTest, TheStatusPanelShowsConsentLoadStatesAndTheFlagAndItsButtonsShowAds) {
    Boot(Service("applies", 1, 0.2f, 0.5f));
    auto& root = game->CreateObject("Status");
    // Each label is a child of the panel's object and is wired by hand, before the first frame in
    // which the panel runs.
    auto label = [&](const char* name) { return &game->CreateObject(name, &root).AddComponent<engine::Text>(); };
    auto& panel = root.AddComponent<AdsStatusPanel>();
    panel.consentLabel = label("Consent");
    panel.interstitialLabel = label("Interstitial");
    panel.rewardedLabel = label("Rewarded");
    panel.coolDownLabel = label("CoolDown");
    panel.showInterstitial = &game->CreateObject("ShowInterstitial", &root).AddComponent<engine::Button>();
    panel.showRewarded = &game->CreateObject("ShowRewarded", &root).AddComponent<engine::Button>();
    game->RunFrames(1);
    // Only about two frames have passed, fewer than the 0.2 seconds initialisation takes.
    EXPECT_EQ(panel.consentLabel->GetText(), "Ads: initialising");
    // Falls between the end of initialisation at 0.2 seconds and the end of the first load half a
    // second later, so the interstitial still reads as loading.
    RunSeconds(0.3f);
    EXPECT_EQ(panel.consentLabel->GetText(), "Consent: applies, not given (non-personalised)");
    EXPECT_EQ(panel.interstitialLabel->GetText(), "Interstitial: loading, failures in a row 0");
    ASSERT_TRUE(TermsOfServiceDialog::CloseShowing());
    RunSeconds(1);
    EXPECT_EQ(panel.consentLabel->GetText(), "Consent: applies, given (personalised)");
    EXPECT_EQ(panel.rewardedLabel->GetText(), "Rewarded: ready, failures in a row 0");
    EXPECT_EQ(panel.coolDownLabel->GetText(), "canShow: False");
    for (auto& line : log.Lines()) EXPECT_EQ(line.find(AdsEvents::interstitialAdUnitId()), std::string::npos) << line;

    // Set by hand, so the press does not depend on the level or the cool-down.
    AdsEvents::canShow() = true;
    panel.showInterstitial->Press();
    EXPECT_FALSE(AdsEvents::canShow()) << "a shown interstitial starts the next cool-down";
    EXPECT_TRUE(Sdk().ShowingAd());
    ASSERT_TRUE(Sdk().CloseShowingAd());
    // Lets the closed interstitial go before the next press, as an ad shown over another fails to
    // display.
    game->RunFrames(2);
    panel.showRewarded->Press();
    EXPECT_TRUE(Sdk().ShowingAd());
}

} // namespace
