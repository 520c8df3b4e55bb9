#pragma once
#include <string_view>

#include "Common/SceneSingleton.h"
#include "Tarn/InputSystem/BackgroundController.h"
#include "engine/camerarig/Composer.h"
#include "engine/camerarig/Transposer.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/io/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"

namespace Tarn::CameraSystem {

// References to the game's cameras for the other parts of the game: the gameplay camera (which
// carries the camera brain and the input surface), the result camera, the main virtual camera
// with its body and aim stages, both cameras' render settings, and the input surface's background
// fitter. No behaviour. The four references designers do not set (the render settings and the two
// stages) are taken at creation from the cameras' objects when the scene leaves them empty.
class CameraManager final : public SceneSingleton<CameraManager> {
public:
    static constexpr std::string_view RegisteredName = "CameraManager";
    engine::Ref<engine::Camera> gameplayCamera;
    engine::Ref<engine::Camera> resultCamera;
    engine::Ref<engine::VirtualCamera> mainVirtualCamera;
    engine::Ref<Tarn::InputSystem::BackgroundController> backgroundController;
    engine::Ref<engine::CameraRenderSettings> gameplayData;
    engine::Ref<engine::CameraRenderSettings> resultData;
    engine::Ref<engine::Transposer> mainCameraTransposer;
    engine::Ref<engine::Composer> mainCameraComposer;

    engine::Camera* GameplayCamera() const { return gameplayCamera.Get(); }
    engine::Camera* ResultCamera() const { return resultCamera.Get(); }
    engine::VirtualCamera* MainVirtualCamera() const { return mainVirtualCamera.Get(); }
    Tarn::InputSystem::BackgroundController* BackgroundController() const { return backgroundController.Get(); }
    engine::CameraRenderSettings* GameplayCameraData() const { return gameplayData.Get(); }
    engine::CameraRenderSettings* ResultCameraData() const { return resultData.Get(); }
    engine::Transposer* MainCameraTransposer() const { return mainCameraTransposer.Get(); }
    engine::Composer* MainCameraComposer() const { return mainCameraComposer.Get(); }

    void Created() override;
    void Fields(engine::FieldVisitor& f) override;
    void Validate(engine::ValidationContext& context) override;
};

} // namespace Tarn::CameraSystem
