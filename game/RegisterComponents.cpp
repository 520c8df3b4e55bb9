#include "RegisterComponents.h"

#include "MeshAnimator/MeshAnimation.h"
#include "MeshAnimator/MeshAnimationFile.h"
#include "MeshAnimator/MeshAnimator.h"
#include "Runtime/CutableSystem/CutableBase.h"
#include "Runtime/CutableSystem/CutableCharacter.h"
#include "Runtime/CutableSystem/CutableDependencies.h"
#include "Runtime/PlayableSystem/CartControlTrack.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/AssetCatalogue.h"

void RegisterGameTypes() {
    engine::ComponentRegistry::Register<Tarn::Vibrator::Vibrator>("Vibrator");

    engine::AssetCatalogue::RegisterType<MeshAnimator::MeshAnimation>("MeshAnimation");
    MeshAnimator::RegisterMeshAnimationLoader();
    engine::ComponentRegistry::Register<MeshAnimator::MeshAnimator>("MeshAnimator");

    Bladeway::Runtime::PlayableSystem::CartControlTrack::Register();
#if BW_HAS_CUTABLE_DEPENDENCIES
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::CutableBase>("CutableBase");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::CutableCharacter>("CutableCharacter");
#endif
}
