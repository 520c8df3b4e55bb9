/*
 * Declares a WindowBase subclass that refers to two canvases and a text and has entry points for
 * showing, hiding, the quick-time event, the level spawn and the two ways to the result. The label
 * writer is private, so outside code cannot call it directly.
 */
#pragma once
#include <string_view>

#include "Tarn/WindowsManager/WindowBase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// The in-run window: the level label, the indicators' canvas and the quick-time event's canvas.
class Window_Gameplay final : public Tarn::WindowsManager::WindowBase {
public:
    static constexpr std::string_view RegisteredName = "Window_Gameplay";
    engine::Ref<engine::Canvas> main;
    engine::Ref<engine::Canvas> qte;
    engine::Ref<engine::Text> _levelText;

    void Show() override;
    void Hide() override;
    void OnQte(bool show);
    void OnLevelSpawn();
    void GoToResultWin();
    void GoToResultFail();

    void Fields(engine::FieldVisitor& f) override;
    void Methods(engine::MethodList& methods) override;

private:
    void WriteLevelLabel();
};
