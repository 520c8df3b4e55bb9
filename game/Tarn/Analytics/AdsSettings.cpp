#include "Tarn/Analytics/AdsSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebLink.h"

namespace Tarn::Analytics {
namespace {

// Lower case only, which is what ad unit ids are held to: 'A' fails here, while IsHexOfCase
// accepts it for advertising identifiers. The cast matters because isdigit is undefined for a
// negative char.
bool IsHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }
bool IsHexOfCase(char c) { return IsHex(c) || (c >= 'A' && c <= 'F'); }

bool IsSdkKey(const std::string& s) {
    if (s.size() != 86) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

bool IsAdUnitId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!IsHex(c)) return false;
    return true;
}

// 8-4-4-4-12 hexadecimal digits, as advertising identifiers are written (either case).
bool IsAdvertisingId(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // The dashes follow from the group lengths: eight digits fill 0 to 7, so the first dash is
        // at 8, the next four digits fill 9 to 12, and the last twelve fill 24 to 35, which gives
        // the length of 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsHexOfCase(s[i])) return false;
    }
    return true;
}

// The match is exact, case included. Problems() reads nullopt as a fault, while Service() falls
// back to Unknown.
std::optional<engine::ConsentDialogState> ConsentStateOf(const std::string& s) {
    if (s == "unknown") return engine::ConsentDialogState::Unknown;
    if (s == "applies") return engine::ConsentDialogState::Applies;
    if (s == "does_not_apply") return engine::ConsentDialogState::DoesNotApply;
    return std::nullopt;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings file as the ads see it: its "ads" member only. The reader lists an object member's
// fields only when the file has that member, which is how `present` learns it.
struct AdsMember {
    AdsSettings::Values values;
    bool present = false;
    void Fields(engine::FieldVisitor& f) {
        present = true;
        values.Fields(f);
    }
};
struct SettingsFile {
    AdsMember ads;
    void Fields(engine::FieldVisitor& f) { f(AdsSettings::MemberName, ads); }
};

// The reader's account of a member of the wrong type is its path and the type it expected, never
// the value ("record: /ads/sdkKey: expected a string, got an integer"); keeps path and reason.
std::string MemberFault(const std::string& readerError) {
    // For example, "record: /ads/sdkKey: expected a string" becomes "/ads/sdkKey: expected a
    // string". A message without the prefix passes unchanged.
    constexpr std::string_view readerName = "record: ";
    return readerError.starts_with(readerName) ? readerError.substr(readerName.size()) : readerError;
}

// The JSON reader's account of text that does not parse ends with the text it last read, which can
// be a setting's value: the file, the place and the fault are kept, that text is not.
std::string WithoutQuotedText(const std::string& readerError) {
    const size_t quoted = readerError.find("; last read:");
    return quoted == std::string::npos ? readerError : readerError.substr(0, quoted);
}

} // namespace

void AdsSettings::Values::Fields(engine::FieldVisitor& f) {
    f("sdkKey", sdkKey);
    f("interstitialAdUnitId", interstitialAdUnitId);
    f("rewardedAdUnitId", rewardedAdUnitId);
    f("testDeviceAdvertisingIds", testDeviceAdvertisingIds);
    f("termsOfServiceLink", termsOfServiceLink);
    f("privacyPolicyLink", privacyPolicyLink);
    f("consentDialogState", consentDialogState);
    f("fillRate", fillRate);
    f("initLatencySeconds", initLatencySeconds);
    f("loadLatencySeconds", loadLatencySeconds);
}

engine::AdMediationSettings AdsSettings::Values::Service() const {
    engine::AdMediationSettings s;
    // The fallback matters only for values that did not go through Load(), which refuses an
    // unknown word.
    s.consentDialogState = ConsentStateOf(consentDialogState).value_or(engine::ConsentDialogState::Unknown);
    s.fillRate = fillRate;
    s.initLatencySeconds = initLatencySeconds;
    s.loadLatencySeconds = loadLatencySeconds;
    return s;
}

std::vector<std::string> AdsSettings::Problems(const Values& v) {
    std::vector<std::string> bad;
    if (!IsSdkKey(v.sdkKey)) bad.push_back("sdkKey (not 86 characters of letters, digits, '-' and '_')");
    if (!IsAdUnitId(v.interstitialAdUnitId))
        bad.push_back("interstitialAdUnitId (not 16 lower-case hexadecimal digits)");
    if (!IsAdUnitId(v.rewardedAdUnitId)) bad.push_back("rewardedAdUnitId (not 16 lower-case hexadecimal digits)");
    if (v.testDeviceAdvertisingIds.size() != 3) bad.push_back("testDeviceAdvertisingIds (not three identifiers)");
    for (size_t i = 0; i < v.testDeviceAdvertisingIds.size(); ++i)
        if (!IsAdvertisingId(v.testDeviceAdvertisingIds[i]))
            bad.push_back("testDeviceAdvertisingIds[" + std::to_string(i) + "] (not in the 8-4-4-4-12 form)");
    // The dialog hands its links to the system's opener: only web pages may go there.
    if (!engine::IsWebLink(v.termsOfServiceLink))
        bad.push_back("termsOfServiceLink (not an http:// or https:// link with a host)");
    if (!engine::IsWebLink(v.privacyPolicyLink))
        bad.push_back("privacyPolicyLink (not an http:// or https:// link with a host)");
    if (!ConsentStateOf(v.consentDialogState))
        bad.push_back("consentDialogState (not unknown, applies or does_not_apply)");
    if (!(v.fillRate >= 0 && v.fillRate <= 1)) bad.push_back("fillRate (not between 0 and 1)");
    if (!(v.initLatencySeconds >= 0)) bad.push_back("initLatencySeconds (negative)");
    if (!(v.loadLatencySeconds >= 0)) bad.push_back("loadLatencySeconds (negative)");
    return bad;
}

std::optional<AdsSettings::Values> AdsSettings::Load() {
    engine::AssetCatalogue& assets = engine::Engine::Current().System<engine::AssetCatalogue>();
    auto loaded = assets.Load(AssetName);
    auto defaults = loaded ? std::dynamic_pointer_cast<AdsSettings>(loaded.Value()) : nullptr;
    if (!defaults) {
        std::string message;
        if (!loaded && assets.Find(AssetName, "asset.json")) message = WithoutQuotedText(loaded.ErrorMessage());
        else if (loaded) message = loaded.Value()->SourceFile() + ": not an AdsSettings asset";
        else message = std::string("the content asset '") + AssetName + "' is missing";
        engine::ContentError("ads", message + "; ads are off");
        return std::nullopt;
    }
    Values values = defaults->values;
    std::string source = defaults->SourceFile();
    const std::string dataDir = engine::Application::DataPath();
    if (!dataDir.empty()) {
        const std::string path = dataDir + "/" + FileName;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            SettingsFile file{{values}};
            const auto read = engine::JsonRecord::FromJsonEach(ReadAll(path), file);
            // The reader's message for text that is not JSON can quote the text around the fault:
            // keep to the file's name.
            if (!read.isObject) {
                engine::ContentError(path, "not a JSON object, so the ads settings cannot be read; ads are off");
                return std::nullopt;
            }
            if (!read.error.empty()) {
                engine::ContentError(path, "ads setting " + MemberFault(read.error) + "; ads are off");
                return std::nullopt;
            }
            if (file.ads.present) {
                values = file.ads.values;
                source = path;
            }
        }
    }
    const auto problems = Problems(values);
    for (auto& p : problems) engine::ContentError(source, "ads setting " + p + "; ads are off");
    if (!problems.empty()) return std::nullopt;
    return values;
}

} // namespace Tarn::Analytics
