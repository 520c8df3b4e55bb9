#pragma once
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/PlayerPrefs.h"

namespace Tarn::PlayerStats {

// Keeps a plain record (a type with Fields) in the preference store as one-line JSON text.
// No flush is requested: every set of the store is durable when it returns.
class SaveUtil {
public:
    // Stores the JSON text of the record under key, or the empty string when there is none.
    template <class T> static void SetObjectValue(const std::string& key, const T* value) {
        if (!value) {
            engine::PlayerPrefs::SetString(key, "");
            return;
        }
        T copy = *value;
        engine::PlayerPrefs::SetString(key, engine::JsonRecord::ToJson(copy));
    }

    // Nothing for a missing key or the empty string; the record for valid JSON; an error naming
    // the problem for text that is not a JSON object of the record's member types.
    template <class T> static engine::Result<std::optional<T>> GetObjectValue(const std::string& key) {
        const std::string text = engine::PlayerPrefs::GetString(key, "");
        if (text.empty()) return std::optional<T>{};
        T record{};
        engine::Status s = engine::JsonRecord::FromJson(text, record);
        if (!s) return engine::Error{s.ErrorMessage()};
        return std::optional<T>{record};
    }
};

} // namespace Tarn::PlayerStats
