/*
 * Connects the animation, timeline and camera rig classes to the engine in two steps: one makes
 * component, asset and track types known by name, the other gives an engine the systems that
 * advance them. The registrations take no engine, while the systems belong to the engine passed
 * in.
 */
#include "engine/animation/AnimationModules.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/CameraPath.h"
#include "engine/camerarig/CameraRigSystem.h"
#include "engine/camerarig/Composer.h"
#include "engine/camerarig/PathCart.h"
#include "engine/camerarig/TrackedDolly.h"
#include "engine/camerarig/Transposer.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetCatalogue.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineSystem.h"
#include "timeline/BuiltinClips.h"

namespace engine {

// The strings are the names the types are registered under, so changing one breaks whatever refers
// to the type by its old name.
void RegisterAnimationTypes() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<Transposer>("Transposer");
    ComponentRegistry::Register<TrackedDolly>("TrackedDolly");
    ComponentRegistry::Register<Composer>("Composer");
    ComponentRegistry::Register<HardLookAt>("HardLookAt");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
    ComponentRegistry::Register<CameraPath>("CameraPath");
    ComponentRegistry::Register<PathCart>("PathCart");
    AssetCatalogue::RegisterType<AnimationClip>("AnimationClip");
    AssetCatalogue::RegisterType<AnimatorController>("AnimatorController");
    AssetCatalogue::RegisterType<TimelineAsset>("TimelineAsset");
    timeline::RegisterBuiltinTrackTypes();
}

// Each system is looked up first, so an engine that already got its AnimationSystem from the
// animation module keeps that one, the same one Animator::Enabled finds through GetSystem.
void AddAnimationSystems(Engine& engine) {
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem<AnimationSystem>();
    if (!engine.GetSystem<TimelineSystem>()) engine.AddSystem<TimelineSystem>();
    if (!engine.GetSystem<CameraRigSystem>()) engine.AddSystem<CameraRigSystem>();
}

} // namespace engine
