#pragma once
#include <atomic>
#include <optional>
#include <string_view>

namespace engine {

// A switch that makes a preference store's file operations fail as a full disk, a failing disk or
// a read-only file would, so tests (and a program, through a setting of its own) can show how a
// store behaves when the device lets it down, without privileges. It can be flipped while the
// store runs; the store only reads it.
class StoreFaults {
public:
    enum class Kind { None, DiskFull, IoError, ReadOnly };

    void Set(Kind kind) { kind_.store(kind); }
    Kind Get() const { return kind_.load(); }

    // "disk-full", "io-error", "read-only" or "none"; nothing for another word.
    static std::optional<Kind> Parse(std::string_view word);

private:
    std::atomic<Kind> kind_{Kind::None};
};

} // namespace engine
