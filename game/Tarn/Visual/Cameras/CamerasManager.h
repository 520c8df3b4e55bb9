#pragma once
#include <string_view>
#include <vector>

#include "Common/SceneSingleton.h"
#include "Tarn/Visual/Cameras/CameraUnit.h"

namespace Tarn::Visual::Cameras {

// The registry of camera units, in registration order. Units stay listed after they are destroyed
// (look-ups skip the dead ones).
class CamerasManager final : public SceneSingleton<CamerasManager> {
public:
    static constexpr std::string_view RegisteredName = "CamerasManager";
    void AddCameraUnit(CameraUnit& cameraUnit) { _cameras.emplace_back(&cameraUnit); }
    CameraUnit* GetCameraById(int32_t id) const;
    CameraUnit* GetCameraByType(CameraTypes type) const;
    size_t Count() const { return _cameras.size(); }

private:
    std::vector<engine::Ref<CameraUnit>> _cameras;
};

} // namespace Tarn::Visual::Cameras
