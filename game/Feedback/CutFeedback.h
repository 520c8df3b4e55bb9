#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Feedback {

// What the cut of the cuttable on its object (an enemy's CutableCharacter or the boss's
// CutableBoss) shows and sounds beyond the design's own: the soft shadow it stands on goes
// (`shadow`), and its sound plays (`sound`, a clip name of the sound manager). It hears the
// cuttable's onCut, so the cut itself knows nothing of it. A cut feedback on an object without a
// cuttable is reported at load and does nothing.
class CutFeedback final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CutFeedback";
    engine::Ref<engine::SceneObject> shadow;
    std::string sound;

    void CutHandler();

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Feedback
