#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// A programmer error caught by BW_ASSERT: the condition that failed, the message naming the fix,
// and where.
struct AssertFailure {
    std::string condition;
    std::string message;
    std::string file;
    int line = 0;
};

// The hookable check for programmer errors. The default handler logs the message with file and
// line; in debug builds it then aborts, in release builds it logs each place once and returns, and
// the code after the check recovers where it can (a check that cannot go on throws
// ProgrammerError, which the hook that runs it reports). The handler is one of the engine's
// documented process-wide singletons; tests install an AssertCapture.
class Assert {
public:
    using Handler = std::function<void(const AssertFailure&)>;
    // Replaces the handler (null restores the default); returns the previous one.
    static Handler SetHandler(Handler handler);
    static void Fail(const char* condition, std::string_view message, const char* file, int line);
    static void DefaultHandler(const AssertFailure& failure);
};

// Thrown after a failed check that cannot go on (the handler returned): dereferencing an empty Ref.
class ProgrammerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Collects failed checks while it lives instead of logging and aborting, then restores the handler.
class AssertCapture {
public:
    AssertCapture();
    ~AssertCapture();
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;
    const std::vector<AssertFailure>& Failures() const { return failures_; }
    bool Contains(std::string_view text) const;

private:
    std::vector<AssertFailure> failures_;
    Assert::Handler previous_;
};

namespace detail {
// A readable C++ type name ("game::Runner").
std::string TypeNameOf(const std::type_info& type);
// Reports dereferencing an empty Ref<T> and throws ProgrammerError.
[[noreturn]] void EmptyRefAccess(const std::type_info& type, bool wasSet, const char* file, int line);
} // namespace detail

} // namespace engine

#define BW_ASSERT(cond, message)                                                                                       \
    ((cond) ? static_cast<void>(0) : ::engine::Assert::Fail(#cond, (message), __FILE__, __LINE__))
