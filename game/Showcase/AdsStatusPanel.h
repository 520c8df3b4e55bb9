#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace Showcase {

// A developer panel beside AdsEvents (the showcase's ads corner): shows the consent state, the
// load state of both ad units with their failures in a row, and the cool-down flag, refreshed
// every frame; its buttons show an interstitial or a rewarded ad through the mediation service
// (a shown interstitial clears canShow, which starts the next cool-down). It never shows a key
// or an id.
class AdsStatusPanel final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "AdsStatusPanel";
    engine::Ref<engine::Text> consentLabel;
    engine::Ref<engine::Text> interstitialLabel;
    engine::Ref<engine::Text> rewardedLabel;
    engine::Ref<engine::Text> coolDownLabel;
    engine::Ref<engine::Button> showInterstitial;
    engine::Ref<engine::Button> showRewarded;

    void ShowInterstitialHandler();
    void ShowRewardedHandler();

    // The texts of the labels for the current state.
    static std::string ConsentText();
    static std::string UnitText(const char* format, bool ready, bool loading, int32_t failures);

    void Started() override;
    void Tick(float dt) override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
};

} // namespace Showcase
