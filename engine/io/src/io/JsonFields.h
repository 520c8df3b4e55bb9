#pragma once
// Reading and writing designer fields as JSON. Internal to the engine: nlohmann json stays out of
// the public headers.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/io/FieldVisitor.h"

namespace engine::json_io {

using Json = nlohmann::ordered_json;

// Parses a file; the error names the file and the parser's reason.
Result<Json> ReadFile(const std::string& path);
Result<Json> Parse(const std::string& text, const std::string& sourceName);

// True for a finite number a float holds (content numbers are read into floats).
bool FitsFloat(double d);
inline constexpr const char* kFloatRange = "expected a finite number within float range (|x| <= 3.4e38)";

// Runs a load step; an exception thrown inside it (the JSON library's, or an allocation failing)
// becomes an error naming the file instead of leaving the loader.
Status Guarded(const std::string& file, const std::function<Status()>& step);

enum class UnknownFields { Error, Ignore };

// Resolves {"ref": id, "path": "..."} (and {"handle": [index, generation]}) to an object.
using RefResolver = std::function<Result<Object*>(const Json& value)>;
// Loads an asset by name for an asset field.
using AssetBinder = std::function<Status(AssetField& field)>;

// Reads JSON into fields. Missing members keep their values; the first error stops the read and is
// kept with its JSON path ("file: /objects/0/components/1/fields/speed: expected a number").
class FieldReader final : public FieldVisitor {
public:
    FieldReader(std::string file, std::string basePath, UnknownFields unknown);
    void SetRefResolver(RefResolver r) { resolveRef_ = std::move(r); }
    void SetAssetBinder(AssetBinder b) { bindAsset_ = std::move(b); }
    // Refs are skipped (left as they are) unless a resolver is set.
    void ReadStruct(const Json& node, const std::function<void(FieldVisitor&)>& fields);

    bool Ok() const { return error_.empty(); }
    const std::string& ErrorMessage() const { return error_; }
    void Fail(const std::string& path, const std::string& reason);

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int32_t& v) override;
    void Value(std::string_view name, int64_t& v) override;
    void Value(std::string_view name, uint32_t& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, double& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Vec4& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Enum(std::string_view name, int64_t& v) override;
    void Reference(std::string_view name, RefField& ref) override;
    void AssetReference(std::string_view name, AssetField& ref) override;
    void Struct(std::string_view name, StructField& s) override;
    void Array(std::string_view name, ArrayField& a) override;

private:
    struct Frame {
        const Json* node;
        std::string path;
        std::vector<std::string> seen;
    };
    // The node of a member (or of the current array element when name is empty); null if absent.
    const Json* Member(std::string_view name, std::string& path);
    bool Floats(const Json& node, const std::string& path, float* out, size_t minCount, size_t maxCount, size_t& count);
    void CheckUnknown(const Frame& f);

    std::string file_;
    UnknownFields unknown_;
    std::vector<Frame> stack_;
    std::string error_;
    RefResolver resolveRef_;
    AssetBinder bindAsset_;
};

// Encodes a ref for writing: {"ref": id} inside a copied tree, {"handle": [...]} outside, null.
using RefEncoder = std::function<Json(Object* target)>;

// Writes fields into a JSON object, members in declared order.
class FieldWriter final : public FieldVisitor {
public:
    explicit FieldWriter(Json& root);
    void SetRefEncoder(RefEncoder e) { encodeRef_ = std::move(e); }

    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int32_t& v) override { Put(name, v); }
    void Value(std::string_view name, int64_t& v) override { Put(name, v); }
    void Value(std::string_view name, uint32_t& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override { Put(name, v); }
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Value(std::string_view name, Vec2& v) override { Put(name, Json::array({v.x, v.y})); }
    void Value(std::string_view name, Vec3& v) override { Put(name, Json::array({v.x, v.y, v.z})); }
    void Value(std::string_view name, Vec4& v) override { Put(name, Json::array({v.x, v.y, v.z, v.w})); }
    // An all-zero quaternion is no rotation: it is how a component marks a rotation it has not
    // captured yet (a designer field left unset), which the reader refuses as a value. A member
    // holding one is left out, so a copy reads the type's default, as the original once did.
    void Value(std::string_view name, Quat& v) override {
        if (!name.empty() && v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0) return;
        Put(name, Json::array({v.x, v.y, v.z, v.w}));
    }
    void Value(std::string_view name, Color& v) override { Put(name, Json::array({v.r, v.g, v.b, v.a})); }
    void Enum(std::string_view name, int64_t& v) override { Put(name, v); }
    void Reference(std::string_view name, RefField& ref) override;
    void AssetReference(std::string_view name, AssetField& ref) override;
    void Struct(std::string_view name, StructField& s) override;
    void Array(std::string_view name, ArrayField& a) override;

private:
    void Put(std::string_view name, Json value);
    std::vector<Json*> stack_;
    RefEncoder encodeRef_;
};

} // namespace engine::json_io
