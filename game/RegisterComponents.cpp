#include "RegisterComponents.h"

#include "Runtime/CharacterSystem/CharacterTrigger.h"
#include "Runtime/CutableSystem/StaticCutable.h"
#include "Runtime/MeshUtility/VertexStreamsRecolorable.h"
#include "Tarn/Vibrator/Vibrator.h"
#include "engine/core/ComponentRegistry.h"

void RegisterGameTypes() {
    engine::ComponentRegistry::Register<Tarn::Vibrator::Vibrator>("Vibrator");
    engine::ComponentRegistry::Register<Bladeway::Runtime::MeshUtility::VertexStreamsRecolorable>("VertexStreamsRecolorable");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CharacterSystem::CharacterTrigger>("CharacterTrigger");
    engine::ComponentRegistry::Register<Bladeway::Runtime::CutableSystem::StaticCutable>("StaticCutable");
}
