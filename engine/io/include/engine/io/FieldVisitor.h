#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Asset;

// A reference field to another object or component, as the visitor sees it.
class RefField {
public:
    virtual ~RefField() = default;
    virtual Object* Get() const = 0;
    // False when the target is not of the field's type (a scene object whose components do not
    // include it, say); a scene object target binds the field to its first fitting component.
    virtual bool Set(Object* target) = 0;
    virtual const char* TargetTypeName() const = 0;
};

// A reference to a shared asset by name, as the visitor sees it.
class AssetField {
public:
    virtual ~AssetField() = default;
    virtual std::string& Name() = 0;
    // Binds the loaded asset; false when it is of another type.
    virtual bool Bind(std::shared_ptr<Asset> asset) = 0;
    virtual const char* TypeName() const = 0;
    // True for assets a scene can do without (sounds): a missing or unreadable one is reported
    // once and leaves the field empty instead of failing the load.
    virtual bool Optional() const { return false; }
    // Marks the field as looked up and not available, so it is not looked up again.
    virtual void MarkUnavailable() {}
};

class FieldVisitor;

// A nested record with its own field list.
class StructField {
public:
    virtual ~StructField() = default;
    virtual void Fields(FieldVisitor& visitor) = 0;
};

// A list of values.
class ArrayField {
public:
    virtual ~ArrayField() = default;
    virtual size_t Size() const = 0;
    // False when the array has a fixed length other than n.
    virtual bool Resize(size_t n) = 0;
    // Visits element i under an empty name.
    virtual void Element(size_t i, FieldVisitor& visitor) = 0;
};

// Walks the designer fields of a component, an asset or a plain record. Readers write into the
// values, writers read them; each component lists its fields once in Fields(FieldVisitor&):
//   void Fields(FieldVisitor& f) override { f("speed", speed); f("target", target); }
// The key is the member's own name, so the file key, the C++ member and the design name are one.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T> void operator()(std::string_view name, T& value);

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int32_t& v) = 0;
    virtual void Value(std::string_view name, int64_t& v) = 0;
    virtual void Value(std::string_view name, uint32_t& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Vec4& v) = 0;
    virtual void Value(std::string_view name, Quat& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    // Enums travel as their integer value.
    virtual void Enum(std::string_view name, int64_t& v) = 0;
    virtual void Reference(std::string_view name, RefField& ref) = 0;
    virtual void AssetReference(std::string_view name, AssetField& ref) = 0;
    virtual void Struct(std::string_view name, StructField& s) = 0;
    virtual void Array(std::string_view name, ArrayField& a) = 0;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T>
concept IsAssetRefType = requires {
    typename T::AssetRefTag;
};

template <class T> class RefFieldOf final : public RefField {
public:
    explicit RefFieldOf(Ref<T>& r) : ref_(r) {}
    Object* Get() const override {
        T* t = ref_.Get();
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return t;
        else return dynamic_cast<Object*>(t);
    }
    bool Set(Object* target) override;
    const char* TargetTypeName() const override { return typeid(T).name(); }

private:
    Ref<T>& ref_;
};

template <class V> class VectorField final : public ArrayField {
public:
    explicit VectorField(V& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    bool Resize(size_t n) override {
        if constexpr (IsStdArray<V>::value) return n == v_.size();
        else {
            v_.resize(n);
            return true;
        }
    }
    void Element(size_t i, FieldVisitor& visitor) override { visitor("", v_[i]); }

private:
    V& v_;
};

template <class T> class StructFieldOf final : public StructField {
public:
    explicit StructFieldOf(T& t) : t_(t) {}
    void Fields(FieldVisitor& visitor) override { t_.Fields(visitor); }

private:
    T& t_;
};
} // namespace detail

template <class T> void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, uint32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t i = static_cast<int64_t>(value);
        Enum(name, i);
        value = static_cast<T>(i);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::RefFieldOf<typename T::element_type> f(value);
        Reference(name, f);
    } else if constexpr (detail::IsAssetRefType<T>) {
        auto f = value.MakeField();
        AssetReference(name, f);
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        static_assert(!std::is_same_v<typename T::value_type, bool>, "use std::vector<int32_t> for flags");
        detail::VectorField<T> f(value);
        Array(name, f);
    } else if constexpr (detail::HasFields<T>) {
        detail::StructFieldOf<T> f(value);
        Struct(name, f);
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a designer field");
    }
}

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine::detail {
template <class T> bool RefFieldOf<T>::Set(Object* target) {
    if (!target) {
        ref_.Reset();
        return true;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto* so = dynamic_cast<SceneObject*>(target)) {
            ref_ = Ref<T>(so);
            return true;
        }
        if (auto* c = dynamic_cast<Component*>(target)) {
            ref_ = Ref<T>(&c->Owner());
            return true;
        }
        return false;
    } else {
        if (auto* t = dynamic_cast<T*>(target)) {
            ref_ = Ref<T>(t);
            return true;
        }
        if (auto* so = dynamic_cast<SceneObject*>(target)) {
            if (auto* t = so->GetComponent<T>()) {
                ref_ = Ref<T>(t);
                return true;
            }
        }
        return false;
    }
}
} // namespace engine::detail
