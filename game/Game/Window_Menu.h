#pragma once
#include <string_view>

#include "Tarn/InputSystem/PointerEventRecord.h"
#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/core/Check.h"

namespace Bladeway::Runtime::LevelSystem {
class Level;
}

// The start window: waits for the level to be spawned, then for a tap anywhere on the input
// surface, hides itself and starts the run. The level is shown once, by the in-run window's label
// under it.
class Window_Menu final : public Tarn::WindowsManager::WindowBase {
public:
    static constexpr std::string_view RegisteredName = "Window_Menu";
    bool _hideByTap = true;

    void Show() override;
    void Hide() override;
    void SpawnLevelHandler(Bladeway::Runtime::LevelSystem::Level& level);
    void OnPointerDown(const Tarn::InputSystem::PointerEventRecord& record);
    // True while a tap would start the run.
    bool IsWaitingForTap() const { return armed_; }

    void Destroyed() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool armed_ = false;
    engine::ReportOnce reports_;
};
