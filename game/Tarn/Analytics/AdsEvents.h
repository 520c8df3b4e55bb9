#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Tarn/Analytics/AdsSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdMediation.h"

namespace Tarn::Analytics {

// Drives the ad-mediation service: initialises it with the game's key, asks the player for
// consent once, loads one interstitial and one rewarded ad and keeps them loaded (a failed load
// is retried after 2^min(6, failures in a row) seconds, through the delayed calls
// "LoadInterstitial" and "LoadRewardedAd"), keeps the cool-down flag canShow, and passes the
// service's dismissal and reward notifications on as class-wide events.
//
// Ads are asked for as soon as the service is initialised, before the consent check of the same
// notification: until the player has closed the consent dialog the service serves only
// non-personalised ads. With settings that do not load (AdsSettings), the component does nothing
// at all: ads stay off. It logs nothing and shows no ad itself.
class AdsEvents final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "AdsEvents";
    static constexpr const char* _accepted = "accepted";

    // Class-wide (per engine). The events start with one do-nothing handler.
    static engine::Event<>& InterstialDismissed();
    static engine::Event<>& GetReward();
    static engine::Event<>& RewardDismissed();
    // Raised when the player closes the consent dialog (also after this component is gone), for
    // what else that shows or sounds (Feedback/UiSounds).
    static engine::Event<>& ConsentDialogClosed();
    // True when an interstitial may be shown; whoever shows one clears it.
    static bool& canShow();
    // Whole seconds (modulo 60) the last EndTimer() measured.
    static int32_t time();
    static const std::string& interstitialAdUnitId();
    static const std::string& rewardedAdUnitId();
    // The cached component, or the first one in the loaded scenes (empty when there is none).
    static AdsEvents* Instance();

    // Seconds between interstitials (designer).
    int32_t InterTime = 0;

    int32_t retryAttempt = 0;
    int32_t retryAttemptR = 0;
    float timer = 0;

    void LoadInterstitial();
    void LoadRewardedAd();
    void TermsOfServiceDialogClosed();
    void StartTimerRoutine();
    void EndTimer();
    // Whether the settings loaded and the service was set up.
    bool AdsOn() const { return adsOn_; }

    // ---- the service's notifications ----
    void OnSdkInitializedEvent(const engine::SdkConfiguration& configuration);
    void CheckConsent(const engine::SdkConfiguration& configuration);
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, int32_t errorCode);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, int32_t errorCode);
    void OnInterstitialHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, int32_t errorCode);
    void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, int32_t errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward);

    void Started() override;
    void Destroyed() override;
    void ApplicationQuit() override;
    void Fields(engine::FieldVisitor& f) override;
    void Methods(engine::MethodList& methods) override;

private:
    // The consent's record: "accepted" = 1, then the service hears the consent.
    static void AcceptConsent();
    static float BackOffSeconds(int32_t failures);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    engine::Routine LoadRW();
    engine::Routine AddCoolDown();
    engine::Routine TimerRoutine();

    AdsSettings::Values settings_;
    bool adsOn_ = false;
    engine::RoutineHandle routineTimer;
};

} // namespace Tarn::Analytics
