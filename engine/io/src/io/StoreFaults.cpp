/*
 * Maps a fault word to its kind by exact, case-sensitive match; an unknown word gives nullopt, not
 * None.
 */
#include "engine/io/StoreFaults.h"

namespace engine {

std::optional<StoreFaults::Kind> StoreFaults::Parse(std::string_view word) {
    if (word == "none") return Kind::None;
    if (word == "disk-full") return Kind::DiskFull;
    if (word == "io-error") return Kind::IoError;
    if (word == "read-only") return Kind::ReadOnly;
    return std::nullopt;
}

} // namespace engine
