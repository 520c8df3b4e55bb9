#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// What the mediation service says, once initialised, about the consent dialog: whether the
// player's consent is needed where they are.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

struct SdkConfiguration {
    engine::ConsentDialogState ConsentDialogState = engine::ConsentDialogState::Unknown;
};

struct AdReward {
    std::string Label;
    int32_t Amount = 0;
};

// How the local service behaves: the consent state its initialisation reports, the share of
// loads that find an ad, and how long initialisation and each load take (unscaled seconds).
struct AdMediationSettings {
    engine::ConsentDialogState consentDialogState = engine::ConsentDialogState::Unknown;
    float fillRate = 1;
    float initLatencySeconds = 0.5f;
    float loadLatencySeconds = 1;
};

// One call the game made on the service, kept for tests (never logged: ad unit ids and keys are
// the game's settings).
struct AdMediationCall {
    std::string name;
    std::string argument;
    double time = 0; // the service's clock, unscaled seconds since it was made
};

// The advertising-mediation service of the current engine, a local simulation of the network the
// game talks to on a phone. Notifications are raised at the start of a frame (the input phase),
// never inside the call that caused them.
//
// - Initialisation reports its configuration after initLatencySeconds.
// - A load finds an ad with probability fillRate, drawn from the random stream "ads", and reports
//   loaded or load failed (error code NoFill) after loadLatencySeconds. A load before the
//   initialisation completed fails with NotInitialized. A load for a unit whose load is in flight
//   joins it (one notification); a load of a unit that is ready loads it again.
// - A show of a ready ad opens a full-screen placeholder window with a close button (a rewarded
//   ad is displayed at once, and grants its reward when closed, before it is hidden); a show with
//   no ready ad, or while another ad shows, reports failed to display (AdNotReady).
// - Until SetHasUserConsent(true) the service serves only non-personalised ads; a later false
//   goes back to them.
// Nothing is logged by the service.
class AdMediation final : public EngineSystem {
public:
    static constexpr std::string_view OwningModule = "platform";
    static constexpr int32_t NoFill = 204;
    static constexpr int32_t NotInitialized = -5;
    static constexpr int32_t AdNotReady = -24;

    bool RunsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
    void Run(FramePhase phase, float dt) override;

    void Configure(const AdMediationSettings& settings) { settings_ = settings; }
    const AdMediationSettings& Settings() const { return settings_; }

    // ---- the calls of the game ----
    void SetSdkKey(const std::string& sdkKey);
    void InitializeSdk();
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers);
    void SetHasUserConsent(bool hasUserConsent);
    void LoadInterstitial(const std::string& adUnitId);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId);

    // ---- notifications ----
    Event<const SdkConfiguration&> OnSdkInitializedEvent;
    struct InterstitialEvents {
        Event<const std::string&> OnAdLoadedEvent;
        Event<const std::string&, int32_t> OnAdLoadFailedEvent;
        Event<const std::string&, int32_t> OnAdDisplayFailedEvent;
        Event<const std::string&> OnAdHiddenEvent;
    } Interstitial;
    struct RewardedEvents {
        Event<const std::string&> OnAdLoadedEvent;
        Event<const std::string&, int32_t> OnAdLoadFailedEvent;
        Event<const std::string&, int32_t> OnAdDisplayFailedEvent;
        Event<const std::string&> OnAdDisplayedEvent;
        Event<const std::string&> OnAdClickedEvent;
        Event<const std::string&> OnAdHiddenEvent;
        Event<const std::string&, const AdReward&> OnAdReceivedRewardEvent;
    } Rewarded;

    // ---- state ----
    bool IsInitialized() const { return initialized_; }
    bool ServesPersonalisedAds() const { return hasUserConsent_; }
    bool IsLoading(const std::string& adUnitId) const;
    // The placeholder window of the ad on screen, or empty.
    Ref<SceneObject> ShowingAd() const { return showing_; }
    // Presses the close button of the ad on screen, as a player's tap does; false when none shows.
    bool CloseShowingAd();
    const std::vector<AdMediationCall>& Calls() const { return calls_; }
    double Clock() const { return clock_; }

private:
    enum class Format { Interstitial, Rewarded };
    struct Unit {
        bool loading = false;
        bool ready = false;
    };
    struct Pending {
        double due = 0;
        std::function<void()> raise;
    };
    void Record(std::string name, std::string argument);
    void Load(Format format, const std::string& adUnitId);
    void Show(Format format, const std::string& adUnitId);
    void Later(double delaySeconds, std::function<void()> raise);
    void Closed(Format format, const std::string& adUnitId);
    Unit& UnitOf(Format format, const std::string& adUnitId) { return units_[{format, adUnitId}]; }

    AdMediationSettings settings_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool hasUserConsent_ = false;
    double clock_ = 0;
    std::map<std::pair<Format, std::string>, Unit> units_;
    std::vector<Pending> pending_;
    Ref<SceneObject> showing_;
    std::vector<AdMediationCall> calls_;
};

} // namespace engine
