/*
 * Shows the live state of the ads on labels and lets two buttons request an ad. Tick rebuilds the
 * texts each frame from the mediation service and from AdsEvents, so nothing is cached here. The
 * click handlers, attached in Started and removed in Destroyed, act only while AdsEvents exists
 * and has ads on.
 */
#include "Showcase/AdsStatusPanel.h"

#include "Tarn/Analytics/AdsEvents.h"
#include "engine/io/FieldVisitor.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::AdMediation;

namespace Showcase {

using Tarn::Analytics::AdsEvents;

void AdsStatusPanel::Fields(engine::FieldVisitor& f) {
    f("consentLabel", consentLabel);
    f("interstitialLabel", interstitialLabel);
    f("rewardedLabel", rewardedLabel);
    f("coolDownLabel", coolDownLabel);
    f("showInterstitial", showInterstitial);
    f("showRewarded", showRewarded);
}

void AdsStatusPanel::Started() {
    if (showInterstitial) showInterstitial->onClick.Add(this, &AdsStatusPanel::ShowInterstitialHandler);
    if (showRewarded) showRewarded->onClick.Add(this, &AdsStatusPanel::ShowRewardedHandler);
}

void AdsStatusPanel::Destroyed() {
    if (showInterstitial) showInterstitial->onClick.Remove(this, &AdsStatusPanel::ShowInterstitialHandler);
    if (showRewarded) showRewarded->onClick.Remove(this, &AdsStatusPanel::ShowRewardedHandler);
}

// The early returns go from the broadest state to the narrowest, so consent is read only once the
// service is initialised. A full text reads "Consent: applies, not given (non-personalised)".
std::string AdsStatusPanel::ConsentText() {
    AdsEvents* ads = AdsEvents::Instance();
    if (!ads || !ads->AdsOn()) return "Ads: off";
    const AdMediation& sdk = engine::Engine::Current().System<AdMediation>();
    if (!sdk.IsInitialized()) return "Ads: initialising";
    std::string text = "Consent: ";
    switch (sdk.Settings().consentDialogState) {
    case engine::ConsentDialogState::DoesNotApply: text += "does not apply"; break;
    case engine::ConsentDialogState::Applies: text += "applies"; break;
    case engine::ConsentDialogState::Unknown: text += "unknown"; break;
    }
    // The default of 0 makes a player with no stored answer read as not given.
    text += engine::PlayerPrefs::GetInt(AdsEvents::_accepted, 0) != 0 ? ", given" : ", not given";
    text += sdk.ServesPersonalisedAds() ? " (personalised)" : " (non-personalised)";
    return text;
}

// Ready wins over loading, and waiting means neither. A unit that is loading after two failures
// gives "Rewarded: loading, failures in a row 2".
std::string AdsStatusPanel::UnitText(const char* format, bool ready, bool loading, int32_t failures) {
    std::string text = std::string(format) + ": " + (ready ? "ready" : loading ? "loading" : "waiting");
    return text + ", failures in a row " + std::to_string(failures);
}

void AdsStatusPanel::Tick(float) {
    const AdMediation& sdk = engine::Engine::Current().System<AdMediation>();
    AdsEvents* ads = AdsEvents::Instance();
    const std::string& inter = AdsEvents::interstitialAdUnitId();
    const std::string& rewarded = AdsEvents::rewardedAdUnitId();
    if (consentLabel) consentLabel->SetText(ConsentText());
    // The readiness comes from the service and the failure count from AdsEvents; without an
    // AdsEvents instance the count shows as 0.
    if (interstitialLabel)
        interstitialLabel->SetText(UnitText("Interstitial", sdk.IsInterstitialReady(inter), sdk.IsLoading(inter),
                                            ads ? ads->retryAttempt : 0));
    if (rewardedLabel)
        rewardedLabel->SetText(UnitText("Rewarded", sdk.IsRewardedAdReady(rewarded), sdk.IsLoading(rewarded),
                                        ads ? ads->retryAttemptR : 0));
    if (coolDownLabel) coolDownLabel->SetText(std::string("canShow: ") + (AdsEvents::canShow() ? "True" : "False"));
}

void AdsStatusPanel::ShowInterstitialHandler() {
    AdsEvents* ads = AdsEvents::Instance();
    if (!ads || !ads->AdsOn()) return;
    // canShow() gives access to the shared flag itself, so this assignment is what the cool-down
    // label reads on a later Tick.
    AdsEvents::canShow() = false;
    engine::Engine::Current().System<AdMediation>().ShowInterstitial(AdsEvents::interstitialAdUnitId());
}

// Unlike the interstitial handler, this one leaves canShow as it is, so a rewarded ad requested
// here does not clear the flag.
void AdsStatusPanel::ShowRewardedHandler() {
    AdsEvents* ads = AdsEvents::Instance();
    if (!ads || !ads->AdsOn()) return;
    engine::Engine::Current().System<AdMediation>().ShowRewardedAd(AdsEvents::rewardedAdUnitId());
}

} // namespace Showcase
