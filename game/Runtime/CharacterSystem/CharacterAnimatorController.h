#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "Runtime/CutableSystem/ICutable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/FieldVisitor.h"

namespace Bladeway::Runtime::CharacterSystem {

// The runner's animation driver. Three side volumes (left, centre, right) and a fury volume report
// cuttables; a side contact cross-fades to that side's attack (the base and the additional set in
// turn), records the side and cuts; a fury contact only cuts, the fury state's animation already
// playing. Every cut runs the object's Cut(true), then one vibration of vibratePattern, then onCut.
//
// Per-side arrays (triggers, attack names, attack ids) are indexed left 0, centre 1, right 2.
class CharacterAnimatorController final : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "CharacterAnimatorController";
    enum class AttackSide : int32_t { Center = 0, Left = 1, Right = 2 };

    static constexpr const char* WrongCountsError =
        "[Animator] Should be 3 triggers, 3 base attack names and 3 additional attack names";

    engine::Event<CutableSystem::ICutable&> onCut;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<CharacterTrigger>> triggers;
    engine::Ref<CharacterTrigger> furyTrigger;
    std::vector<std::string> baseAttacksNames;
    std::vector<std::string> additionalAttacksNames;
    std::string furyStateName;
    std::string idleStateName;
    std::string cutSceneIdleName;
    float crossFadeTime = 0.0625f;
    std::vector<int64_t> vibratePattern;

    engine::Animator* Animator() const { return animator.Get(); }
    AttackSide Side() const { return side_; }
    // True once Created found three of each per-side array and heard the side volumes: only then
    // does a side contact attack.
    bool Configured() const { return configured_; }

    void Run();
    void EnableFury();
    void DisableFury();
    void Cut(CutableSystem::ICutable& cutable);
    // Hooks of the clips' footstep and hit events; nothing to do.
    void FootR() {}
    void FootL() {}
    void Hit() {}

    void Created() override;
    void Started() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
    void Methods(engine::MethodList& methods) override;

private:
    void LeftCutHandler(CutableSystem::ICutable& cutable);
    void CenterCutHandler(CutableSystem::ICutable& cutable);
    void RightCutHandler(CutableSystem::ICutable& cutable);
    void FuryCutHandler(CutableSystem::ICutable& cutable);
    void QteHandler(bool show);
    void SideAttack(size_t index, AttackSide side, CutableSystem::ICutable& cutable);
    void CrossFadeTo(int32_t id);
    void SetSideVolumes(bool enabled);

    std::vector<int32_t> baseAttackIds;
    std::vector<int32_t> additionalAttacksIds;
    int32_t furyStateId = 0;
    int32_t idleStateId = 0;
    int32_t cutSceneIdleId = 0;
    bool isBaseAttack = true;
    bool configured_ = false;
    AttackSide side_ = AttackSide::Center;
};

} // namespace Bladeway::Runtime::CharacterSystem
