/*
 * Checks how InputManager takes over a PointerEventTrigger, replacing its entries with one route
 * per handled event type. An event received by the trigger runs the callbacks of the matching
 * route, which tests reach by indexing the manager with the type. Further tests cover handlers
 * that change the subscriptions during a dispatch, and a second manager that must not disturb the
 * first one's routes.
 */
#include "Tarn/InputSystem/InputManager.h"
#include "GameTestEngine.h"
#include "TestEngine.h"

using namespace Tarn::InputSystem;

namespace {
// A live manager wired to a trigger. The trigger already holds one entry when the manager becomes
// active, so a count of eleven below also proves that this entry was dropped.
struct Surface {
    GameTestEngine e{GameTestSettings()};
    PointerEventTrigger* trigger = nullptr;
    InputManager* manager = nullptr;
    Surface() {
        auto& surface = e.CreateObject("InputSurface");
        // Entries from the editor are dropped by the manager.
        trigger = &surface.AddComponent<PointerEventTrigger>();
        trigger->triggers().push_back(std::make_shared<PointerEventTrigger::Entry>());
        // Components created in code are live at once; set the field before the object is active.
        auto& managers = e.CreateObject("Managers");
        managers.SetActive(false);
        manager = &managers.AddComponent<InputManager>();
        manager->eventTrigger = trigger;
        managers.SetActive(true);
    }
};
} // namespace

// The order is that of the enum values, and nothing is routed for 8 to 11.
TEST(InputManager, BuildsElevenRoutesInValueOrder) {
    Surface s;
    std::vector<int32_t> ids;
    for (auto& entry : s.trigger->triggers()) ids.push_back(static_cast<int32_t>(entry->eventID));
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14}));
    EXPECT_EQ(s.manager->RouteCount(), 11u);
}

TEST(InputManager, EachReceiverReachesOnlyTheHandlersOfItsType) {
    Surface s;
    std::vector<std::string> calls;
    struct Receiver {
        // A pointer to member function lets one loop drive all the receivers through the same
        // call.
        void (PointerEventTrigger::*receive)(PointerEventRecord&);
        PointerEventTriggerType type;
    } receivers[] = {
        {&PointerEventTrigger::OnPointerEnter, PointerEventTriggerType::PointerEnter},
        {&PointerEventTrigger::OnPointerExit, PointerEventTriggerType::PointerExit},
        {&PointerEventTrigger::OnPointerDown, PointerEventTriggerType::PointerDown},
        {&PointerEventTrigger::OnPointerUp, PointerEventTriggerType::PointerUp},
        {&PointerEventTrigger::OnPointerClick, PointerEventTriggerType::PointerClick},
        {&PointerEventTrigger::OnDrag, PointerEventTriggerType::Drag},
        {&PointerEventTrigger::OnDrop, PointerEventTriggerType::Drop},
        {&PointerEventTrigger::OnScroll, PointerEventTriggerType::Scroll},
        {&PointerEventTrigger::OnInitializePotentialDrag, PointerEventTriggerType::InitializePotentialDrag},
        {&PointerEventTrigger::OnBeginDrag, PointerEventTriggerType::BeginDrag},
        {&PointerEventTrigger::OnEndDrag, PointerEventTriggerType::EndDrag},
    };
    std::vector<int32_t> got;
    // All handlers are subscribed before the first event is sent, so an event that reached a wrong
    // route would add a second number to the list.
    for (auto& r : receivers)
        (*s.manager)[r.type].callback.Add(&r, [&got, &r](const PointerEventRecord& rec) {
            // Packs the route and the pointer into one number: type 12 with pointer 7 gives 1207.
            got.push_back(static_cast<int32_t>(r.type) * 100 + rec.pointerId);
        });
    for (auto& r : receivers) {
        got.clear();
        PointerEventRecord record{7, {1, 2}};
        (s.trigger->*r.receive)(record);
        EXPECT_EQ(got, (std::vector<int32_t>{static_cast<int32_t>(r.type) * 100 + 7}));
    }
}

// Changes made to the subscriptions by a running handler take effect from the next dispatch, not
// the current one.
TEST(InputManager, DispatchUsesTheHandlersSubscribedWhenItBegan) {
    Surface s;
    auto& down = (*s.manager)[PointerEventTriggerType::PointerDown].callback;
    std::vector<std::string> calls;
    // Only the addresses of these ints matter: they are the keys by which handlers are added and
    // removed.
    int late = 0, first = 0, second = 0;
    down.Add(&first, [&](const PointerEventRecord&) {
        calls.push_back("first");
        down.Remove(&first); // like the start window, only the first press counts
        down.Add(&late, [&](const PointerEventRecord&) { calls.push_back("late"); });
    });
    down.Add(&second, [&](const PointerEventRecord&) { calls.push_back("second"); });
    down.Add(&second, [&](const PointerEventRecord&) { calls.push_back("second"); }); // twice: called twice
    PointerEventRecord press;
    s.trigger->OnPointerDown(press);
    // Removing the first handler during its own call skips none of those after it, and the late
    // one, added in the same call, has to wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    calls.clear();
    down.Remove(&second); // one unsubscription leaves one registration
    s.trigger->OnPointerDown(press);
    // The first handler is gone, one of the two second registrations is left, and the late one now
    // runs after it in order of subscription.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

// Only one manager may be live. A later one has to be turned away before it touches the trigger,
// or it would replace the entries and lose their subscribers.
TEST(InputManager, ARejectedSecondManagerLeavesTheLiveRoutesAlone) {
    Surface s;
    int hits = 0;
    (*s.manager)[PointerEventTriggerType::PointerDown].callback.Add(&hits, [&](const PointerEventRecord&) { ++hits; });
    auto& other = s.e.CreateObject("MoreManagers");
    other.SetActive(false);
    auto& second = other.AddComponent<InputManager>();
    // Sharing the trigger is the point of the test: an accepted second manager would rebuild the
    // very routes the first one serves.
    second.eventTrigger = s.trigger;
    other.SetActive(true);
    EXPECT_EQ(InputManager::Instance(), s.manager);
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(s.trigger->triggers().size(), 11u);
    PointerEventRecord press;
    s.trigger->OnPointerDown(press);
    // Exactly one hit means the original subscription survived and was not doubled.
    EXPECT_EQ(hits, 1);
}
