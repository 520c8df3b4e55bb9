/*
 * Polls the preference store after each frame and, on the first reported failure, builds a canvas
 * holding a coloured band with a text label inside it.
 */
#include "SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bladeway_app {

void SaveNotice::AfterFrame() {
    // Testing shown_ first keeps the banner single and skips the store once it is up.
    if (shown_ || !engine_.System<engine::PreferenceStore>().Prefs().SaveEverFailed()) return;
    shown_ = true;
    engine::SceneObject& root = engine_.CreateObject("SaveNotice");
    // Since shown_ stays true, nothing would rebuild the banner if a scene change removed it.
    root.KeepAcrossScenes();
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().sortingOrder = 32000;

    engine::SceneObject& band = engine_.CreateObject("Band", &root);
    auto& rect = band.AddComponent<engine::RectTransform>();
    // Along the bottom edge, clear of the level and money labels at the top.
    rect.anchorMin = {0, 0};
    // The anchors span the full width, so sizeDelta adds no width and gives a height of 150,
    // growing up from the pivot.
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {0, 150};
    band.AddComponent<engine::Image>().color = {0.55f, 0.05f, 0.05f, 0.9f};

    engine::SceneObject& label = engine_.CreateObject("Text", &band);
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.Stretch();
    labelRect.SetOffsetMin({30, 10});
    labelRect.SetOffsetMax({-30, -10});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Progress cannot be saved\n" + engine_.System<engine::PreferenceStore>().Prefs().SaveProblem();
    text.fontSize = 44;
    text.alignment = engine::TextAnchor::MiddleCenter;
}

} // namespace bladeway_app
