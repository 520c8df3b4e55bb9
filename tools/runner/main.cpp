// Makes the runner's content from the sources in this folder: the skinned figure, the two blades,
// the materials, the animation clips with their events, the animator controller and the runner
// template. Usage: runner_content OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "Clips.h"
#include "Geometry.h"
#include "Rig.h"
#include "Template.h"

namespace fs = std::filesystem;
using namespace runner_content;
using content_tools::WriteIfChanged;

namespace {

// The figure: a dark body with an accent sash and headband, each box moving with one bone.
Json RunnerBody() {
    const Rgb body = Hex(0x1f2233), limb = Hex(0x272b3f), skin = Hex(0x323648), accent = Hex(0xff4d5e),
              visor = Hex(0x9ff6ff), boot = Hex(0x14151f);
    const int hips = static_cast<int>(BoneIndex("Hips")), spine = static_cast<int>(BoneIndex("Spine")),
              head = static_cast<int>(BoneIndex("Head"));
    MeshBuilder m;
    m.Box({0, 0.93, 0}, {0.34, 0.2, 0.22}, body, hips);
    m.Box({0, 1.31, 0}, {0.42, 0.46, 0.26}, body, spine);
    m.Box({0, 1.1, 0}, {0.44, 0.07, 0.28}, accent, spine);
    m.Box({0, 1.5, -0.15}, {0.3, 0.12, 0.06}, accent, spine); // scarf knot on the back
    m.Box({0, 1.75, 0}, {0.26, 0.28, 0.26}, skin, head);
    m.Box({0, 1.82, 0}, {0.28, 0.05, 0.28}, accent, head);
    m.Box({0, 1.75, 0.132}, {0.18, 0.04, 0.01}, visor, head);
    for (int side : {-1, 1}) {
        const char* arm = side < 0 ? "ArmL" : "ArmR";
        const char* hand = side < 0 ? "HandL" : "HandR";
        const char* leg = side < 0 ? "LegL" : "LegR";
        const double x = 0.29 * side, lx = 0.12 * side;
        m.Box({x, 1.3, 0}, {0.12, 0.46, 0.12}, limb, static_cast<int>(BoneIndex(arm)));
        m.Box({x, 1.02, 0}, {0.11, 0.12, 0.11}, skin, static_cast<int>(BoneIndex(hand)));
        m.Box({lx, 0.5, 0}, {0.15, 0.8, 0.16}, limb, static_cast<int>(BoneIndex(leg)));
        m.Box({lx, 0.05, 0.05}, {0.16, 0.1, 0.28}, boot, static_cast<int>(BoneIndex(leg)));
    }
    std::vector<V3> rest;
    for (size_t i = 0; i < RunnerBones().size(); ++i) rest.push_back(BoneModelPosition(i));
    return m.ToJson(rest);
}

// A blade along +Z from the grip: submesh 0 the handle and guard, submesh 1 the blade that fury
// recolours.
Json BladeMesh(double length) {
    MeshBuilder m(2);
    const Rgb handle = Hex(0x2a2230), guard = Hex(0xffc860), edge = Hex(0xe8fbff);
    m.Box({0, 0, 0.0}, {0.035, 0.035, 0.2}, handle, -1, 0);
    m.Box({0, 0, 0.11}, {0.03, 0.12, 0.03}, guard, -1, 0);
    m.Blade(0.125, 0.125 + length, 0.09, 0.02, 0.14, edge, 1);
    return m.ToJson();
}

Json Material(const char* shader, const char* color, bool doubleSided = false) {
    Json fields = Json::Object();
    fields.Set("shader", shader).Set("color", color);
    if (doubleSided) fields.Set("doubleSided", true);
    Json root = Json::Object();
    root.Set("type", "Material").Set("fields", fields);
    return root;
}

int written = 0;
bool Write(const fs::path& dir, const std::string& file, const Json& json) {
    return WriteIfChanged(dir / file, json, "runner_content", written);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: runner_content OUTPUT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "runner_content: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    std::printf("runner_content: meshes\n");
    ok &= Write(dir, "RunnerBody.mesh.json", RunnerBody());
    ok &= Write(dir, "RunnerBladeL.mesh.json", BladeMesh(0.62));
    ok &= Write(dir, "RunnerBladeR.mesh.json", BladeMesh(0.85));
    std::printf("runner_content: materials\n");
    ok &= Write(dir, "RunnerBodyMaterial.asset.json", Material("Lit", "#ffffff"));
    ok &= Write(dir, "RunnerBladeMaterial.asset.json", Material("Lit", "#ffffff", true));
    // Alpha blended with a white material, so trails and sparks take their authored colours: added
    // light would vanish on the pale course.
    ok &= Write(dir, "RunnerTrailMaterial.asset.json", Material("UnlitTransparent", "#ffffff"));
    ok &= Write(dir, "RunnerFurySparkMaterial.asset.json", Material("UnlitTransparent", "#ffffff"));
    std::printf("runner_content: animation clips and controller\n");
    for (const NamedAsset& clip : RunnerClips()) ok &= Write(dir, clip.name + ".asset.json", clip.json);
    const NamedAsset controller = RunnerController();
    ok &= Write(dir, controller.name + ".asset.json", controller.json);
    std::printf("runner_content: template\n");
    ok &= Write(dir, "Runner.template.json", RunnerTemplate());
    std::printf("runner_content: %d file(s) written to %s\n", written, dir.string().c_str());
    return ok ? 0 : 1;
}
