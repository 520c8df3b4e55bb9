/*
 * Completes the scene's camera references at creation and reports the required ones that are empty
 * at validation.
 */
#include "Tarn/CameraSystem/CameraManager.h"

#include "engine/io/ValidationContext.h"

namespace Tarn::CameraSystem {

void CameraManager::Fields(engine::FieldVisitor& f) {
    f("gameplayCamera", gameplayCamera);
    f("resultCamera", resultCamera);
    f("mainVirtualCamera", mainVirtualCamera);
    f("backgroundController", backgroundController);
    f("gameplayData", gameplayData);
    f("resultData", resultData);
    f("mainCameraTransposer", mainCameraTransposer);
    f("mainCameraComposer", mainCameraComposer);
}

void CameraManager::Validate(engine::ValidationContext& context) {
    // Only the two cameras are errors; the other references may stay empty, so users of their
    // getters need a null test.
    if (!gameplayCamera) context.Error("gameplayCamera", "no camera set");
    if (!resultCamera) context.Error("resultCamera", "no camera set");
}

void CameraManager::Created() {
    if (!RegisterInstance()) return;
    // A reference set in the scene wins over the lookup, and without its camera there is no lookup
    // and the reference stays empty. The same holds for the three below.
    if (!gameplayData && gameplayCamera) gameplayData = gameplayCamera->GetComponent<engine::CameraRenderSettings>();
    if (!resultData && resultCamera) resultData = resultCamera->GetComponent<engine::CameraRenderSettings>();
    if (auto* vcam = mainVirtualCamera.Get()) {
        if (!mainCameraTransposer) mainCameraTransposer = vcam->GetComponent<engine::Transposer>();
        if (!mainCameraComposer) mainCameraComposer = vcam->GetComponent<engine::Composer>();
    }
}

} // namespace Tarn::CameraSystem
