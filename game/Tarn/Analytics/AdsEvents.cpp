/*
 * Sets up the ad service from the checked settings and then runs on its notifications:
 * initialisation starts the first loads, an ad that was closed or could not be displayed starts
 * the next load, and a failed load schedules a delayed retry. Two routines run beside this, one
 * checking the rewarded ad and one handling the cool-down flag. The unit ids, the flag and the
 * game's events live in one state per engine, so they outlast a single component. Ids and handlers
 * must be in place before the service is initialised.
 */
#include "Tarn/Analytics/AdsEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Common/GameServices.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/TermsOfServiceDialog.h"

using engine::AdMediation;

namespace Tarn::Analytics {
namespace {

// The class-wide members, kept per engine.
struct AdsEventsState {
    AdsEventsState() {
        interstialDismissed.Add([] {});
        getReward.Add([] {});
        rewardDismissed.Add([] {});
    }
    engine::Event<> interstialDismissed;
    engine::Event<> getReward;
    engine::Event<> rewardDismissed;
    // Starts without a handler, unlike the three events above, so the code that raises it asks for
    // listeners first.
    engine::Event<> consentDialogClosed;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    engine::Ref<AdsEvents> instance;
    bool canShow = false;
    int32_t time = 0;
};
AdsEventsState& State() { return engine::Engine::Current().System<GameServices>().Get<AdsEventsState>(); }

// How often the keep-loaded routine looks at the rewarded ad.
constexpr float kKeepLoadedSeconds = 10;
// Caps the retry delay at 2^6 = 64 seconds.
constexpr int32_t kMaxBackOffExponent = 6;

// Stays at the largest value, because incrementing a signed integer beyond it is undefined
// behaviour.
void CountFailure(int32_t& failures) {
    if (failures < std::numeric_limits<int32_t>::max()) ++failures;
}

} // namespace

engine::Event<>& AdsEvents::InterstialDismissed() { return State().interstialDismissed; }
engine::Event<>& AdsEvents::ConsentDialogClosed() { return State().consentDialogClosed; }
engine::Event<>& AdsEvents::GetReward() { return State().getReward; }
engine::Event<>& AdsEvents::RewardDismissed() { return State().rewardDismissed; }
bool& AdsEvents::canShow() { return State().canShow; }
int32_t AdsEvents::time() { return State().time; }
const std::string& AdsEvents::interstitialAdUnitId() { return State().interstitialAdUnitId; }
const std::string& AdsEvents::rewardedAdUnitId() { return State().rewardedAdUnitId; }

AdsEvents* AdsEvents::Instance() {
    AdsEventsState& s = State();
    // A search that finds nothing leaves the cache empty, so the next call searches again.
    if (!s.instance) s.instance = engine::FindFirst<AdsEvents>();
    return s.instance.Get();
}

void AdsEvents::Fields(engine::FieldVisitor& f) { f("InterTime", InterTime); }

void AdsEvents::Methods(engine::MethodList& methods) {
    // The load-failed handlers pass these names to Invoke() as strings, so a rename must be made
    // in both places.
    methods.Add("LoadInterstitial", [this] { LoadInterstitial(); });
    methods.Add("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

void AdsEvents::Started() {
    auto settings = AdsSettings::Load();
    // Leaves before any handler or routine exists; adsOn_ stays false, which also makes
    // ApplicationQuit() do nothing.
    if (!settings) return;
    settings_ = std::move(*settings);
    adsOn_ = true;
    // The load methods read the ids from the shared state, not from settings_, so they are copied
    // before initialisation can lead to a load.
    State().interstitialAdUnitId = settings_.interstitialAdUnitId;
    State().rewardedAdUnitId = settings_.rewardedAdUnitId;

    AdMediation& sdk = engine::Engine::Current().System<AdMediation>();
    sdk.Configure(settings_.Service());
    // Both handlers are added before InitializeSdk(), so the notification cannot come too early
    // for them.
    sdk.OnSdkInitializedEvent.Add(this, &AdsEvents::OnSdkInitializedEvent);
    sdk.OnSdkInitializedEvent.Add(this, &AdsEvents::CheckConsent);
    sdk.SetSdkKey(settings_.sdkKey);
    sdk.InitializeSdk();
    StartRoutine(AddCoolDown());
}

// Only the cached component clears the cache; destroying another one leaves it as it is.
void AdsEvents::Destroyed() {
    // The service's handlers of a destroyed component are dropped by the events themselves.
    if (State().instance.Get() == this) State().instance = nullptr;
}

void AdsEvents::ApplicationQuit() {
    if (!adsOn_) return;
    // A missing record reads as 0, so a player who never answered counts as not having consented.
    if (engine::PlayerPrefs::GetInt(_accepted, 0) == 0)
        engine::Engine::Current().System<AdMediation>().SetHasUserConsent(false);
}

void AdsEvents::OnSdkInitializedEvent(const engine::SdkConfiguration&) {
    AdMediation& sdk = engine::Engine::Current().System<AdMediation>();
    for (auto& id : settings_.testDeviceAdvertisingIds) sdk.SetTestDeviceAdvertisingIdentifiers({id});
    InitializeInterstitialAds();
    InitializeRewardedAds();
    StartRoutine(LoadRW());
}

void AdsEvents::CheckConsent(const engine::SdkConfiguration& configuration) {
    // Unknown is treated like Applies: only DoesNotApply skips the dialog here.
    if (configuration.ConsentDialogState == engine::ConsentDialogState::DoesNotApply) return;
    if (engine::PlayerPrefs::GetInt(_accepted, 0) != 0) return;
    engine::TermsOfServiceDialog::Builder()
        .SetTermsOfServiceLink(settings_.termsOfServiceLink)
        .SetPrivacyPolicyLink(settings_.privacyPolicyLink)
        .Build()
        .Show([self = engine::Ref<AdsEvents>(this)] {
            // Listeners run before the answer is recorded, so "accepted" is still unset while they
            // do. The lambda holds a Ref instead of a bare pointer because the dialog can outlive
            // the component.
            if (ConsentDialogClosed().HasListeners()) ConsentDialogClosed().Raise();
            // The player's answer counts also when this component is gone by then.
            if (AdsEvents* ads = self.Get()) ads->TermsOfServiceDialogClosed();
            else AcceptConsent();
        });
}

void AdsEvents::TermsOfServiceDialogClosed() { AcceptConsent(); }

// Static, so that the dialog's callback can record the answer without a component.
void AdsEvents::AcceptConsent() {
    engine::PlayerPrefs::SetInt(_accepted, 1);
    engine::Engine::Current().System<AdMediation>().SetHasUserConsent(true);
}

void AdsEvents::InitializeInterstitialAds() {
    auto& events = engine::Engine::Current().System<AdMediation>().Interstitial;
    events.OnAdLoadedEvent.Add(this, &AdsEvents::OnInterstitialLoadedEvent);
    events.OnAdLoadFailedEvent.Add(this, &AdsEvents::OnInterstitialLoadFailedEvent);
    events.OnAdDisplayFailedEvent.Add(this, &AdsEvents::OnInterstitialDisplayFailedEvent);
    events.OnAdHiddenEvent.Add(this, &AdsEvents::OnInterstitialHiddenEvent);
    // The first load comes after the handlers are added, so that its outcome reaches them.
    LoadInterstitial();
}

void AdsEvents::InitializeRewardedAds() {
    auto& events = engine::Engine::Current().System<AdMediation>().Rewarded;
    events.OnAdLoadedEvent.Add(this, &AdsEvents::OnRewardedAdLoadedEvent);
    events.OnAdLoadFailedEvent.Add(this, &AdsEvents::OnRewardedAdLoadFailedEvent);
    events.OnAdDisplayFailedEvent.Add(this, &AdsEvents::OnRewardedAdDisplayFailedEvent);
    events.OnAdDisplayedEvent.Add(this, &AdsEvents::OnRewardedAdDisplayedEvent);
    events.OnAdClickedEvent.Add(this, &AdsEvents::OnRewardedAdClickedEvent);
    events.OnAdHiddenEvent.Add(this, &AdsEvents::OnRewardedAdHiddenEvent);
    events.OnAdReceivedRewardEvent.Add(this, &AdsEvents::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void AdsEvents::LoadInterstitial() {
    engine::Engine::Current().System<AdMediation>().LoadInterstitial(interstitialAdUnitId());
}
void AdsEvents::LoadRewardedAd() { engine::Engine::Current().System<AdMediation>().LoadRewardedAd(rewardedAdUnitId()); }

// One failure gives 2 seconds, three give 8, and six or more give 64.
float AdsEvents::BackOffSeconds(int32_t failures) {
    return std::pow(2.0f, static_cast<float>(std::min(kMaxBackOffExponent, failures)));
}

// Ends the row of failures: the next failed load waits 2 seconds again.
void AdsEvents::OnInterstitialLoadedEvent(const std::string&) { retryAttempt = 0; }

void AdsEvents::OnInterstitialLoadFailedEvent(const std::string&, int32_t) {
    // Counting comes before the delay is worked out, so the first retry waits 2 seconds and not
    // 2^0 = 1.
    CountFailure(retryAttempt);
    Invoke("LoadInterstitial", BackOffSeconds(retryAttempt));
}

// Asks for another ad at once; a display failure neither counts towards the back-off nor resets
// it.
void AdsEvents::OnInterstitialDisplayFailedEvent(const std::string&, int32_t) { LoadInterstitial(); }

void AdsEvents::OnInterstitialHiddenEvent(const std::string&) {
    // Listeners hear of the dismissal before the next ad is requested.
    InterstialDismissed().Raise();
    LoadInterstitial();
}

void AdsEvents::OnRewardedAdLoadedEvent(const std::string&) { retryAttemptR = 0; }

void AdsEvents::OnRewardedAdLoadFailedEvent(const std::string&, int32_t) {
    // Rewarded ads keep their own count, so failing interstitials do not lengthen this delay.
    CountFailure(retryAttemptR);
    Invoke("LoadRewardedAd", BackOffSeconds(retryAttemptR));
}

void AdsEvents::OnRewardedAdDisplayFailedEvent(const std::string&, int32_t) { LoadRewardedAd(); }
void AdsEvents::OnRewardedAdDisplayedEvent(const std::string&) {}
void AdsEvents::OnRewardedAdClickedEvent(const std::string&) {}

void AdsEvents::OnRewardedAdHiddenEvent(const std::string&) {
    RewardDismissed().Raise();
    LoadRewardedAd();
}

// The reward is announced separately from the dismissal, so a listener must not take
// RewardDismissed() to mean that a reward was earned.
void AdsEvents::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdReward&) { GetReward().Raise(); }

engine::Routine AdsEvents::LoadRW() {
    while (true) {
        // This check runs beside the back-off: with a retry due in 64 seconds, an ad that is not
        // ready is still asked for within about 10.
        if (!engine::Engine::Current().System<AdMediation>().IsRewardedAdReady(rewardedAdUnitId())) LoadRewardedAd();
        co_await engine::wait::Seconds{kKeepLoadedSeconds};
    }
}

engine::Routine AdsEvents::AddCoolDown() {
    while (true) {
        // The flag starts out false, so the first cool-down begins without an ad having been
        // shown.
        co_await engine::wait::Until{[] { return !canShow(); }};
        // Every wait lasts a frame at least: a cool-down of 0 s is the frame of the first wait.
        if (InterTime > 0) co_await engine::wait::Seconds{static_cast<float>(InterTime)};
        // At level 1 the flag stays false and the loop goes through another whole cool-down before
        // it looks at the level again. With InterTime at 30, reaching level 2 just after a check
        // takes effect about 30 seconds later.
        canShow() = PlayerStats::PlayerStatistics::Level() > 1;
    }
}

void AdsEvents::StartTimerRoutine() {
    // The old routine must stop first, or two of them would add each frame's time to the same
    // timer.
    if (routineTimer) {
        StopRoutine(routineTimer);
        routineTimer = {};
    }
    routineTimer = StartRoutine(TimerRoutine());
}

engine::Routine AdsEvents::TimerRoutine() {
    timer = 0;
    while (true) {
        timer += engine::Time::DeltaTime();
        co_await engine::wait::NextFrame{};
    }
}

void AdsEvents::EndTimer() {
    if (routineTimer) StopRoutine(routineTimer);
    routineTimer = {};
    // Whole minutes are dropped: 125.5 seconds leave 5.5, stored as 5. As the timer is then
    // cleared, a second call without a new start stores 0.
    State().time = static_cast<int32_t>(std::trunc(std::fmod(timer, 60.0f)));
    timer = 0;
}

} // namespace Tarn::Analytics
