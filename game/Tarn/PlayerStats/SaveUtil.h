#pragma once
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/PlayerPrefs.h"

namespace Tarn::PlayerStats {

// What a stored record reads as: no record (a missing key or the empty text), a record, or a
// value that does not read in full, with the reason. A record that reads in part holds the
// members that did read.
template <class T> struct StoredRecord {
    std::optional<T> record;
    std::string error;
    bool Unreadable() const { return !error.empty(); }
};

// Keeps a plain record (a type with Fields) in the preference store as one-line JSON text.
// No flush is requested: the store commits every set on its own.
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

    // Reads the record member by member. A value of another kind than text, text that is not a
    // JSON object, or a member of the wrong type is an error; in the last case the members that
    // read are kept.
    template <class T> static StoredRecord<T> ReadObjectValue(const std::string& key) {
        const auto kind = engine::PlayerPrefs::KindOf(key);
        if (!kind) {
            if (!engine::PlayerPrefs::HasKey(key)) return {};
            return {std::nullopt, "it holds a value of a kind this program does not write"};
        }
        if (*kind == engine::PrefKind::Int) return {std::nullopt, "it holds an integer, not text"};
        if (*kind == engine::PrefKind::Float) return {std::nullopt, "it holds a real number, not text"};
        const std::string text = engine::PlayerPrefs::GetString(key, "");
        if (text.empty()) return {};
        T record{};
        const auto read = engine::JsonRecord::FromJsonEach(text, record);
        if (!read.isObject) return {std::nullopt, read.error};
        return {record, read.error};
    }
};

} // namespace Tarn::PlayerStats
