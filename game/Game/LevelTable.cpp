#include "Game/LevelTable.h"

#include <algorithm>

#include "engine/core/Log.h"

void LevelTable::SortByLevelType() {
    // A strict ordering by type: rows of equal type compare as equivalent, as std::sort requires.
    std::sort(_level.begin(), _level.end(), [](const Level& a, const Level& b) { return a.levelType < b.levelType; });
}

const LevelTable::Level* LevelTable::GetLevel(Temp levelType) const {
    const int32_t t = static_cast<int32_t>(levelType);
    const int32_t n = static_cast<int32_t>(_level.size());
    auto typeAt = [this](int32_t i) { return static_cast<int32_t>(_level[static_cast<size_t>(i)].levelType); };
    int32_t i = n - 1;
    if (n > 0 && t >= 0 && t < n) {
        if (typeAt(t) == t) {
            i = t;
        } else if (typeAt(t) > t) {
            i = 0;
            for (int32_t k = t; k >= 0; --k)
                if (typeAt(k) == t) {
                    i = k;
                    break;
                }
        } else {
            i = n - 1;
            for (int32_t k = t; k < n; ++k)
                if (typeAt(k) == t) {
                    i = k;
                    break;
                }
        }
    }
    if (n > 0 && typeAt(i) == t) return &_level[static_cast<size_t>(i)];
    // The scan towards the row only covers a sorted table; an unsorted one (rows in reverse order)
    // holds the row on the other side, so the rest is searched before the type is called missing.
    for (int32_t k = 0; k < n; ++k)
        if (typeAt(k) == t) return &_level[static_cast<size_t>(k)];
    engine::Log::Error("No such categorie");
    return nullptr;
}
