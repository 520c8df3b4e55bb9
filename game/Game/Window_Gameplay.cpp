/*
 * Switches the in-run window between its main and quick-time canvases and keeps the level label
 * current. The label is written on show and again on each level spawn, so it follows a level
 * change while the window stays open. The two result methods pass a win or a loss on to the game
 * manager.
 */
#include "Game/Window_Gameplay.h"

#include "Game/GameManager.h"
#include "Tarn/PlayerStats/PlayerStatistics.h"

void Window_Gameplay::Fields(engine::FieldVisitor& f) {
    WindowBase::Fields(f);
    f("main", main);
    f("qte", qte);
    f("_levelText", _levelText);
}

void Window_Gameplay::Methods(engine::MethodList& methods) {
    methods.Add("GoToResultWin", [this] { GoToResultWin(); });
    methods.Add("GoToResultFail", [this] { GoToResultFail(); });
}

void Window_Gameplay::Show() {
    WindowBase::Show();
    WriteLevelLabel();
}

void Window_Gameplay::Hide() { WindowBase::Hide(); }

void Window_Gameplay::WriteLevelLabel() {
    // The stored level counts from zero: level 0 reads "LEVEL 1".
    if (auto* label = _levelText.Get())
        // Counted in 64 bits: the last 32-bit level number is shown as one past it, never wrapped.
        label->SetText("LEVEL " + std::to_string(int64_t{Tarn::PlayerStats::PlayerStatistics::Level()} + 1));
}

void Window_Gameplay::OnLevelSpawn() {
    if (auto* m = main.Get()) m->SetEnabled(true);
    if (auto* q = qte.Get()) q->SetEnabled(false);
    WriteLevelLabel();
}

void Window_Gameplay::OnQte(bool show) {
    // The main canvas goes off whichever value comes in; OnLevelSpawn is what turns it on again.
    if (auto* m = main.Get()) m->SetEnabled(false);
    if (auto* q = qte.Get()) q->SetEnabled(show);
}

void Window_Gameplay::GoToResultWin() {
    if (auto* game = GameManager::Instance()) game->GoToResult(true, 1);
}

void Window_Gameplay::GoToResultFail() {
    if (auto* game = GameManager::Instance()) game->GoToResult(false, 1);
}
