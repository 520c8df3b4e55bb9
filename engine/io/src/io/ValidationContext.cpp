/*
 * Puts the file, object and type in front of validation messages and logs them as errors or
 * warnings.
 */
#include "engine/io/ValidationContext.h"

#include "engine/core/Log.h"

namespace engine {

ValidationContext::ValidationContext(std::string file, std::string objectPath, std::string typeName)
    : file_(std::move(file)), objectPath_(std::move(objectPath)), typeName_(std::move(typeName)) {}

// Gives for example "a.json: object 'Door': Box.size"; an empty object path or field is left out.
std::string ValidationContext::Prefix(std::string_view field) const {
    std::string out = file_.empty() ? std::string("(no file)") : file_;
    if (!objectPath_.empty()) out += ": object '" + objectPath_ + "'";
    out += ": " + typeName_;
    if (!field.empty()) out += "." + std::string(field);
    return out;
}

// The result is always false, so a caller can log and fail in one return.
bool ValidationContext::Error(std::string_view field, std::string_view message) {
    Log::Error(Prefix(field) + ": " + std::string(message));
    return false;
}

void ValidationContext::Warning(std::string_view field, std::string_view message) {
    Log::Warning(Prefix(field) + ": " + std::string(message));
}

} // namespace engine
