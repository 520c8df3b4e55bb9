#pragma once
#include <memory>
#include <string_view>

#include "engine/platform/NativeClass.h"

namespace engine::detail {

// One object behind the bridge: its class and its native state. Handles and object values share
// it; it is freed (and its class's live count drops) when the last of them lets go.
struct JavaInstance {
    JavaInstance(std::shared_ptr<NativeClass> c, std::unique_ptr<NativeObject> o)
        : nativeClass(std::move(c)), object(std::move(o)) {
        ++nativeClass->liveInstances_;
    }
    ~JavaInstance() {
        object.reset(); // the object may still reach its class while it goes
        --nativeClass->liveInstances_;
    }
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    std::shared_ptr<NativeClass> nativeClass;
    std::unique_ptr<NativeObject> object;
};

// Logs the message and aborts: misuse of the bridge that only a code change can mend.
[[noreturn]] void BridgeProgrammerError(std::string_view message);

} // namespace engine::detail
