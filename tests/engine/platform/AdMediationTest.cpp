/*
 * Drives the ad service and the consent dialog by calling them, running a counted number of frames
 * and comparing what was notified, in order, with a list of expected lines. Ad events reach the
 * tests through handlers that the fixture adds in its constructor, and they arrive in later
 * frames, so each check depends on the frames run before it. The last two tests leave the fixture
 * aside: one follows a tapped link out to a separate opener process, the other puts a table of
 * strings through the web link check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TestEngine.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/TermsOfServiceDialog.h"
#include "engine/platform/WebLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::AdMediation;
using engine::TermsOfServiceDialog;
using Lines = std::vector<std::string>;

namespace {

// Every notification of the service as one line.
struct AdMediationTest : ::testing::Test {
    // Member order matters here: the log capture is built before the engine and destroyed after
    // it, so it covers the engine's whole life, and sdk can be bound only once the engine exists.
    engine::LogCapture quiet;
    TestEngine engine{{}, UiModules()};
    AdMediation& sdk = engine::Engine::Current().System<engine::AdMediation>();
    Lines heard;

    // Interstitial lines start with "i" and rewarded ones with "r". Interstitial displays and
    // rewarded failures have no handler, so they leave no line, and the expected lists below count
    // on that.
    AdMediationTest() {
        sdk.OnSdkInitializedEvent.Add([this](const engine::SdkConfiguration& c) {
            heard.push_back("initialised " + std::to_string(static_cast<int>(c.ConsentDialogState)));
        });
        sdk.Interstitial.OnAdLoadedEvent.Add([this](const std::string& u) { heard.push_back("i loaded " + u); });
        sdk.Interstitial.OnAdLoadFailedEvent.Add([this](const std::string& u, int32_t code) {
            heard.push_back("i failed " + u + " " + std::to_string(code));
        });
        sdk.Interstitial.OnAdDisplayFailedEvent.Add([this](const std::string& u, int32_t code) {
            heard.push_back("i display failed " + u + " " + std::to_string(code));
        });
        sdk.Interstitial.OnAdHiddenEvent.Add([this](const std::string& u) { heard.push_back("i hidden " + u); });
        sdk.Rewarded.OnAdLoadedEvent.Add([this](const std::string& u) { heard.push_back("r loaded " + u); });
        sdk.Rewarded.OnAdDisplayedEvent.Add([this](const std::string& u) { heard.push_back("r displayed " + u); });
        sdk.Rewarded.OnAdHiddenEvent.Add([this](const std::string& u) { heard.push_back("r hidden " + u); });
        sdk.Rewarded.OnAdReceivedRewardEvent.Add([this](const std::string& u, const engine::AdReward& r) {
            heard.push_back("r reward " + u + " " + r.Label + " " + std::to_string(r.Amount));
        });
    }
    // Latencies default to zero, which still means a later frame and not the call itself. The
    // consent state set here is what the "initialised 1" line shows as a number.
    void Configure(float fill, float initLatency = 0, float loadLatency = 0) {
        engine::AdMediationSettings s;
        s.consentDialogState = engine::ConsentDialogState::Applies;
        s.fillRate = fill;
        s.initLatencySeconds = initLatency;
        s.loadLatencySeconds = loadLatency;
        sdk.Configure(s);
    }
};

TEST_F(AdMediationTest, NotificationsComeInALaterFrameAfterTheirLatency) {
    Configure(1, 0.5f, 1);
    // Asked for before initialisation, so it must fail, but its failure waits for the load latency
    // of one second. That is why it is missing from the check after 31 frames and appears in the
    // one after 93.
    sdk.LoadInterstitial("early");
    sdk.InitializeSdk();
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    // Half a second is 30 frames at 60 a second, so 29 frames must stay silent and two more must
    // bring the notification. The frame on either side leaves room for rounding of the summed
    // time.
    engine.RunFrames(29);
    EXPECT_EQ(heard, (Lines{}));
    engine.RunFrames(2);
    EXPECT_EQ(heard, (Lines{"initialised 1"}));
    sdk.LoadInterstitial("a");
    sdk.LoadInterstitial("a"); // joins the load in flight
    engine.RunFrames(62);
    EXPECT_EQ(heard, (Lines{"initialised 1", "i failed early -5", "i loaded a"}))
        << "a load before initialisation fails; two loads in flight give one notification";
    EXPECT_TRUE(sdk.IsInterstitialReady("a"));
    EXPECT_FALSE(sdk.IsRewardedAdReady("a")) << "formats are apart";
}

TEST_F(AdMediationTest, TheFillRateDrawsFromTheAdsStreamOfTheRunsSeed) {
    auto outcomes = [](uint64_t seed) {
        engine::LogCapture q;
        engine::EngineSettings settings;
        settings.seed = seed;
        TestEngine e(settings, {engine::platform::Module()});
        auto& s = engine::Engine::Current().System<engine::AdMediation>();
        s.Configure({engine::ConsentDialogState::Unknown, 0.5f, 0, 0});
        s.InitializeSdk();
        // Initialisation has to be finished before the first load, or that load would fail
        // whatever the fill rate and the first digit would say nothing about the draw.
        e.RunFrames(1);
        std::string filled;
        s.Interstitial.OnAdLoadedEvent.Add([&filled](const std::string&) { filled += '1'; });
        s.Interstitial.OnAdLoadFailedEvent.Add([&filled](const std::string&, int32_t) { filled += '0'; });
        // A frame follows each load so that it is settled before the next one for the same unit;
        // otherwise the second would join the first and there would be fewer than 40 digits.
        for (int i = 0; i < 40; ++i) {
            s.LoadInterstitial("u");
            e.RunFrames(1);
        }
        return filled;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(outcomes(7), first);
    // At a rate of 0.5, forty draws come out all alike for about one seed in 2^39, so a missing
    // digit points to a rate that is not applied.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST_F(AdMediationTest, ShowingOpensAPlaceholderWhoseCloseHidesTheAdAndARewardedOneRewardsFirst) {
    Configure(1);
    sdk.InitializeSdk();
    engine.RunFrames(1);
    sdk.LoadInterstitial("i");
    sdk.LoadRewardedAd("r");
    engine.RunFrames(2);
    // Drops the initialisation and load lines, so that the lists below hold what showing and
    // closing cause and nothing earlier.
    heard.clear();

    // Nothing was loaded for this unit, so the show fails, but on the rewarded event, for which
    // the fixture keeps no lines.
    sdk.ShowRewardedAd("none");
    sdk.ShowInterstitial("i");
    // The first show used up the loaded ad. This second call must fail with its own notification
    // and leave the placeholder of the first one open.
    sdk.ShowInterstitial("i"); // no longer ready
    ASSERT_TRUE(sdk.ShowingAd());
    EXPECT_FALSE(sdk.ServesPersonalisedAds());
    EXPECT_NE(sdk.ShowingAd()->Find("Plate/Line0"), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(heard, (Lines{"i display failed i -24"})) << "a rewarded failure is heard on the rewarded event";
    ASSERT_TRUE(sdk.CloseShowingAd());
    engine.RunFrames(2);
    EXPECT_FALSE(sdk.ShowingAd());
    // The rewarded ad can be shown now because the interstitial's placeholder is gone. Its reward
    // line must come before its hidden line, so a game that resumes on hidden already has the
    // reward.
    sdk.ShowRewardedAd("r");
    engine.RunFrames(1);
    ASSERT_TRUE(sdk.CloseShowingAd());
    engine.RunFrames(2);
    EXPECT_EQ(heard,
              (Lines{"i display failed i -24", "i hidden i", "r displayed r", "r reward r coins 1", "r hidden r"}));
    EXPECT_FALSE(sdk.CloseShowingAd());
}

TEST_F(AdMediationTest, ConsentTurnsPersonalisedAdsOnAndOff) {
    EXPECT_FALSE(sdk.ServesPersonalisedAds());
    sdk.SetHasUserConsent(true);
    EXPECT_TRUE(sdk.ServesPersonalisedAds());
    sdk.SetHasUserConsent(false);
    EXPECT_FALSE(sdk.ServesPersonalisedAds());
}

TEST_F(AdMediationTest, TheConsentDialogShowsOnceAndRunsItsCallbackOnce) {
    int closed = 0;
    auto dialog = TermsOfServiceDialog::Builder()
                      .SetTermsOfServiceLink("https://t.example/tos")
                      .SetPrivacyPolicyLink("https://t.example/privacy")
                      .Build();
    dialog.Show([&closed] { ++closed; });
    // Adding 100 makes a wrongly kept callback plain in the count: the final value would be 100 or
    // more instead of 1.
    dialog.Show([&closed] { closed += 100; }); // already showing: ignored
    ASSERT_TRUE(TermsOfServiceDialog::Showing());
    auto* window = TermsOfServiceDialog::Showing().Get();
    EXPECT_NE(window->Find("Backdrop"), nullptr) << "modal: what it takes is in PlatformWindowModalTest";
    // The links are shown as text; tapping one in a headless run opens nothing.
    auto* link = window->Find("Plate/Line2");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetComponent<engine::Text>()->GetText(), "https://t.example/tos");
    // Pressing the link must leave the dialog open, as reading the terms is not the same as
    // accepting them.
    link->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(TermsOfServiceDialog::Showing());
    ASSERT_TRUE(TermsOfServiceDialog::CloseShowing());
    EXPECT_FALSE(TermsOfServiceDialog::CloseShowing());
    engine.RunFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(TermsOfServiceDialog::Showing());
}

// A windowed run hands a tapped link to the system's opener, and only a web link: this opener is a
// stand-in earlier on PATH that writes down each argument it was given.
TEST(ConsentDialogLinks, OnlyAWebLinkReachesTheOpenerAsItsOneArgument) {
    test::TempDir dir;
    const std::string heard = dir.File("heard.txt");
    // The script writes each argument on a line of its own, so a link split in two or passed along
    // with an option would show up as extra lines.
    test::WriteFile(dir.File("xdg-open"),
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + heard + "'\n");
    std::filesystem::permissions(dir.File("xdg-open"), std::filesystem::perms::owner_all);
    // The value is copied into a string before PATH is changed, because the pointer from getenv
    // may not stay valid after setenv, and it is null when the variable is unset.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.Path() + ":" + path).c_str(), 1);
    // A destructor puts PATH back, so it also happens when a failed ASSERT leaves the test early.
    // Being declared before the engine, it runs after the engine is gone.
    struct RestorePath {
        std::string path;
        ~RestorePath() { ::setenv("PATH", path.c_str(), 1); }
    } restore{path};

    engine::EngineSettings windowed;
    windowed.headless = false;
    TestEngine engine(windowed, UiModules());
    engine::LogCapture log;
    TermsOfServiceDialog::Builder()
        .SetTermsOfServiceLink("file:///etc/SECRETVALUE")
        .SetPrivacyPolicyLink("https://t.example/privacy")
        .Build()
        .Show([] {});
    auto* window = TermsOfServiceDialog::Showing().Get();
    ASSERT_NE(window, nullptr);
    window->Find("Plate/Line2")->GetComponent<engine::Button>()->Press();
    const auto errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the line is free to differ.
    EXPECT_EQ(errors[0].rfind("OpenLinkInBrowser: a link that is not an http:// or https:// link with a host is not "
                              "opened; give a web link [",
                              0),
              0u)
        << errors[0];
    EXPECT_EQ(errors[0].find("SECRETVALUE"), std::string::npos) << "the link itself is never logged";
    window->Find("Plate/Line3")->GetComponent<engine::Button>()->Press();
    std::string opened;
    // The opener runs as a process of its own and may finish after Press returns. The loop polls
    // for at most 500 × 10 ms, five seconds, and ends as soon as the file has content.
    for (int i = 0; i < 500 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::filesystem::exists(heard)) opened = test::ReadFile(heard);
    }
    EXPECT_EQ(opened, "https://t.example/privacy\n") << "the web link alone, as one argument";
    // Goes over the lines of all levels, not just errors, since the refused link could also slip
    // out in an information line.
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("SECRETVALUE"), std::string::npos) << line;
}

TEST(ConsentDialogLinks, AWebLinkIsHttpOrHttpsWithAHost) {
    struct Case {
        const char* link;
        bool web;
    } cases[] = {
        {"https://ads.example/terms-of-service", true},
        {"http://ads.example:8080/p?q=1#top", true},
        {"HTTPS://Ads.Example", true},
        {"https://[2001:db8::1]/x", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"https://user@ads.example/", false},
        {"https://ads.example/a b", false},
        {"https://ads.example/\n--help", false},
        {"javascript:alert(1)", false},
        {"ftp://ads.example/", false},
        {"https://-ads.example/", false},
        {"https://ads.example:99999999/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsWebLink(c.link), c.web) << '"' << c.link << '"';
}

} // namespace
