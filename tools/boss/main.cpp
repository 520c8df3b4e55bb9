// Makes the boss's content from BossDesign.h: one skinned body per accent colour of the enemies'
// palette, the idle and death clips, the animator controller, the materials and one template per
// colour, Boss<Colour>. Usage: boss_content OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "BossContent.h"
#include "Palette.h"

namespace fs = std::filesystem;
using namespace boss_design;

namespace {

// WriteIfChanged raises this only when a file's bytes differ, so a second run with the same tables
// ends by reporting 0 files written and still exits with 0.
int written = 0;

bool Write(const fs::path& dir, const std::string& file, const Json& json) {
    return WriteIfChanged(dir / file, json, "boss_content", written);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: boss_content OUTPUT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing. It makes missing
    // parents too, and a directory that already exists is not an error, so reruns into the same
    // place work.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "boss_content: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The &= below evaluates its right side even when ok is already false, so one failed write
    // does not stop the later files from being tried. The failure is kept until the end and
    // becomes exit code 1, while a wrong argument count gives 2.
    bool ok = true;
    std::printf("boss_content: clips, controller and materials\n");
    for (const NamedAsset& clip : Clips()) ok &= Write(dir, clip.name + ".asset.json", clip.json);
    const NamedAsset controller = Controller();
    ok &= Write(dir, controller.name + ".asset.json", controller.json);
    for (const NamedAsset& material : Materials()) ok &= Write(dir, material.name + ".asset.json", material.json);
    ok &= Write(dir, "BossKnife.mesh.json", KnifeMesh());
    const size_t total = content_tools::kPalette.size();
    for (size_t i = 0; i < total; ++i) {
        const content_tools::PaletteColour& colour = content_tools::kPalette[i];
        const Rgb accent{colour.r, colour.g, colour.b};
        const std::string boss = std::string("Boss") + colour.name;
        ok &= Write(dir, boss + "_Body.mesh.json", BodyMesh(accent));
        ok &= Write(dir, boss + ".template.json", Template(colour.name, accent));
        std::printf("boss_content: [%zu/%zu] %s\n", i + 1, total, boss.c_str());
    }
    std::printf("boss_content: %d file(s) written to %s\n", written, dir.string().c_str());
    return ok ? 0 : 1;
}
