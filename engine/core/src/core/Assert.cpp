/*
 * Failed checks become an AssertFailure and go to one process-wide handler, or to DefaultHandler()
 * when none is set. AssertCapture installs a handler that collects failures while it lives and
 * then puts the former one back, so nested captures must end in reverse order. Access through an
 * empty Ref reports the same way, then throws.
 */
#include "engine/core/Assert.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {
Assert::Handler& CurrentHandler() {
    static Assert::Handler handler;
    return handler;
}
} // namespace

Assert::Handler Assert::SetHandler(Handler handler) {
    Handler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

void Assert::Fail(const char* condition, std::string_view message, const char* file, int line) {
    AssertFailure failure{condition, std::string(message), file, line};
    if (Handler& h = CurrentHandler()) h(failure);
    else DefaultHandler(failure);
}

void Assert::DefaultHandler(const AssertFailure& failure) {
#ifdef NDEBUG
    // Release: each place is reported once, the caller recovers.
    static std::set<std::pair<std::string, int>> reported;
    // The key is file and line, so a later failure at the same place is dropped even when its
    // message differs.
    if (!reported.insert({failure.file, failure.line}).second) return;
#endif
    Log::Error(failure.file + ":" + std::to_string(failure.line) + ": " + failure.message + " (" + failure.condition +
               ")");
#ifndef NDEBUG
    std::abort();
#endif
}

AssertCapture::AssertCapture() {
    // The handler keeps this object's address, so the capture must stay where it is while
    // installed.
    previous_ = Assert::SetHandler([this](const AssertFailure& f) { failures_.push_back(f); });
}

AssertCapture::~AssertCapture() { Assert::SetHandler(std::move(previous_)); }

bool AssertCapture::Contains(std::string_view text) const {
    for (auto& f : failures_)
        if (f.message.find(text) != std::string::npos) return true;
    return false;
}

namespace detail {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void EmptyRefAccess(const std::type_info& type, bool wasSet, const char* file, int line) {
    const std::string message = "Ref<" + TypeNameOf(type) +
                                ">: " + (wasSet ? "the object was destroyed" : "the Ref was never set") +
                                "; check the Ref (if (ref) ...) before using it";
    Assert::Fail("ref", message, file, line);
    // A handler may return, as a capture's does, but the caller has no object to go on with.
    throw ProgrammerError(message);
}

} // namespace detail
} // namespace engine
