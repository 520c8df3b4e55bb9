/*
 * Feeds broken content files to fuzz::LoadOne and checks the text of the refusal. Small builders
 * assemble the oversized or damaged JSON and binary input in memory, and a table pairs each input
 * with a fragment of the error it must get. The later tests pass several template files at once,
 * because their faults (a cycle, too much depth, too many objects) appear only when one template
 * instantiates another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LoaderFuzzing.h"
#include "TestSupport.h"

namespace {

// Reserves the full length first, as some cases ask for more than a million copies. Zero copies
// give an empty string.
std::string Repeat(const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// Gives members without the braces around them, so the caller supplies those: n = 2 makes "k0": 0,
// "k1": 0. The keys all differ, so none of them is a duplicate.
std::string WideMembers(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
    return out;
}

// A scene with `depth` objects each the only child of the one before.
std::string NestedChildren(size_t depth) {
    // Openers and closers are repeated equally often, which keeps the JSON valid at any depth. The
    // innermost {} is one more object, so depth 1 makes two objects.
    return "{\"objects\": [" + Repeat("{\"name\": \"n\", \"children\": [", depth) + "{}" + Repeat("]}", depth) + "]}";
}

// One valid triangle. `extra` is pasted inside the root object after the submeshes, so it must be
// empty or begin with a comma.
std::string Mesh(const std::string& extra) {
    return R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "submeshes": [[0,1,2]])" + extra + "}";
}

// An identity matrix except for its first element, which is pasted in as raw JSON: "1" keeps it
// valid, while a quoted string puts text where a number belongs. The leading comma lets it follow
// other members in Mesh().
std::string BindPose(const std::string& first) {
    return ", \"bindPoses\": [[" + first + ",0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]]";
}

// One broken file and the refusal expected for it; `what` only labels a failed check.
struct Case {
    const char* what;
    fuzz::Input input;
    const char* error; // a part of the one error
};

// A compact mesh animation header (docs in MeshAnimationFile.h) and a body of `bodyBytes` zeros.
std::string MeshAnim(uint32_t vertices, uint32_t frames, uint32_t submeshes, uint32_t colours, size_t bodyBytes) {
    // Ten characters of tag without a terminator, then five 32-bit values in the host's byte
    // order, the first of them fixed at 1: 30 bytes before the body.
    std::string b = "BWMESHANIM";
    for (uint32_t v : {1u, vertices, frames, submeshes, colours}) b.append(reinterpret_cast<const char*>(&v), 4);
    return b + std::string(bodyBytes, '\0');
}

std::string MeshAnimWithPosition(float x) {
    std::string b = MeshAnim(1, 1, 0, 0, 0);
    // One vertex in one frame takes six floats, 24 bytes. Only the first varies, so the position's
    // x is the sole fault when it is infinite.
    const float values[6] = {x, 0, 0, 0, 1, 0};
    b.append(reinterpret_cast<const char*>(values), sizeof values);
    return b;
}

// One frame of three vertices after a first submesh claiming `indices` indices; `rest` bytes follow.
std::string MeshAnimWithSubmesh(uint32_t indices, size_t rest) {
    // With `rest` = 76 the body has 4 + 76 = 80 bytes: two submesh counts of 4 bytes and three
    // vertices of 24. That satisfies the header's counts but leaves no room for the 16 indices
    // claimed, so the error has to come from reading the submesh.
    std::string b = MeshAnim(3, 1, 2, 0, 0);
    b.append(reinterpret_cast<const char*>(&indices), 4);
    return b + std::string(rest, '\0');
}

TEST(MalformedContent, EachFaultIsOneErrorNamingTheFileAndPlace) {
    // Sizes are picked so that the intended limit is the one hit. The 1,100,001 vertices take
    // about 8.8 MB, below the 16 MiB file limit, while the padded scene has 17 MiB of spaces.
    // Repeated list pieces end in a comma, so one more element closes the list: 70000 + 1 = 70001.
    const std::vector<Case> cases = {
        {"20,000 nested children", {"Deep.scene.json", NestedChildren(20000)}, "nest deeper than 64 levels"},
        {"a 50,000-deep asset",
         {"Deep.asset.json",
          "{\"type\": \"LevelsData\", \"fields\": {\"_levels\": " + Repeat("[", 50000) + Repeat("]", 50000) + "}}"},
         "line 1: arrays and objects nest deeper than 64 levels"},
        {"an object of 100,000 members (the parser's time grows with their square)",
         {"Wide.asset.json", "{\"type\": \"Material\", " + WideMembers(100000) + "}"},
         "line 1: an object has more than 256 members"},
        {"a template holding itself",
         {"Loop.template.json", R"({"root": {"name": "Loop", "children": [{"template": "Loop"}]}})"},
         "/root/children/0/template: template 'Loop' instantiates itself: 'Loop' -> 'Loop'"},
        {"a number beyond float range",
         {"Far.scene.json", R"({"objects": [{"position": [1e39, 0, 0]}]})"},
         "/objects/0/position/0: expected a finite number within float range"},
        {"a uniform scale beyond float range",
         {"Far.scene.json", R"({"objects": [{"scale": -1e39}]})"},
         "/objects/0/scale: expected a finite number within float range"},
        {"a number beyond double range",
         {"Far.asset.json", R"({"type": "Material", "fields": {"color": [1e400, 0, 0]}})"},
         "not valid JSON: number overflow parsing '1e400'"},
        {"a zero quaternion",
         {"Zero.scene.json", R"({"objects": [{"rotation": [0, 0, 0, 0]}]})"},
         "/objects/0/rotation: a rotation quaternion cannot be all zeros"},
        {"a handle of strings",
         {"Handle.scene.json", R"({"objects": [{"id": 1, "components": [{"type": "PlayableDirector",
            "fields": {"bindings": [{"track": "a", "target": {"handle": ["x", -1]}}]}}]}]})"},
         "/objects/0/components/0/fields/bindings/0/target: a handle is [index, generation]"},
        {"an integer beyond 63 bits",
         {"Wide.scene.json", R"({"objects": [{"layer": 18446744073709551615}]})"},
         "/objects/0/layer: expected a 32-bit integer"},
        {"an id beyond 64 bits",
         {"Id.scene.json", R"({"objects": [{"id": 18446744073709551615}]})"},
         "/objects/0/id: expected an integer id"},
        {"a list past its limit",
         {"Long.asset.json", "{\"type\": \"LevelsData\", \"fields\": {\"_levels\": [" + Repeat("{},", 70000) + "{}]}}"},
         "/fields/_levels: a list holds at most 65536 elements, got 70001"},
        {"too many components",
         {"Busy.scene.json",
          "{\"objects\": [{\"components\": [" + Repeat("{\"type\": \"Transform\"},", 300) + "{}]}]}"},
         "/objects/0/components: an object holds at most 256 components"},
        {"a bone weight of 1e39",
         {"Skin.mesh.json",
          Mesh(
              R"(, "boneWeights": [{"index": [0], "weight": [1e39]}, {"index": [0], "weight": [1]}, {"index": [0], "weight": [1]}])" +
              BindPose("1"))},
         "/boneWeights/0/weight/0: expected a number in 0 .. 1"},
        {"a bone index beyond 16 bits",
         {"Skin.mesh.json", Mesh(R"(, "boneWeights": [{"index": [70000], "weight": [1]}])")},
         "/boneWeights/0/index/0: expected a whole number 0..65535"},
        {"bone weights that are not lists",
         {"Skin.mesh.json", Mesh(R"(, "boneWeights": [{"index": 3, "weight": 1}])")},
         "/boneWeights/0: each entry is"},
        {"a bind pose of text", {"Skin.mesh.json", Mesh(BindPose("\"a\""))}, "/bindPoses/0/0: expected a number"},
        {"a vertex far from the origin",
         {"Far.mesh.json", R"({"positions": [[0,0,1e7]]})"},
         "/positions/0/2: expected a number in -1e+06 .. 1e+06"},
        {"a negative index",
         {"Bad.mesh.json", R"({"positions": [[0,0,0]], "submeshes": [[0,0,-1]]})"},
         "/submeshes/0/2: expected a whole number 0..4294967295"},
        {"more vertices than a mesh holds",
         {"Big.mesh.json", "{\"positions\": [" + Repeat("[0,0,0],", 1100000) + "[0,0,0]]}"},
         "/positions: a mesh holds at most 1048576 of these"},
        {"a file past the size limit",
         {"Huge.scene.json", "{\"objects\": []}" + std::string(17 << 20, ' ')},
         "the file is larger than 16 MiB"},
        {"a mesh animation header promising more than the file holds",
         {"Anim.meshanim", MeshAnim(1000, 16000, 0, 0, 24)},
         "the file is shorter than its header's counts need"},
        {"a mesh animation with a colour flag of 7",
         {"Anim.meshanim", MeshAnim(1, 1, 0, 7, 24)},
         "the header's counts are out of range"},
        {"a mesh animation position of infinity",
         {"Anim.meshanim", MeshAnimWithPosition(HUGE_VALF)},
         "frame 0 has a position that is not finite"},
        {"a mesh animation submesh longer than the file",
         {"Anim.meshanim", MeshAnimWithSubmesh(16, 76)},
         "submesh 0 is cut short"},
    };
    // The cases share this folder and some reuse a file name, such as Skin.mesh.json, so they have
    // to run one after another.
    test::TempDir work;
    for (const auto& c : cases) {
        const std::string error = fuzz::LoadOne(c.input, work.Path());
        // The full path followed by a colon must appear in the error. An input that loads gives an
        // empty error and fails here too.
        EXPECT_NE(error.find(work.Path() + "/" + c.input.fileName + ": "), std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

TEST(MalformedContent, TemplatesInstantiatingEachOtherNameTheCycle) {
    test::TempDir work;
    // CycleA reaches CycleB two children down, CycleB has CycleC as a child, and the root of
    // CycleC is CycleA again. Only CycleA is loaded directly; the other two are passed along for
    // it to find.
    const fuzz::Input a{"CycleA.template.json",
                        R"({"root": {"children": [{"name": "x", "children": [{"template": "CycleB"}]}]}})"};
    const fuzz::Input b{"CycleB.template.json", R"({"root": {"children": [{"template": "CycleC"}]}})"};
    const fuzz::Input c{"CycleC.template.json", R"({"root": {"template": "CycleA"}})"};
    const std::string error = fuzz::LoadOne(a, work.Path(), {b, c});
    // The error names the file whose reference closes the loop, not the one loaded first, and the
    // chain starts and ends with the same template.
    EXPECT_NE(error.find("CycleC.template.json: /root/template: template 'CycleA' instantiates itself: "
                         "'CycleA' -> 'CycleB' -> 'CycleC' -> 'CycleA'"),
              std::string::npos)
        << error;
}

TEST(MalformedContent, ObjectsNestedThroughTemplatesPastTheLimitAreRefused) {
    // 25 nested children, the innermost an instance of a template of 25 more.
    test::TempDir work;
    // Wraps `innermost` in 25 objects, which makes 26 levels. Each file alone therefore stays
    // below the limit of 48 objects, and its brackets stay below the JSON limit of 64.
    auto nested = [](const std::string& innermost) {
        return "{\"root\": " + Repeat("{\"children\": [", 25) + innermost + Repeat("]}", 25) + "}";
    };
    const fuzz::Input outer{"Outer.template.json", nested("{\"template\": \"Inner\"}")};
    const fuzz::Input inner{"Inner.template.json", nested("{}")};
    const std::string error = fuzz::LoadOne(outer, work.Path(), {inner});
    // The root of Inner takes the place of Outer's innermost object, at level 26. Its descendant
    // 23 steps down is at level 49, the first past 48, so that is the place named.
    EXPECT_NE(error.find("Inner.template.json: /root" + Repeat("/children/0", 23) +
                         ": objects nest deeper than 48 levels (counting the trees of template instances)"),
              std::string::npos)
        << error;
}

TEST(MalformedContent, ATemplateTreeMultipliedPastTheObjectLimitIsRefused) {
    // Each level instantiates the next 20 times: 20^5 objects from five small files.
    test::TempDir work;
    std::vector<fuzz::Input> levels;
    // Fan1 to Fan4 hold 20 instances of the next template and Fan5 holds 20 plain objects. Five
    // levels are needed: four make 20 + 400 + 8000 + 160000 = 168420 objects below the root, still
    // under the limit, and the fifth would add 3.2 million.
    for (int i = 1; i <= 5; ++i) {
        const std::string child = i < 5 ? "{\"template\": \"Fan" + std::to_string(i + 1) + "\"}," : "{},";
        std::string children = Repeat(child, 20);
        // Drops the comma after the last child, which JSON does not allow.
        children.pop_back();
        levels.push_back(
            {"Fan" + std::to_string(i) + ".template.json", "{\"root\": {\"children\": [" + children + "]}}"});
    }
    // Copied before the erase below, which destroys the first element; `levels` is then left with
    // Fan2 to Fan5 as the accompanying files.
    const fuzz::Input top = levels.front();
    levels.erase(levels.begin());
    const std::string error = fuzz::LoadOne(top, work.Path(), levels);
    EXPECT_NE(error.find("the build makes more than 200000 objects"), std::string::npos) << error;
}

} // namespace
