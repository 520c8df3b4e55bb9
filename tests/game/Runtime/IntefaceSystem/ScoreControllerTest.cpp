/*
 * Checks that a text label shows the run's money as plain digits, both the amount present when the
 * label starts and later changes made through the level controller.
 */
#include <climits>

#include "Game/LevelController.h"
#include "GameTestEngine.h"
#include "Runtime/IntefaceSystem/ScoreController.h"
#include "TestEngine.h"
#include "engine/ui/Text.h"

using Bladeway::Runtime::IntefaceSystem::ScoreController;

TEST(ScoreController, ShowsTheRunMoneyAtStartAndEveryChangeAsPlainDigits) {
    GameTestEngine e{GameTestSettings()};
    auto* controller = &e.CreateObject("Managers").AddComponent<LevelController>();
    // Set before the label's component exists, so the 42 has to be read at start-up and cannot
    // come from a change event.
    controller->SetMoney(42);
    auto& labelObject = e.CreateObject("MoneyLabel");
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText("placeholder");
    labelObject.AddComponent<ScoreController>().scoreValue = &label;
    e.RunFrames(1);
    EXPECT_EQ(label.GetText(), "42") << "the money at the first frame";

    struct Case {
        int32_t money;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {1234567, "1234567"}, {-5, "-5"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        // No frame runs before the check, so the label must be rewritten within SetMoney itself.
        // The cases cover a minus sign, digits without grouping and both ends of the 32-bit range.
        controller->SetMoney(c.money);
        EXPECT_EQ(label.GetText(), c.text);
    }
    controller->SetMoney(10);
    controller->AddMoney(35); // the quick-time points arrive as one addition
    EXPECT_EQ(label.GetText(), "45");
}
