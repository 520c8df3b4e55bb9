#pragma once
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The error of a fallible operation: one line that names what failed and why.
struct Error {
    std::string message;
};

// A value or an error, for loads and other operations that can fail on outside input.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const std::string& ErrorMessage() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

// The outcome of an operation with no value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error.message)), failed_(true) {}
    static Status Success() { return {}; }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

} // namespace engine
