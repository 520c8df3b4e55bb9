#pragma once
// JSON values for writing content files: nlohmann's ordered JSON (members keep their insertion
// order), built through a small chaining API (Set, Push), and written in the content files' own
// layout. The layout is why the writer is ours rather than nlohmann's dump(): arrays of numbers
// (and of short number arrays) stay on one line, every other member or element gets a line of its
// own, and numbers print with at most six decimals, trailing zeros dropped, so a float given as a
// double reads 0.3 and not 0.30000001192092896 and the generated files stay stable and readable.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "WriteIfChanged.h"

namespace content_tools {

class Json {
public:
    using Array = std::vector<Json>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : value_(b) {}
    Json(int i) : value_(i) {}
    Json(int64_t i) : value_(i) {}
    Json(size_t i) : value_(i) {}
    Json(float f) : value_(static_cast<double>(f)) {}
    Json(double d) : value_(d) {}
    Json(const char* s) : value_(s) {}
    Json(std::string s) : value_(std::move(s)) {}
    Json(Array a) : value_(nlohmann::ordered_json::array()) {
        for (Json& e : a) value_.push_back(std::move(e.value_));
    }
    Json(std::initializer_list<double> numbers) : value_(nlohmann::ordered_json::array()) {
        for (double d : numbers) value_.push_back(d);
    }

    static Json Object() { return Json(nlohmann::ordered_json::object()); }
    static Json List() { return Json(nlohmann::ordered_json::array()); }

    // Adds (or replaces, in its place) an object member; returns *this for chaining.
    Json& Set(const std::string& key, Json value) {
        value_[key] = std::move(value.value_);
        return *this;
    }
    Json& Push(Json value) {
        value_.push_back(std::move(value.value_));
        return *this;
    }
    size_t Size() const { return value_.is_array() ? value_.size() : 0; }

    // The content files' layout (see the top of this file), ending with a newline.
    std::string Dump() const {
        std::ostringstream out;
        Write(out, value_, 0);
        out << '\n';
        return out.str();
    }

private:
    using Value = nlohmann::ordered_json;
    explicit Json(Value value) : value_(std::move(value)) {}

    static void Number(std::ostringstream& out, double d) {
        if (std::abs(d) < 5e-7) d = 0;
        if (d == std::floor(d) && std::abs(d) < 1e15) {
            out << static_cast<int64_t>(d);
            return;
        }
        std::ostringstream s;
        s.precision(6);
        s << std::fixed << d;
        std::string t = s.str();
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
        out << t;
    }
    static void String(std::ostringstream& out, const std::string& s) {
        out << '"';
        for (char c : s) {
            if (c == '"' || c == '\\') out << '\\' << c;
            else if (c == '\n') out << "\\n";
            else out << c;
        }
        out << '"';
    }
    // An array written on one line: of numbers, or of such arrays of at most 16 elements.
    static bool Flat(const Value& v) {
        if (!v.is_array()) return true;
        for (const Value& e : v)
            if (!e.is_number() && !(e.is_array() && Flat(e) && e.size() <= 16)) return false;
        return true;
    }
    static void Write(std::ostringstream& out, const Value& v, int indent) {
        const std::string pad(static_cast<size_t>(indent) * 2, ' '), inner(static_cast<size_t>(indent + 1) * 2, ' ');
        if (v.is_null()) out << "null";
        else if (v.is_boolean()) out << (v.get<bool>() ? "true" : "false");
        else if (v.is_number()) Number(out, v.get<double>());
        else if (v.is_string()) String(out, v.get_ref<const std::string&>());
        else if (v.is_array()) {
            if (v.empty()) {
                out << "[]";
                return;
            }
            const bool flat = Flat(v);
            out << '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out << (flat ? ", " : ",");
                if (!flat) out << '\n' << inner;
                Write(out, v[i], indent + 1);
            }
            if (!flat) out << '\n' << pad;
            out << ']';
        } else {
            if (v.empty()) {
                out << "{}";
                return;
            }
            out << '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                out << (first ? "\n" : ",\n") << inner;
                first = false;
                String(out, key);
                out << ": ";
                Write(out, member, indent + 1);
            }
            out << '\n' << pad << '}';
        }
    }

    Value value_;
};

// Writes json's text to path unless the file already holds exactly that text (see WriteIfChanged.h).
inline bool WriteIfChanged(const std::filesystem::path& path, const Json& json, const char* tool, int& written) {
    // Dump returns a std::string, so this calls the overload that compares bytes, not this
    // function again.
    return WriteIfChanged(path, json.Dump(), tool, written);
}

} // namespace content_tools
