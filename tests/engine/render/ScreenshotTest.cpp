// A small scene rendered offscreen (Mesa) and checked at a few pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"
#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawList.h"
#include "render/gl/RenderDevice.h"

using namespace engine;
using render_test::MakeMaterial;

namespace {

// The pixel positions further down are written for this size. The textured screen quad from x = 50
// to 90 ends at the right edge, and H - 10 is row 150, just under the top. A new size means going
// through those numbers again.
constexpr int W = 90, H = 160;

struct Rgb {
    int r, g, b;
};
// Cuts the screen point down to a whole pixel and splits the packed value, with red in the top
// byte and alpha in the lowest, which is dropped. 0xcfe3f5ff gives 207, 227, 245. Nothing here
// checks the range, so the point has to lie inside the frame.
Rgb At(const FrameImage& img, Vec3 screen) {
    const uint32_t p = img.Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {static_cast<int>(p >> 24), static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255)};
}
// The byte a linear value should show as in the picture: 0.5 becomes 188, not 128. The clamp comes
// first because light sums can pass 1, which the target can't hold.
int Byte(float linear) { return static_cast<int>(std::lround(LinearToSrgb(std::clamp(linear, 0.0f, 1.0f)) * 255)); }

class ScreenshotTest : public render_test::OffscreenEngineTest {
protected:
    ScreenshotTest() : OffscreenEngineTest(W, H) {}

    // Gives the object one submesh's worth of material. Passing the same mesh or material pointer
    // to several calls makes the renderers share it, which the stream and batching tests depend
    // on.
    SceneObject& MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos,
                            int layer = 0) {
        SceneObject& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.SetPosition(pos);
        o.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
        o.AddComponent<MeshRenderer>().materials = {AssetRef<Material>(std::move(mat))};
        return o;
    }
    // A camera at the origin, looking down +z, that clears to `background`.
    Camera& AddCamera(Color background) {
        Camera& cam = engine->CreateObject("Camera").AddComponent<Camera>();
        cam.backgroundColor = background;
        return cam;
    }
    // Particles emitted all at once in the first frame, in front of a camera at the origin.
    void Burst(int count) {
        SceneObject& fx = engine->CreateObject("Particles");
        fx.SetPosition({0, 0, 4});
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.bursts = {{0, count, 1, 0.01f}};
        // With the steady rate at zero the burst is the only source, so the tests can compare the
        // particle statistic with `count` exactly.
        ps.rateOverTime = 0;
    }
};

// The objects stand apart on screen, so one captured picture answers several questions, and each
// sample point comes from projecting an object's position through the base camera. The later
// stages change the same scene: the stream is recoloured first, then the overlay is taken out of
// the stack.
TEST_F(ScreenshotTest, DrawsLitFacesStreamsOverlaysAndLayers) {
    const Color background(0.1f, 0.2f, 0.3f);
    SceneObject& camObj = engine->CreateObject("Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = background;
    // Two cleared bits leave the mask 0xffffff9f. Without the second one the base camera would
    // draw the yellow quad itself, and the overlay check would no longer show which camera drew
    // it.
    cam.cullingMask = ~(1u << 5) & ~(1u << 6); // skips layer 5; layer 6 is the overlay's
    auto& stack = camObj.AddComponent<CameraRenderSettings>();

    SceneObject& overlayObj = engine->CreateObject("Overlay camera");
    Camera& overlay = overlayObj.AddComponent<Camera>();
    overlay.cullingMask = 1u << 6;
    overlayObj.AddComponent<CameraRenderSettings>().renderType = CameraRenderType::Overlay;
    // The overlay camera reaches the picture through this list. Clearing it further down removes
    // the yellow quad although the camera object still exists.
    stack.cameraStack = {Ref<Camera>(overlay)};

    SceneObject& lightObj = engine->CreateObject("Light");
    lightObj.SetRotation(Quat(1, 0, 0, 0)); // shines along +Z, onto faces looking at the camera
    Light& light = lightObj.AddComponent<Light>();
    light.intensity = 0.5f;
    auto& settings = engine->CreateObject("Settings").AddComponent<RenderSettings>();
    settings.ambientLight = Color(0.2f, 0.2f, 0.2f);

    const Color red(0.8f, 0.1f, 0.1f);
    SceneObject& cube = MeshObject("Cube", render_test::Cube(), MakeMaterial("Lit", red), {-0.7f, 1.2f, 5});

    // One shared quad, two renderers: the left one has its own colour stream.
    auto shared = render_test::Quad(0.4f, "shared quad");
    auto unlitWhite = MakeMaterial("Unlit", Color::White());
    SceneObject& withStreams = MeshObject("With streams", shared, unlitWhite, {-0.6f, 0, 5});
    SceneObject& plain = MeshObject("Plain", shared, unlitWhite, {0.6f, 0, 5});
    auto streams = std::make_shared<Mesh>();
    streams->positions = shared->positions;
    // Four colours for the quad's four vertices. The count has to match the mesh the stream is
    // laid over: a stream of three is turned down in the next test.
    streams->colors.assign(4, Color(0, 1, 0, 1));
    withStreams.GetComponent<MeshRenderer>()->SetAdditionalVertexStreams(streams);

    // Layer 5 is skipped by the base camera; layer 6 is drawn by the overlay over a nearer quad.
    SceneObject& skipped =
        MeshObject("Skipped", render_test::Quad(0.4f), MakeMaterial("Unlit", Color(1, 0, 1)), {0.6f, 1.2f, 5}, 5);
    SceneObject& nearBlue =
        MeshObject("Near", render_test::Quad(0.3f), MakeMaterial("Unlit", Color(0, 0, 1)), {0, -1.2f, 3});
    // Exactly twice as far along the same line as the blue quad: (0, -1.2, 3) doubled is (0, -2.4,
    // 6). Both centres project to one pixel, where a depth test shared between the cameras would
    // let blue win.
    MeshObject("Far overlay", render_test::Quad(1.0f), MakeMaterial("Unlit", Color(1, 1, 0)), {0, -2.4f, 6}, 6);

    engine->RunFrames(2);
    const FrameImage img = renderer->CaptureFrame();
    ASSERT_EQ(img.width, W);
    ASSERT_EQ(img.height, H);

    // The cube's face towards the camera: colour x (ambient + light), in linear space, shown as sRGB.
    const Color lr = ToLinear(red);
    const float amb = SrgbToLinear(0.2f);
    // The cube's centre is projected, but the pixel there shows the near face, which the line of
    // sight crosses first. For red, 0.8 is about 0.604 linear, times 0.533 of light gives 0.322,
    // which shows as about 154.
    const Rgb face = At(img, cam.WorldToScreenPoint(cube.Position()));
    EXPECT_NEAR(face.r, Byte(lr.r * (amb + 0.5f)), 3);
    EXPECT_NEAR(face.g, Byte(lr.g * (amb + 0.5f)), 3);
    EXPECT_NEAR(face.b, Byte(lr.b * (amb + 0.5f)), 3);

    const Rgb green = At(img, cam.WorldToScreenPoint(withStreams.Position()));
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    const Rgb white = At(img, cam.WorldToScreenPoint(plain.Position()));
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 255);
    EXPECT_EQ(white.b, 255);
    // Had the stream been written into the mesh, the plain quad would have turned green as well.
    EXPECT_EQ(shared->colors[0], Color::White()) << "the shared mesh is unchanged";

    const Rgb bg = At(img, cam.WorldToScreenPoint(skipped.Position()));
    // The background is given in sRGB and comes back as such, so it is scaled directly and not
    // passed through Byte(). 0.1 x 255 is 25.5, which may round either way, hence the tolerance of
    // 1.
    EXPECT_NEAR(bg.r, static_cast<int>(std::lround(background.r * 255)), 1);
    EXPECT_NEAR(bg.g, static_cast<int>(std::lround(background.g * 255)), 1);
    EXPECT_NEAR(bg.b, static_cast<int>(std::lround(background.b * 255)), 1);

    const Rgb yellow = At(img, cam.WorldToScreenPoint(nearBlue.Position()));
    EXPECT_EQ(yellow.r, 255);
    EXPECT_EQ(yellow.g, 255);
    EXPECT_EQ(yellow.b, 0);

    // Recolouring the stream (as the blades do on every cut) shows at the next frame.
    streams->colors.assign(4, Color(1, 0, 0, 1));
    // The renderer keeps the same Mesh pointer, so nothing but this call tells it that the
    // contents differ from those it has already drawn.
    streams->MarkChanged();
    engine->RunFrames(1);
    const Rgb recoloured = At(renderer->CaptureFrame(), cam.WorldToScreenPoint(withStreams.Position()));
    EXPECT_EQ(recoloured.r, 255);
    EXPECT_EQ(recoloured.g, 0);

    // Emptying the stack at run time: the nearer blue quad shows again.
    stack.cameraStack.clear();
    engine->RunFrames(1);
    const Rgb blue = At(renderer->CaptureFrame(), cam.WorldToScreenPoint(nearBlue.Position()));
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);

    test::TempDir dir;
    const std::string path = dir.File("screenshot.png");
    ASSERT_TRUE(renderer->SaveScreenshot(path).Ok());
    // Shows only that a file with some content was written; the picture in it is not read back.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(ScreenshotTest, BadMeshesAreRejectedNamingTheAssetAndNotDrawn) {
    Camera& cam = AddCamera(Color::Black());
    auto bad = render_test::Quad(0.5f, "broken quad");
    // With the two pushes below this makes one more triangle, 7, 0, 1. The quad's vertices are 0
    // to 3, so it is the 7 that makes the mesh unusable.
    bad->submeshes[0].indices.push_back(7); // out of range (and not a whole triangle)
    bad->submeshes[0].indices.push_back(0);
    bad->submeshes[0].indices.push_back(1);
    SceneObject& o = MeshObject("Broken", bad, MakeMaterial("Unlit", Color::White()), {0, 0, 3});

    auto shared = render_test::Quad(0.5f, "blade");
    SceneObject& s = MeshObject("Streams", shared, MakeMaterial("Unlit", Color::White()), {0, 1.5f, 3});
    auto streams = std::make_shared<Mesh>();
    // The stream mesh is built by hand and gets its name here; the error checked at the end has to
    // quote it.
    AssetCatalogue::Stamp(*streams, "blade streams", "");
    streams->colors.assign(3, Color(1, 0, 0)); // one short
    s.GetComponent<MeshRenderer>()->SetAdditionalVertexStreams(streams);

    LogCapture log;
    // Three frames, so that an error repeated per frame would give six lines where two are
    // expected. The capture is opened before the first of them so that none is missed.
    engine->RunFrames(3);
    const FrameImage img = renderer->CaptureFrame();
    // A drawn white quad would give 255 here; 0 is the black background.
    EXPECT_EQ(At(img, cam.WorldToScreenPoint(o.Position())).r, 0);
    const Rgb streamed = At(img, cam.WorldToScreenPoint(s.Position()));
    // Green tells the two outcomes apart: the shared white has 255 of it, the red stream none.
    EXPECT_EQ(streamed.g, 255) << "the short stream is ignored, the shared colours draw";
    const auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "one error each, not one per frame";
    EXPECT_NE(errors[0].find("mesh 'broken quad'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'blade streams'"), std::string::npos) << errors[1];
    // The closing quote matters: 'blade' does not match inside 'blade streams', so this proves
    // that the message names the mesh as well as its stream.
    EXPECT_NE(errors[1].find("'blade'"), std::string::npos) << errors[1];
}

TEST_F(ScreenshotTest, ShaderErrorsCarryTheDriversMessage) {
    // Only the fragment source is faulty, so the message has to blame that stage. `program` starts
    // at 0 and must still be 0 after the failure, leaving the caller no handle to delete.
    GLuint program = 0;
    const Status s = LinkProgram("Broken", "void main() { gl_Position = vec4(0.0); }",
                                 "out vec4 o; void main() { o = vec4(undefinedThing); }", false, program);
    ASSERT_FALSE(s.Ok());
    // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
    EXPECT_EQ(s.ErrorMessage().rfind("shader Broken: fragment stage: ", 0), 0u) << s.ErrorMessage();
    EXPECT_NE(s.ErrorMessage().find("undefinedThing"), std::string::npos)
        << "the driver's own words: " << s.ErrorMessage();
    EXPECT_EQ(program, 0u);
}

TEST_F(ScreenshotTest, FrameTimeOverlayDrawsInTheTopLeftCorner) {
    AddCamera(Color::White());
    engine->RunFrames(1);
    // The same pixel before the overlay is switched on, so the dark value further down can only
    // come from the panel. Rows count from the bottom, which puts H - 10 near the top.
    EXPECT_EQ(renderer->CaptureFrame().Pixel(6, H - 10), 0xffffffffu);
    renderer->SetOverlayVisible(true);
    for (int i = 0; i < 5; ++i) renderer->ReportFrameTime(10.0 + i);
    engine->RunFrames(1);
    const FrameImage img = renderer->CaptureFrame();
    EXPECT_LT(img.Pixel(6, H - 10) >> 24, 0xc0u) << "the overlay's dark panel";
    EXPECT_EQ(img.Pixel(W - 2, 2), 0xffffffffu) << "the rest of the frame is untouched";
}

// The first frame drawn on a new target clears to the camera's colour, sRGB-encoded like every
// frame after it (it once came out paler: the linear value unencoded).
TEST_F(ScreenshotTest, TheFirstFrameOnANewTargetClearsToTheCamerasColour) {
    Color sky;
    ASSERT_TRUE(Color::FromHex("#cfe3f5", sky));
    AddCamera(sky);
    engine->RunFrames(1);
    // The hex digits come back exactly, with ff for alpha behind them. Both frames are held to the
    // same constant without a tolerance, so a first frame that differs even by one step is caught.
    EXPECT_EQ(renderer->CaptureFrame().Pixel(2, 2), 0xcfe3f5ffu);
    engine->RunFrames(1);
    EXPECT_EQ(renderer->CaptureFrame().Pixel(2, 2), 0xcfe3f5ffu);
}

// A run that pictures only its last frame turns drawing off before it: those frames simulate (the
// particles here) and leave the picture alone.
TEST_F(ScreenshotTest, FramesWithDrawingOffSimulateWithoutDrawing) {
    Camera& cam = AddCamera(Color::White());
    // Leaves a white picture behind. The camera turns black only after drawing is off, so a frame
    // drawn by mistake would show up as 0x000000ff.
    engine->RunFrames(1);
    renderer->SetDrawing(false);
    cam.backgroundColor = Color::Black();
    Burst(30);
    engine->RunFrames(2);
    EXPECT_EQ(renderer->Stats().particles, 30);
    EXPECT_EQ(renderer->CaptureFrame().Pixel(2, 2), 0xffffffffu) << "still the last drawn frame";
    renderer->SetDrawing(true);
    engine->RunFrames(1);
    EXPECT_EQ(renderer->CaptureFrame().Pixel(2, 2), 0x000000ffu);
}

// An overlay camera that draws over the interface (a celebration's confetti) lies over the screen
// list, where one in the stack like the others lies under it.
TEST_F(ScreenshotTest, AnOverlayCameraThatDrawsOverTheInterfaceLiesOverTheScreenList) {
    // Both rounds run in one engine with the same scene and differ in a single flag. The expected
    // colours swap: green on top when the flag is set, the red window when it is not.
    for (bool over : {false, true}) {
        SCOPED_TRACE(over);
        Camera& cam = AddCamera(Color::Black());
        // The base camera leaves out the confetti's layer, so any green in the picture was drawn
        // by the overlay camera.
        cam.cullingMask = ~(1u << 6);
        auto& stack = cam.Owner().AddComponent<CameraRenderSettings>();
        SceneObject& confettiCamera = engine->CreateObject("Confetti camera");
        Camera& confetti = confettiCamera.AddComponent<Camera>();
        confetti.cullingMask = 1u << 6;
        auto& settings = confettiCamera.AddComponent<CameraRenderSettings>();
        settings.renderType = CameraRenderType::Overlay;
        settings.drawOverInterface = over;
        stack.cameraStack = {Ref<Camera>(confetti)};
        SceneObject& piece =
            MeshObject("Confetti", render_test::Quad(0.3f), MakeMaterial("Unlit", Color(0, 1, 0)), {0, 0, 3}, 6);
        renderer->ScreenOverlay().AddQuad({0, 0}, {W, H}, Color(1, 0, 0, 1)); // a window over everything
        engine->RunFrames(1);
        const Rgb at = At(renderer->CaptureFrame(), cam.WorldToScreenPoint(piece.Position()));
        EXPECT_EQ(at.g, over ? 255 : 0);
        EXPECT_EQ(at.r, over ? 0 : 255);
        // The round's objects have to go before the next one adds its own, or the second round
        // would run with two base cameras and two green quads. The references taken above are dead
        // from here on.
        Destroy(cam.Owner());
        Destroy(confettiCamera);
        Destroy(piece);
        engine->RunFrames(1);
    }
}

TEST_F(ScreenshotTest, ScreenDrawListLiesOverTheCamerasForOneFrame) {
    AddCamera(Color::Black());
    MeshObject("Near quad", render_test::Quad(2), MakeMaterial("Unlit", Color(0, 0, 1)), {0, 0, 1});
    auto checker = Texture::Solid(2, 1, 255, 255, 255);
    // Four bytes to a texel, so index 4 is the red of the second one: 255, 255, 255 becomes 0,
    // 255, 255.
    checker->pixels[4] = 0; // the right texel is cyan
    // Without smoothing the colour changes sharply at x = 70, the middle of the quad, so x = 60
    // reads pure white and x = 80 pure cyan.
    checker->filter = TextureFilter::Point;
    auto& list = renderer->ScreenOverlay();
    list.AddQuad({0, 0}, {40, 40}, Color(1, 0, 0, 1));
    // Only a raw pointer is handed over, so `checker` stays in scope until the frame has been
    // drawn.
    list.AddQuad({50, 0}, {90, 40}, Color(1, 1, 1, 1), checker.get());
    list.AddQuad({0, 100}, {40, 140}, Color(1, 1, 1, 0.5f)); // half white over blue
    engine->RunFrames(1);
    const FrameImage img = renderer->CaptureFrame();
    EXPECT_EQ(img.Pixel(20, 20), 0xff0000ffu) << "over the camera's blue quad";
    EXPECT_EQ(img.Pixel(60, 20), 0xffffffffu);
    EXPECT_EQ(img.Pixel(80, 20), 0x00ffffffu);
    const uint32_t mixed = img.Pixel(20, 120);
    // Blended in linear space: half of white over blue is 0.5 linear red, about 188 in sRGB.
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 188, 2);
    // Blue is full in both layers, so half of each still adds up to 255; red is the channel that
    // shows the blend.
    EXPECT_EQ(mixed >> 8 & 255, 255u);
    EXPECT_TRUE(list.Empty()) << "the list holds one frame";
    // Nothing was added for this frame, so the camera's blue quad is back where the red one lay.
    engine->RunFrames(1);
    EXPECT_EQ(renderer->CaptureFrame().Pixel(20, 20), 0x0000ffffu);
}

TEST_F(ScreenshotTest, InstancesBatchAndParticlesDraw) {
    AddCamera(Color::Black());
    auto mesh = render_test::Cube();
    auto mat = MakeMaterial("Lit", Color::White());
    // Five columns from x = -2 to 2 and four rows from y = -1.5 to 1.5. The cubes share one mesh
    // and one material object, which is what lets them go into a single draw.
    for (int i = 0; i < 20; ++i)
        MeshObject("Cube", mesh, mat, {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 1.5f, 8});
    Burst(50);
    engine->RunFrames(2);
    const RenderStats& st = renderer->Stats();
    // Twenty cubes and the particle system.
    EXPECT_EQ(st.visibleRenderers, 21);
    EXPECT_EQ(st.particles, 50);
    EXPECT_EQ(st.drawCalls, 2) << "20 equal cubes in one instanced draw, the particles in another";
    // The particles' draw is not counted as instanced, so a second one here would mean that the
    // cubes had been split.
    EXPECT_EQ(st.instancedDraws, 1);
}

// A plain test without the fixture, because it needs a context of another kind. `b` is declared
// before the engine and so destroyed after it, which keeps the backend alive for as long as the
// renderer attached to it.
TEST(ScreenshotEsTest, TheShadersServeOpenGlEs3) {
    auto b = render_test::Offscreen(W, H, true);
    if (!b) BW_SKIP_OR_FAIL_IN_CI("no OpenGL ES 3.0 context can be made here: " << b.ErrorMessage());
    TestEngine engine(ScreenSettings(W, H), {platform::Module(), render::Module()});
    Renderer& renderer = engine.System<Renderer>();
    Status s = renderer.AttachBackend(*b.Value());
    ASSERT_TRUE(s.Ok()) << s.ErrorMessage();
    SceneObject& camObj = engine.CreateObject("Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = Color::Black();
    SceneObject& q = engine.CreateObject("Quad");
    q.SetPosition({0, 0, 3});
    q.AddComponent<MeshFilter>().SetMesh(render_test::Quad());
    q.AddComponent<MeshRenderer>().materials = {AssetRef<Material>(MakeMaterial("Unlit", Color(1, 0.5f, 0)))};
    engine.RunFrames(1);
    const Rgb c = At(renderer.CaptureFrame(), cam.WorldToScreenPoint(q.Position()));
    EXPECT_EQ(c.r, 255);
    // 0.5 goes to 0.214 linear and back to 127.5, hence the tolerance. A missing encode at the end
    // would show about 55, a missing decode at the start about 188.
    EXPECT_NEAR(c.g, 128, 1) << "sRGB values kept through the linear pipeline";
    EXPECT_EQ(c.b, 0);
}

} // namespace
