#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Common/SettingsFile.h"
#include "engine/io/Asset.h"
#include "engine/io/FieldVisitor.h"
#include "engine/platform/AdMediation.h"

namespace Tarn::Analytics {

// The settings of the ads: the network's keys and ids, the consent dialog's links, and how the
// local mediation service behaves. Defaults are the content asset "AdsSettings"
// (content/ads/AdsSettings.asset.json); the member "ads" of the game's settings file
// "settings.json" in the data directory, a JSON object with any of the same members, replaces the
// members it has. The file's other members belong to other parts of the game and are ignored.
//
// The values are secrets of the game's account: nothing logs them. A file that is not a JSON
// object, an "ads" member that is not an object of these members, or a key or id of the wrong
// shape, is reported with one error naming the file and the setting (never its value), and Load()
// answers nothing: ads stay off and the game plays on.
class AdsSettings final : public engine::Asset {
public:
    static constexpr const char* AssetName = "AdsSettings";
    static constexpr const char* FileName = SettingsFile::Name;
    static constexpr const char* MemberName = "ads";

    struct Values {
        std::string sdkKey;                                // 86 characters of letters, digits, '-' and '_'
        std::string interstitialAdUnitId;                  // 16 lower-case hexadecimal digits
        std::string rewardedAdUnitId;                      // 16 lower-case hexadecimal digits
        std::vector<std::string> testDeviceAdvertisingIds; // three, each 8-4-4-4-12 hexadecimal
        std::string termsOfServiceLink;
        std::string privacyPolicyLink;
        // The local service: "unknown", "applies" or "does_not_apply"; loads that find an ad
        // (0..1); initialisation and load times in seconds.
        std::string consentDialogState = "unknown";
        float fillRate = 1;
        float initLatencySeconds = 0.5f;
        float loadLatencySeconds = 1;

        void Fields(engine::FieldVisitor& f);
        engine::AdMediationSettings Service() const;
    };

    Values values;
    void Fields(engine::FieldVisitor& f) override { values.Fields(f); }

    // The checked settings of this run, or nothing (ads off) after reporting what is wrong.
    static std::optional<Values> Load();
    // The names of the settings that break their shape, in member order.
    static std::vector<std::string> Problems(const Values& values);
};

} // namespace Tarn::Analytics
