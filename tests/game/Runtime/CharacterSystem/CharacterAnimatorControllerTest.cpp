/*
 * Checks how a contact with an attack volume becomes an animation state, a cut, a vibration and an
 * onCut announcement. The tests raise a trigger's own onCut through Contact, so no physics contact
 * is needed. They then read the target state's hash, the driver's side and the calls recorded by
 * the vibration plugin. Cut objects and the driver's onCut can write to one journal, which makes
 * their order visible. The last fixture leaves the runner inactive and enables controllers with
 * wrong counts instead.
 */
#include "RefusingVibrator.h"
#include "RunnerFixture.h"

namespace runner_test {
namespace {

using Side = CharacterAnimatorController::AttackSide;

struct AnimatorControllerTest : RunnerFixture {
    std::vector<std::string> journal;
    AnimatorControllerTest() {
        // Set before Activate, so the high threshold is already in place when the runner starts.
        character->furyModeThreshold = 1000; // the runner's own fury stays out of these cuts
        Activate();
        engine.RunFrames(1);
        driver->onCut.Add(this, [this](ICutable& c) {
            // Only journalling objects are noted; a cut object of another type, such as the Probe
            // below, passes without an entry.
            if (auto* j = dynamic_cast<JournalCutable*>(&c)) journal.push_back("onCut(" + j->name + ")");
        });
    }
    // Volumes 0, 1 and 2 are left, centre and right, and any higher number is the fury volume.
    void Contact(int volume, ICutable& c) {
        CharacterTrigger* t = volume < 3 ? sides[static_cast<size_t>(volume)] : fury;
        t->onCut.Raise(c);
    }
};

TEST_F(AnimatorControllerTest, AttackSetsAlternateWhateverTheSideAndSideFollowsTheVolume) {
    struct Step {
        int volume;
        const char* state;
        Side side;
    };
    // The set changes with each attack, not with each volume: two contacts on the right in a row
    // give AttackR and then AttackR2, and the left one after them is back on the first set.
    const Step steps[] = {
        {0, "AttackL", Side::Left},   {1, "AttackC2", Side::Center}, {2, "AttackR", Side::Right},
        {2, "AttackR2", Side::Right}, {0, "AttackL", Side::Left},    {1, "AttackC2", Side::Center},
    };
    JournalCutable& target = MakeCutable("Target", nullptr);
    for (const Step& s : steps) {
        Contact(s.volume, target);
        EXPECT_EQ(TargetState(), Hash(s.state)) << s.state;
        EXPECT_EQ(driver->Side(), s.side) << s.state;
        // The object notes the side while it is being cut, so the driver must set its side before
        // it calls Cut.
        EXPECT_EQ(target.sidesSeen.back(), s.side) << "the cut object reads the side of its own attack";
    }
}

TEST_F(AnimatorControllerTest, EveryCutInEitherModeCutsWithForcePartsVibratesOnceAndRaisesOnCutOnce) {
    // Drops whatever was recorded while the runner was being activated, so the counts below belong
    // to the cuts alone.
    plugin.ClearCalls();
    JournalCutable& a = MakeCutable("A", &journal);
    JournalCutable& b = MakeCutable("B", &journal);
    Contact(1, a);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Cut(true)", "onCut(A)"}));
    EXPECT_EQ(WaveformCalls(), (std::vector<std::string>{"VibrateWaveform(long[] {0, 35}, int -1)"}));

    driver->EnableFury();
    journal.clear();
    Contact(3, b);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.Cut(true)", "onCut(B)"}));
    // The calls were not cleared between the two cuts, so this total is one from each mode.
    EXPECT_EQ(WaveformCalls().size(), 2u) << "a fury cut vibrates too";
}

TEST_F(AnimatorControllerTest, TheVibrationComesBeforeOnCutAndAfterTheObjectsCut) {
    plugin.ClearCalls();
    std::vector<size_t> callsSeen;
    // Records how many plugin calls exist at the moment Cut runs; the listener below does the same
    // at onCut. The pair 0 and 1 puts the vibration between them.
    struct Probe final : engine::Component, ICutable {
        Additions::VibrateControllerStandIn* plugin = nullptr;
        std::vector<size_t>* seen = nullptr;
        void Cut(bool) override { seen->push_back(plugin->Calls().size()); }
    };
    auto& probe = engine.CreateObject("Probe").AddComponent<Probe>();
    probe.plugin = &plugin;
    probe.seen = &callsSeen;
    driver->onCut.Add(&callsSeen, [this, &callsSeen](ICutable&) { callsSeen.push_back(plugin.Calls().size()); });
    Contact(0, probe);
    EXPECT_EQ(callsSeen, (std::vector<size_t>{0, 1})) << "no vibration yet inside Cut, one by the time onCut runs";
}

TEST_F(AnimatorControllerTest, AVibrationThePhoneRefusesStillCutsAndAnnouncesEveryCut) {
    engine::LogCapture log;
    // Replaced after activation, and the refusal logged below shows that the cuts go to the new
    // vibrator.
    levelController->vibrator = &test::MakeRefusingVibrator(engine);
    JournalCutable& a = MakeCutable("A", &journal);
    JournalCutable& b = MakeCutable("B", &journal);
    Contact(1, a);
    Contact(2, b);
    // Both cuts are complete in order, so a refused vibration stops neither the announcement of
    // its own cut nor the next one. The log still holds a single warning for the two refusals.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Cut(true)", "onCut(A)", "B.Cut(true)", "onCut(B)"}));
    EXPECT_EQ(log.Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"[Vibrator] a vibration failed and was skipped: exception in "
                                       "com.example.vibratecontroller.VibrateController.VibrateWaveform(long[], int): "
                                       "java.lang.SecurityException: vibration refused"})
        << "reported once";
}

TEST_F(AnimatorControllerTest, FuryCutsKeepSideSetAndAnimationAndFurySwapsTheVolumes) {
    JournalCutable& target = MakeCutable("Target", nullptr);
    Contact(2, target); // AttackR, next is the additional set
    driver->EnableFury();
    EXPECT_EQ(TargetState(), Hash("Fury"));
    for (CharacterTrigger* s : sides) EXPECT_FALSE(s->Collider()->IsEnabled());
    EXPECT_TRUE(fury->Collider()->IsEnabled());
    Contact(3, target);
    Contact(3, target);
    EXPECT_EQ(TargetState(), Hash("Fury"));
    // Still the side of the normal attack made before fury began, since fury cuts do not set one.
    EXPECT_EQ(driver->Side(), Side::Right);
    driver->DisableFury();
    EXPECT_EQ(TargetState(), Hash("Run"));
    for (CharacterTrigger* s : sides) EXPECT_TRUE(s->Collider()->IsEnabled());
    EXPECT_FALSE(fury->Collider()->IsEnabled());
    // One normal attack came before fury, so the next normal one takes the additional set:
    // AttackL2 and not AttackL.
    Contact(0, target);
    EXPECT_EQ(TargetState(), Hash("AttackL2")) << "fury cuts did not flip the attack set";
}

TEST_F(AnimatorControllerTest, RunAndTheQuickTimeEventCrossFade) {
    driver->Run();
    EXPECT_EQ(TargetState(), Hash("Run"));
    level->onQte.Raise(false);
    // The state is the same before and after, so this shows that lowering the event starts no fade
    // of its own.
    EXPECT_EQ(TargetState(), Hash("Run")) << "hiding the event leaves the animation";
    level->onQte.Raise(true);
    EXPECT_EQ(TargetState(), Hash("CutSceneIdle"));
}

// Uses the runner's triggers but never calls Activate, so the only controller switched on here is
// the one each case builds.
struct WrongCountsTest : RunnerFixture {};

TEST_F(WrongCountsTest, WrongCountsLogTheCountsErrorAndTheRunnerNeverCuts) {
    // Each pair is the number of triggers and of base attack names: one trigger too few, then one
    // name too many. The additional names stay at three in both.
    const auto cases = {std::make_pair(2, 3), std::make_pair(3, 4)};
    for (auto [triggerCount, nameCount] : cases) {
        engine::SceneObject& model = engine.CreateObject("Model2");
        // Inactive until the lists are filled, because the counts are checked when the object is
        // activated.
        model.SetActive(false);
        auto& d = model.AddComponent<CharacterAnimatorController>();
        for (int i = 0; i < triggerCount; ++i)
            d.triggers.push_back(engine::Ref<CharacterTrigger>(sides[static_cast<size_t>(i % 3)]));
        d.baseAttacksNames.assign(static_cast<size_t>(nameCount), "AttackL");
        d.additionalAttacksNames.assign(3, "AttackL2");
        d.furyTrigger = engine::Ref<CharacterTrigger>(fury);
        // A baseline, since the shared trigger may already have listeners; only an increase would
        // mean that the refused controller had subscribed.
        const size_t listenersBefore = sides[0]->onCut.Count();
        engine::LogCapture log;
        model.SetActive(true);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{
                      "[Animator] Should be 3 triggers, 3 base attack names and 3 additional attack names"}));
        EXPECT_EQ(sides[0]->onCut.Count(), listenersBefore) << "no handler subscribed";
        // Removed before the next case builds its own model on the same triggers.
        engine.Destroy(model);
    }
}

} // namespace
} // namespace runner_test
