/*
 * Looks up one level type in a table when started and writes the outcome to a label after the
 * prefix.
 */
#include "Showcase/LevelTableReadout.h"

#include "engine/io/FieldVisitor.h"
#include "engine/io/ValidationContext.h"

namespace Showcase {

namespace {

const char* TempName(Temp type) {
    switch (type) {
    case Temp::None: return "None";
    case Temp::Something: return "Something";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

} // namespace

void LevelTableReadout::Fields(engine::FieldVisitor& f) {
    f("_table", _table);
    f("levelType", levelType);
    f("label", label);
    f("prefix", prefix);
}

void LevelTableReadout::Validate(engine::ValidationContext& context) {
    if (!label) context.Error("label", "no label set; the lookup is shown nowhere");
}

// Not const, because it sorts the table before the lookup. A type without an entry and an entry
// without a catalogue give different texts, such as "Something: No such categorie" and "Something:
// no catalogue".
std::string LevelTableReadout::Describe() {
    _table.SortByLevelType();
    const std::string type = TempName(levelType);
    const LevelTable::Level* level = _table.GetLevel(levelType);
    if (!level) return type + ": No such categorie";
    const auto* data = level->levelData.Get();
    if (!data) return type + ": no catalogue";
    return type + ": " + data->Name() + " (" + std::to_string(data->Count()) + " levels)";
}

void LevelTableReadout::Started() {
    const std::string text = Describe();
    if (auto* l = label.Get()) l->SetText(prefix + text);
}

} // namespace Showcase
