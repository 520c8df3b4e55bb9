#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/core/Log.h"

// Designer data that would leave an indicator without its target or divide by zero is reported at
// load, naming the file, the object and the field; the scene still loads and runs.
TEST(IndicatorValidation, BrokenDesignerDataIsReportedByField) {
    struct Case {
        const char* component;
        const char* fields;
        std::vector<std::string> errors;
    } cases[] = {
        {"DragLabelController",
         R"({"loopDuration": 0})",
         {"DragLabelController.finger: no rectangle set", "DragLabelController.loopDuration: must be > 0"}},
        {"LevelProgressController", "{}", {"LevelProgressController.progresValue: no bar image set"}},
        {"QuickTimeEventController",
         R"({"tapTime": -1})",
         {"QuickTimeEventController.gameplayWindow: no Window_Gameplay set",
          "QuickTimeEventController.qteValue: no meter image set", "QuickTimeEventController.tap: no rectangle set",
          "QuickTimeEventController.tapTime: must be > 0"}},
        {"ScoreController", "{}", {"ScoreController.scoreValue: no label set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        test::TempDir dir;
        WriteIn(dir, "Broken.scene.json",
                std::string(R"({"objects": [{"name": "Indicator", "components": [{"type": ")") + c.component +
                    R"(", "fields": )" + c.fields + "}]}]}");
        GameTestEngine e(GameTestSettings(dir.Path()));
        engine::LogCapture log;
        ASSERT_NE(e.Scenes().LoadScene("Broken"), nullptr);
        e.RunFrames(3);
        for (const std::string& error : c.errors) {
            EXPECT_TRUE(log.Contains("Broken.scene.json: object 'Indicator': " + error)) << error;
        }
        // The finger hint also says it found no start window above it.
        const size_t extra = std::string(c.component) == "DragLabelController" ? 1 : 0;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors.size() + extra);
    }
}
