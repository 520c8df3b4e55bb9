#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/io/FieldVisitor.h"

namespace engine {

class ValidationContext;

// A shared designer asset (a level catalogue, a tween declaration, a mesh, a clip ...), loaded
// once by name through the asset catalogue and never modified by the game unless its type says so.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return name_; }
    const std::string& SourceFile() const { return sourceFile_; }
    virtual void Fields(FieldVisitor& /*fields*/) {}
    virtual void Validate(ValidationContext& /*context*/) {}

private:
    friend class AssetCatalogue;
    std::string name_;
    std::string sourceFile_;
};

template <class T> class AssetRef;

// Asset types a scene can do without: a missing or unreadable one is reported once (a warning
// naming it) and the field stays empty, instead of failing the scene's load. Specialised to true
// by the type's own header (sounds).
template <class T> struct OptionalAsset : std::false_type {};

namespace detail {
std::shared_ptr<Asset> LoadAssetForRef(const std::string& name);

template <class T> class AssetFieldOf final : public AssetField {
public:
    explicit AssetFieldOf(AssetRef<T>& r) : ref_(r) {}
    std::string& Name() override;
    bool Bind(std::shared_ptr<Asset> asset) override;
    const char* TypeName() const override { return typeid(T).name(); }
    bool Optional() const override { return OptionalAsset<T>::value; }
    void MarkUnavailable() override;

private:
    AssetRef<T>& ref_;
};
} // namespace detail

// A designer field that names a shared asset. Resolved lazily through the current engine's
// catalogue, or bound at load when the scene file names it.
template <class T> class AssetRef {
public:
    using AssetRefTag = void;
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {
        if (asset_) name_ = asset_->Name();
    }

    const std::string& Name() const { return name_; }
    T* Get() const {
        if (!asset_ && !name_.empty() && !tried_) {
            tried_ = true;
            asset_ = std::dynamic_pointer_cast<T>(detail::LoadAssetForRef(name_));
        }
        return asset_.get();
    }
    std::shared_ptr<T> Shared() const {
        Get();
        return asset_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    detail::AssetFieldOf<T> MakeField() { return detail::AssetFieldOf<T>(*this); }

private:
    friend class detail::AssetFieldOf<T>;
    std::string name_;
    mutable std::shared_ptr<T> asset_;
    mutable bool tried_ = false;
};

namespace detail {
template <class T> std::string& AssetFieldOf<T>::Name() { return ref_.name_; }
template <class T> bool AssetFieldOf<T>::Bind(std::shared_ptr<Asset> asset) {
    if (!asset) {
        ref_.asset_.reset();
        return true;
    }
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) return false;
    ref_.asset_ = std::move(typed);
    ref_.tried_ = true;
    return true;
}
template <class T> void AssetFieldOf<T>::MarkUnavailable() {
    ref_.asset_.reset();
    ref_.tried_ = true;
}
} // namespace detail

} // namespace engine
