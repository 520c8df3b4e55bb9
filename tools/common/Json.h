/*
 * Builds a tree of JSON values through chained Set and Push calls and prints it as text. Dump
 * starts the recursive Write, which passes numbers and strings to their own formatters and decides
 * the line breaks. The same tree always gives the same text, and WriteIfChanged at the end relies
 * on that to leave unchanged files alone.
 */
#pragma once
// A small JSON value for writing content files: objects keep their members in insertion order,
// numbers print with up to six significant decimals so the output is stable and readable.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "WriteIfChanged.h"

namespace content_tools {

// A value owns its children, and Set and Push take theirs by value. Fill a child before adding it
// to its parent, since later changes to the caller's variable do not reach the tree.
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Bool), bool_(b) {}
    Json(int i) : kind_(Kind::Number), number_(i) {}
    Json(int64_t i) : kind_(Kind::Number), number_(static_cast<double>(i)) {}
    Json(size_t i) : kind_(Kind::Number), number_(static_cast<double>(i)) {}
    Json(float f) : kind_(Kind::Number), number_(f) {}
    Json(double d) : kind_(Kind::Number), number_(d) {}
    Json(const char* s) : kind_(Kind::String), string_(s) {}
    Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    Json(Array a) : kind_(Kind::Array), array_(std::move(a)) {}
    // Lets a braced list of numbers such as {x, y, z} become an array; lists of other values are
    // passed as an Array.
    Json(std::initializer_list<double> numbers) : kind_(Kind::Array), array_(numbers.begin(), numbers.end()) {}

    // Set and Push do not change the kind, so an object has to start from Object() and an array
    // from List(). A default Json is null and prints as such whatever is added to it.
    static Json Object() {
        Json j;
        j.kind_ = Kind::Object;
        return j;
    }
    static Json List() {
        Json j;
        j.kind_ = Kind::Array;
        return j;
    }

    // Adds (or replaces) an object member; returns *this for chaining.
    Json& Set(const std::string& key, Json value) {
        auto& m = members_;
        for (auto& [k, v] : m)
            if (k == key) {
                // A replaced member keeps its old place in the output.
                v = std::move(value);
                return *this;
            }
        m.emplace_back(key, std::move(value));
        return *this;
    }
    Json& Push(Json value) {
        array_.push_back(std::move(value));
        return *this;
    }
    // Counts array elements only; an object gives 0 however many members it has.
    size_t Size() const { return kind_ == Kind::Array ? array_.size() : 0; }

    // Compact arrays of numbers, one member per line otherwise.
    std::string Dump() const {
        std::ostringstream out;
        Write(out, 0);
        out << '\n';
        return out.str();
    }

private:
    static void Number(std::ostringstream& out, double d) {
        // Anything this small would round to zero at six decimals, and clearing it also avoids
        // printing "-0", for instance from a negated 0 in a bind pose.
        if (std::abs(d) < 5e-7) d = 0;
        // Whole values print without a decimal point, so 2.0 gives "2". The limit keeps the cast
        // well inside the range of int64_t.
        if (d == std::floor(d) && std::abs(d) < 1e15) {
            out << static_cast<int64_t>(d);
            return;
        }
        std::ostringstream s;
        // Six fixed decimals are written and trailing zeros cut: 0.14 becomes "0.140000", then
        // "0.14".
        s.precision(6);
        s << std::fixed << d;
        std::string t = s.str();
        while (!t.empty() && t.back() == '0') t.pop_back();
        // A value that rounds to a whole number loses its point too: 0.99999999 becomes
        // "1.000000", then "1." and "1".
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
    // Decides whether an array prints on one line: its elements must be numbers or flat arrays of
    // at most 16 elements, just enough for a bind pose matrix. A list of points stays on one line,
    // while a submesh of 36 indices gets a line of its own inside its parent.
    bool Flat() const {
        if (kind_ != Kind::Array) return true;
        for (auto& e : array_)
            if (e.kind_ != Kind::Number && !(e.kind_ == Kind::Array && e.Flat() && e.Size() <= 16)) return false;
        return true;
    }
    void Write(std::ostringstream& out, int indent) const {
        // inner indents the elements, pad the closing bracket, which lines up with the line that
        // opened it.
        const std::string pad(static_cast<size_t>(indent) * 2, ' '), inner(static_cast<size_t>(indent + 1) * 2, ' ');
        if (kind_ == Kind::Null) out << "null";
        else if (kind_ == Kind::Bool) out << (bool_ ? "true" : "false");
        else if (kind_ == Kind::Number) Number(out, number_);
        else if (kind_ == Kind::String) String(out, string_);
        else if (kind_ == Kind::Array) {
            const Array* a = &array_;
            // Empty arrays return early, so no line break is put between the brackets.
            if (a->empty()) {
                out << "[]";
                return;
            }
            const bool flat = Flat();
            out << '[';
            for (size_t i = 0; i < a->size(); ++i) {
                if (i) out << (flat ? ", " : ",");
                if (!flat) out << '\n' << inner;
                (*a)[i].Write(out, indent + 1);
            }
            if (!flat) out << '\n' << pad;
            out << ']';
        } else {
            auto& m = members_;
            if (m.empty()) {
                out << "{}";
                return;
            }
            out << '{';
            for (size_t i = 0; i < m.size(); ++i) {
                out << (i ? ",\n" : "\n") << inner;
                String(out, m[i].first);
                out << ": ";
                m[i].second.Write(out, indent + 1);
            }
            out << '\n' << pad << '}';
        }
    }

    enum class Kind { Null, Bool, Number, String, Array, Object };
    // Tells Write which one of the fields below holds the value; the others keep their defaults.
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    Array array_;
    Members members_;
};

// Writes json's text to path unless the file already holds exactly that text (see WriteIfChanged.h).
inline bool WriteIfChanged(const std::filesystem::path& path, const Json& json, const char* tool, int& written) {
    // Dump returns a std::string, so this calls the overload that compares bytes, not this
    // function again.
    return WriteIfChanged(path, json.Dump(), tool, written);
}

} // namespace content_tools
