#pragma once
#include "Game/SceneSingleton.h"
#include "Tarn/InputSystem/BackgroundController.h"
#include "engine/core/SceneObject.h"
#include "engine/io/FieldVisitor.h"

namespace Tarn::CameraSystem {

// References to the game's cameras for the other parts of the game: the gameplay camera (which
// carries the input surface), the result camera and the main virtual camera, and the
// input surface's background fitter. No behaviour.
class CameraManager final : public SceneSingleton<CameraManager> {
public:
    engine::Ref<engine::SceneObject> gameplayCamera;
    engine::Ref<engine::SceneObject> resultCamera;
    engine::Ref<engine::SceneObject> mainVirtualCamera;
    engine::Ref<Tarn::InputSystem::BackgroundController> backgroundController;

    engine::SceneObject* GameplayCamera() const { return gameplayCamera.Get(); }
    engine::SceneObject* ResultCamera() const { return resultCamera.Get(); }
    engine::SceneObject* MainVirtualCamera() const { return mainVirtualCamera.Get(); }
    Tarn::InputSystem::BackgroundController* BackgroundController() const { return backgroundController.Get(); }

    void Fields(engine::FieldVisitor& f) override {
        f("gameplayCamera", gameplayCamera);
        f("resultCamera", resultCamera);
        f("mainVirtualCamera", mainVirtualCamera);
        f("backgroundController", backgroundController);
    }
};

} // namespace Tarn::CameraSystem
