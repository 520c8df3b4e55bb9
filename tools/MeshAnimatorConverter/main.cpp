// MeshAnimatorConverter: bakes the enemies' mesh frame animations at build time.
//
//   MeshAnimatorConverter --out DIR [--stamp FILE]
//
// Builds the low-poly enemy of EnemyDesign.h as a skinned model (bones as scene objects, one
// skinned renderer for the whole body and one for each pre-split half), plays each animation of
// the design through the engine's animator, and writes per colour variant:
//   Enemy<Colour>_Idle.meshanim                the whole body's idle loop
//   Enemy<Colour>_Upper{Left,Center,Right}.meshanim, Enemy<Colour>_Lower{...}.meshanim
//                                              the halves' cut animations, one per attack side
//   Enemy<Colour>.template.json                the enemy: body, two inactive halves, hit effect
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EnemyDesign.h"
#include "EnemyModel.h"
#include "MeshAnimator/MeshAnimationFile.h"
#include "MeshAnimatorConverter.h"
#include "RegisterComponents.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SanitizerSettings.h"
#include "engine/io/AssetCatalogue.h"

namespace fs = std::filesystem;
using namespace enemy_design;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: MeshAnimatorConverter --out DIR [--stamp FILE]\n");
    return 2;
}

struct Baked {
    std::string suffix; // "Idle", "UpperLeft" ...
    Half half;
    bool whole;
    std::vector<std::shared_ptr<engine::Mesh>> frames;
};

} // namespace

int main(int argc, char** argv) {
    std::string outDir, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc) stamp = argv[++i];
        else return Usage();
    }
    if (outDir.empty()) return Usage();
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "MeshAnimatorConverter: cannot make %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();

    // Every engine type: the baked template holds colliders, bodies and slicing parts too.
    engine::RegisterModules(engine::AllModules());
    engine::Engine engine;
    // The converter drives the animator itself, frame by frame; with the animation system present
    // the animator joins it as in a game instead of warning that nothing advances it.
    engine::Assemble(engine, {engine::core::Module(), engine::io::Module(), engine::render::Module(),
                              engine::animation::Module(), engine::camerarig::Module(), engine::timeline::Module()});
    RegisterGameTypes();
    engine::ComponentRegistry::Instance().Register<MeshAnimatorConverter>();

    EnemyModel model = BuildEnemyModel(engine);
    auto& converter = model.root->AddComponent<MeshAnimatorConverter>();
    converter.animator = engine::Ref<engine::Animator>(model.animator);
    converter.frameCount = kFrameCount;

    // Geometry is baked once; the variants differ only in their vertex colours.
    std::vector<Baked> baked;
    baked.push_back({kIdle.name, Half::Upper, true, {}});
    for (const auto& a : kUpperCuts) baked.push_back({a.name, Half::Upper, false, {}});
    for (const auto& a : kLowerCuts) baked.push_back({a.name, Half::Lower, false, {}});
    for (size_t i = 0; i < baked.size(); ++i) {
        Baked& b = baked[i];
        auto target = std::make_shared<MeshAnimator::MeshAnimation>();
        ResetPose(model);
        converter.renderer = engine::Ref<engine::SkinnedMeshRenderer>(b.whole                 ? model.full
                                                                      : b.half == Half::Upper ? model.upper
                                                                                              : model.lower);
        converter.meshAnimation = engine::AssetRef<MeshAnimator::MeshAnimation>(target);
        converter.animationName = b.suffix;
        if (auto status = converter.Bake(); !status) {
            std::fprintf(stderr, "MeshAnimatorConverter: %s\n", status.ErrorMessage().c_str());
            return 1;
        }
        for (int f = 0; f < target->FrameCount(); ++f) b.frames.push_back(target->Frame(f));
        std::printf("MeshAnimatorConverter: [%zu/%zu] baked %s: %d frames of %zu vertices\n", i + 1, baked.size(),
                    b.suffix.c_str(), target->FrameCount(), b.frames[0]->VertexCount());
    }

    int written = 0;
    const int total = static_cast<int>(kVariants.size() * (baked.size() + 1));
    for (const Variant& variant : kVariants) {
        const std::string enemy = std::string("Enemy") + variant.name;
        for (const Baked& b : baked) {
            const auto& paints = b.whole                 ? model.fullPaints
                                 : b.half == Half::Upper ? model.upperPaints
                                                         : model.lowerPaints;
            const auto colors = VertexColors(paints, variant);
            for (const auto& frame : b.frames) frame->colors = colors;
            const std::string path = (fs::path(outDir) / (enemy + "_" + b.suffix + ".meshanim")).string();
            if (auto status = MeshAnimator::WriteMeshAnimationFile(path, b.frames); !status) {
                std::fprintf(stderr, "MeshAnimatorConverter: %s\n", status.ErrorMessage().c_str());
                return 1;
            }
            ++written;
        }
        const std::string templatePath = (fs::path(outDir) / (enemy + ".template.json")).string();
        std::ofstream out(templatePath, std::ios::trunc);
        out << EnemyTemplate(variant);
        if (!out) {
            std::fprintf(stderr, "MeshAnimatorConverter: %s: cannot write the template\n", templatePath.c_str());
            return 1;
        }
        ++written;
        std::printf("MeshAnimatorConverter: [%d/%d] wrote %s (%zu animations and its template)\n", written, total,
                    enemy.c_str(), baked.size());
    }
    // The hit sparks are alpha blended, not added: added light vanishes on the pale course.
    const std::string sparkPath = (fs::path(outDir) / "EnemySparkMaterial.asset.json").string();
    if (!(std::ofstream(sparkPath, std::ios::trunc) << "{ \"type\": \"Material\", \"fields\": { \"shader\": "
                                                       "\"UnlitTransparent\", \"color\": \"#ffffff\" } }\n")) {
        std::fprintf(stderr, "MeshAnimatorConverter: %s: cannot write the material\n", sparkPath.c_str());
        return 1;
    }
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "baked\n";
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("MeshAnimatorConverter: %d files in %s (%.0f ms)\n", written, outDir.c_str(), ms);
    return 0;
}
