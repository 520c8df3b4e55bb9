/*
 * Simulates an advertising network inside the engine: loads take time and may fail, and an ad is a
 * platform window with a close button. Load and show requests are written to a call log, and their
 * answers wait in one queue, each with a due time on the unscaled clock. Run raises the answers
 * that have come due, so no event reaches a caller from inside its own request. A unit, keyed by
 * format and ad unit id, goes from loading to ready and is empty again once shown. Loads are
 * filled only after initialization, and one ad shows at a time.
 */
#include "engine/platform/AdMediation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "platform/PlatformWindow.h"

namespace engine {
namespace {
// The most recent calls kept, so a long session does not grow without bound.
constexpr size_t kKeptCalls = 65536;
const char* kRewardLabel = "coins";
constexpr int32_t kRewardAmount = 1;
} // namespace

void AdMediation::Run(FramePhase, float) {
    // The network's time runs on whatever the game does with its time scale.
    clock_ += Time::UnscaledDeltaTime();
    // Notifications raised here may ask for more (a failed load schedules nothing here, but a
    // hidden ad asks for the next one): take the due ones first, then raise them in order.
    std::vector<Pending> due;
    // Entries not yet due go to the front and due ones to the back, both in the order they were
    // queued. Events are therefore raised in queue order, not by due time: once the clock is past
    // both, an entry queued first for 2.0 comes before one queued later for 1.5.
    auto split =
        std::stable_partition(pending_.begin(), pending_.end(), [this](const Pending& p) { return p.due > clock_; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) p.raise();
}

void AdMediation::Record(std::string name, std::string argument) {
    // A full log loses its older half in one go, 32768 of 65536 entries, so the shift of the whole
    // vector is rare instead of happening on every call.
    if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
    calls_.push_back({std::move(name), std::move(argument), clock_});
}

// A negative delay counts as zero. Zero means the next Run, not now: even an entry queued by a
// handler during Run waits for the following one, because the due entries have already been taken.
void AdMediation::Later(double delaySeconds, std::function<void()> raise) {
    pending_.push_back({clock_ + std::max(0.0, delaySeconds), std::move(raise)});
}

void AdMediation::SetSdkKey(const std::string& sdkKey) { Record("SetSdkKey", sdkKey); }

void AdMediation::InitializeSdk() {
    Record("InitializeSdk", "");
    // A repeated call is logged but raises no second event.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    Later(settings_.initLatencySeconds, [this] {
        initializing_ = false;
        // Set before the event, so a load requested from its handler can already be filled.
        initialized_ = true;
        SdkConfiguration configuration;
        configuration.ConsentDialogState = settings_.consentDialogState;
        OnSdkInitializedEvent.Raise(configuration);
    });
}

void AdMediation::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) {
    std::string list;
    for (auto& id : identifiers) list += (list.empty() ? "" : ",") + id;
    Record("SetTestDeviceAdvertisingIdentifiers", list);
}

void AdMediation::SetHasUserConsent(bool hasUserConsent) {
    Record("SetHasUserConsent", hasUserConsent ? "true" : "false");
    hasUserConsent_ = hasUserConsent;
}

void AdMediation::LoadInterstitial(const std::string& adUnitId) {
    Record("LoadInterstitial", adUnitId);
    Load(Format::Interstitial, adUnitId);
}

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Record("LoadRewardedAd", adUnitId);
    Load(Format::Rewarded, adUnitId);
}

void AdMediation::Load(Format format, const std::string& adUnitId) {
    Unit& unit = UnitOf(format, adUnitId);
    // A request for a unit that is still loading is answered by the event of the load under way. A
    // request for a ready unit gives up the ad it holds and starts over.
    if (unit.loading) return;
    unit.loading = true;
    unit.ready = false;
    // The outcome is settled now and reported later: a load requested before initialization
    // completes fails with NotInitialized even if initialization finishes during the latency. Such
    // a load also draws no number from the "ads" stream.
    const bool filled = initialized_ && Random::Stream("ads").Value() < settings_.fillRate;
    const int32_t code = initialized_ ? NoFill : NotInitialized;
    Later(settings_.loadLatencySeconds, [this, format, adUnitId, filled, code] {
        Unit& u = UnitOf(format, adUnitId);
        // The state changes before the event, so a handler may load the same unit again; with
        // loading still true, that request would be ignored.
        u.loading = false;
        u.ready = filled;
        if (format == Format::Interstitial) {
            if (filled) Interstitial.OnAdLoadedEvent.Raise(adUnitId);
            else Interstitial.OnAdLoadFailedEvent.Raise(adUnitId, code);
        } else {
            if (filled) Rewarded.OnAdLoadedEvent.Raise(adUnitId);
            else Rewarded.OnAdLoadFailedEvent.Raise(adUnitId, code);
        }
    });
}

bool AdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = units_.find({Format::Interstitial, adUnitId});
    return it != units_.end() && it->second.ready;
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units_.find({Format::Rewarded, adUnitId});
    return it != units_.end() && it->second.ready;
}

bool AdMediation::IsLoading(const std::string& adUnitId) const {
    // The same id can exist under both formats, so both are looked up.
    for (auto format : {Format::Interstitial, Format::Rewarded})
        if (auto it = units_.find({format, adUnitId}); it != units_.end() && it->second.loading) return true;
    return false;
}

void AdMediation::ShowInterstitial(const std::string& adUnitId) {
    Record("ShowInterstitial", adUnitId);
    Show(Format::Interstitial, adUnitId);
}

void AdMediation::ShowRewardedAd(const std::string& adUnitId) {
    Record("ShowRewardedAd", adUnitId);
    Show(Format::Rewarded, adUnitId);
}

void AdMediation::Show(Format format, const std::string& adUnitId) {
    Unit& unit = UnitOf(format, adUnitId);
    const bool rewarded = format == Format::Rewarded;
    // A unit that is ready while another ad is on screen keeps its ad; the failure code is
    // AdNotReady in both cases.
    if (!unit.ready || showing_) {
        Later(0, [this, rewarded, adUnitId] {
            auto& failed = rewarded ? Rewarded.OnAdDisplayFailedEvent : Interstitial.OnAdDisplayFailedEvent;
            failed.Raise(adUnitId, AdNotReady);
        });
        return;
    }
    // A loaded ad is good for one showing, so the game has to load again before the next.
    unit.ready = false;
    PlatformWindowSpec spec;
    spec.objectName = rewarded ? "RewardedAdPlaceholder" : "InterstitialAdPlaceholder";
    spec.title = rewarded ? "REWARDED AD" : "INTERSTITIAL AD";
    spec.lines.push_back(
        {hasUserConsent_ ? "A personalised ad would play here." : "A non-personalised ad would play here.", {}});
    if (rewarded) spec.lines.push_back({"Close it to receive the reward.", {}});
    spec.closeLabel = "CLOSE";
    spec.onClose = [this, format, adUnitId] { Closed(format, adUnitId); };
    showing_ = OpenPlatformWindow(std::move(spec));
    if (rewarded) Later(0, [this, adUnitId] { Rewarded.OnAdDisplayedEvent.Raise(adUnitId); });
}

void AdMediation::Closed(Format format, const std::string& adUnitId) {
    // Cleared at once, while the events wait for the next Run, so a handler of the hidden event
    // can already show another ad.
    showing_ = nullptr;
    if (format == Format::Interstitial) {
        Later(0, [this, adUnitId] { Interstitial.OnAdHiddenEvent.Raise(adUnitId); });
        return;
    }
    Later(0, [this, adUnitId] {
        // Both events are raised in one step with the reward first, so the reward has been handed
        // out by the time the game hears that the ad is gone.
        Rewarded.OnAdReceivedRewardEvent.Raise(adUnitId, AdReward{kRewardLabel, kRewardAmount});
        Rewarded.OnAdHiddenEvent.Raise(adUnitId);
    });
}

bool AdMediation::CloseShowingAd() {
    SceneObject* window = showing_.Get();
    return window && ClosePlatformWindow(*window);
}

} // namespace engine
