#pragma once
#include <string>
#include <string_view>

namespace engine {

// Where designer data is checked after loading: errors name the file, the object and the field.
// "content/scenes/Level_0.scene.json: object 'Runner': Character.accelerationDuration: must be > 0"
class ValidationContext {
public:
    ValidationContext(std::string file, std::string objectPath, std::string typeName);

    // Logs one error for the field; returns false so a Validate hook can `return ctx.Error(...)`.
    bool Error(std::string_view field, std::string_view message);
    void Warning(std::string_view field, std::string_view message);
    const std::string& File() const { return file_; }

private:
    std::string Prefix(std::string_view field) const;
    std::string file_;
    std::string objectPath_;
    std::string typeName_;
};

} // namespace engine
