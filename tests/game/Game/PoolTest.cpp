/*
 * Checks the order, scaling and error handling of a pool that hands out reusable units, using two
 * small test components that both report the same unit kind. A test gets a unit, hands it back
 * with Add, which switches it off, and gets again, which resets it and switches it on. When no
 * idle unit fits, Get copies a template from the pool's prefab list, and without a fitting
 * template it logs a warning and returns null. The fixture leaves that list empty, so a test must
 * add a template before it can expect copies.
 */
#include "Game/Pool.h"
#include "GameTestEngine.h"
#include "TestEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace {

// A pooled unit that notes what the pool does to it.
class Cell final : public engine::Component, public IPoolable {
public:
    static constexpr std::string_view RegisteredName = "PoolTestCell";
    // Counters rather than flags, so a test can tell one call from two, as when a unit is handed
    // back twice.
    int offs = 0, resets = 0;
    UnitType Type() const override { return UnitType::Cell; }
    engine::SceneObject* Transform() const override { return &Owner(); }
    void Off() override {
        ++offs;
        Owner().SetActive(false);
    }
    void Reset() override {
        ++resets;
        Owner().SetActive(true);
    }
};

// Another kind of component that is a unit of the same kind.
class Tile final : public engine::Component, public IPoolable {
public:
    // Reports the same UnitType as the other component, so the kind alone cannot tell the two
    // apart and the pool has to look at the component type as well.
    static constexpr std::string_view RegisteredName = "PoolTestTile";
    UnitType Type() const override { return UnitType::Cell; }
    engine::SceneObject* Transform() const override { return &Owner(); }
    void Off() override { Owner().SetActive(false); }
    void Reset() override { Owner().SetActive(true); }
};

// The log capture is declared before the engine, so it is constructed first and also hears what
// the engine's own start logs.
struct Pooled {
    engine::LogCapture log;
    GameTestEngine e{GameTestSettings()};
    Pool* pool = nullptr;
    Cell* prefab = nullptr;
    engine::SceneObject* parent = nullptr;
    Pooled() {
        // Copies are made through the registry, as for every component a template holds.
        engine::ComponentRegistry::Instance().Register<Cell, Tile>();
        pool = &e.CreateObject("Pool").AddComponent<Pool>();
        engine::SceneObject& p = e.CreateObject("CellTemplate");
        // A scale of 2 differs from the scales 1 and 3 that the tests pass to Get, so the result
        // shows which of the two was applied.
        p.SetLocalScale(engine::Vec3(2, 2, 2));
        prefab = &p.AddComponent<Cell>();
        parent = &e.CreateObject("Board");
        // Moved off the origin so that keeping the world place and keeping the local offset give
        // different results: the first leaves a copy at x = 0, the second would put it at x = 5.
        parent->SetPosition(engine::Vec3(5, 0, 0));
    }
};

} // namespace

// First in, first out: a is handed back before b, so the next Get returns a and the one after it
// b. A last-in order would swap them.
TEST(Pool, UnitsComeBackInTheOrderTheyWereHandedBack) {
    Pooled p;
    p.pool->IPullablePrefabs.emplace_back(p.prefab);
    Cell* a = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr);
    Cell* b = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_NE(a, p.prefab) << "a new unit is a copy of the template";
    p.pool->Add(*a);
    p.pool->Add(*b);
    EXPECT_EQ(a->offs, 1);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), a);
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), b);
    // One reset came with the copy at the first Get, the second with the Get that took the unit
    // out of the pool again.
    EXPECT_EQ(a->resets, 2) << "reset when made and when reused";
    EXPECT_TRUE(a->Owner().ActiveSelf());
}

TEST(Pool, AReusedUnitTakesTheScaleUnderItsParentAndANewOneKeepsTheTemplates) {
    Pooled p;
    p.pool->IPullablePrefabs.emplace_back(p.prefab);
    // Get is asked for scale 3 under a parent, yet the fresh copy stays at the template's 2. Only
    // the second round, on the same unit, applies the 3.
    Cell* made = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(3), p.parent);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Owner().Parent(), p.parent);
    EXPECT_EQ(made->Owner().LocalScale(), engine::Vec3(2)) << "a new copy keeps the template's scale";
    EXPECT_EQ(made->Owner().Position(), engine::Vec3(0)) << "its world place is kept";

    p.pool->Add(*made);
    Cell* reused = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(3), p.parent);
    EXPECT_EQ(reused, made);
    EXPECT_EQ(reused->Owner().LocalScale(), engine::Vec3(3));
}

// This unit was not made by the pool, and Add takes it all the same. A null parent means "leave as
// it is", not "detach": the unit stays under its old parent, and the requested scale of 9 is
// ignored in favour of its own 0.5.
TEST(Pool, GetWithoutAParentLeavesPlaceAndScaleAlone) {
    Pooled p;
    Cell& loose = p.e.CreateObject("Loose").AddComponent<Cell>();
    loose.Owner().SetParent(p.parent);
    loose.Owner().SetLocalScale(engine::Vec3(0.5f));
    p.pool->Add(loose);
    Cell* got = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(9), nullptr);
    ASSERT_EQ(got, &loose);
    EXPECT_EQ(got->Owner().Parent(), p.parent);
    EXPECT_EQ(got->Owner().LocalScale(), engine::Vec3(0.5f));
}

TEST(Pool, NoIdleUnitAndNoTemplateIsPrefabNotFound) {
    Pooled p;
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), nullptr);
    // A template that is not poolable is never copied either.
    p.pool->IPullablePrefabs.emplace_back(&p.e.CreateObject("Plain").AddComponent<engine::AudioListener>());
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), nullptr);
    // One warning for each failed Get: the first with an empty prefab list, the second with a list
    // whose only entry cannot be pooled.
    EXPECT_EQ(p.log.Lines(engine::LogLevel::Warning),
              (std::vector<std::string>{"prefab not found", "prefab not found"}));
}

// The prefab list is empty at first, so the idle unit is the only candidate for the wrong-typed
// request. It must be turned down before Reset runs, or it would be left active while still
// counted as idle.
TEST(Pool, AGetOfAnotherTypeLeavesTheIdleUnitWhereItIs) {
    Pooled p;
    Cell& idle = p.e.CreateObject("Idle").AddComponent<Cell>();
    p.pool->Add(idle);
    EXPECT_EQ(p.pool->Get<Tile>(UnitType::Cell, engine::Vec3(1), nullptr), nullptr);
    EXPECT_EQ(p.log.Lines(engine::LogLevel::Warning), (std::vector<std::string>{"prefab not found"}));
    EXPECT_EQ(idle.resets, 0) << "not reset for a caller that cannot use it";
    EXPECT_FALSE(idle.Owner().ActiveSelf());

    // A template of the asked type is copied while the other unit waits.
    Tile& tileTemplate = p.e.CreateObject("TileTemplate").AddComponent<Tile>();
    p.pool->IPullablePrefabs.emplace_back(&tileTemplate);
    Tile* tile = p.pool->Get<Tile>(UnitType::Cell, engine::Vec3(1), nullptr);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile, &tileTemplate);
    // The list holds only the other component's template, so no copy could satisfy this request
    // and the result has to be the idle unit. The single reset belongs to this Get.
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), &idle) << "still idle in the pool";
    EXPECT_EQ(idle.resets, 1);
}

TEST(Pool, AUnitHandedBackTwiceIsKeptOnceWithOneError) {
    Pooled p;
    p.pool->IPullablePrefabs.emplace_back(p.prefab);
    Cell& unit = p.e.CreateObject("Unit").AddComponent<Cell>();
    p.pool->Add(unit);
    p.pool->Add(unit);
    // The second Add stops before it calls Off, so the unit is switched off once.
    EXPECT_EQ(unit.offs, 1);
    const auto errors = p.log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches only at the start of the string, so this is a prefix check and
    // the message may carry more text after it.
    EXPECT_EQ(errors[0].rfind("Pool.Add: 'Unit' is in the pool already; a unit handed back twice is kept once", 0), 0u)
        << errors[0];
    Cell* first = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr);
    // The unit is already out, so this Get has to copy the template. Had the pool stored the unit
    // twice, the same pointer would come back here.
    Cell* second = p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr);
    EXPECT_EQ(first, &unit);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &unit) << "never handed out to two users at once";
    // Handed out and back again, it is idle once more.
    p.pool->Add(unit);
    // Handing a unit out also ends its membership, so a later Add counts as a first one and is
    // accepted.
    EXPECT_EQ(p.pool->Get<Cell>(UnitType::Cell, engine::Vec3(1), nullptr), &unit);
}
