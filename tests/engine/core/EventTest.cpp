/*
 * Checks the rules of the event type: which handler a removal takes, what a raise does when
 * handlers change the list under it, and how destroyed targets drop out. Handlers write their name
 * and the raised value into one shared list, so its contents show both who was called and in what
 * order.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace {

// Borrows the output list and the event from the fixture; both must be set before a handler runs.
struct Listener : engine::Component {
    std::vector<std::string>* out = nullptr;
    std::string name;
    engine::Event<int>* event = nullptr;
    void OnValue(int v) { out->push_back(name + std::to_string(v)); }
    // Writes first and then removes itself, while the raise that called it is still going on.
    void RemoveSelf(int v) {
        out->push_back(name + "-self" + std::to_string(v));
        event->Remove(this, &Listener::RemoveSelf);
    }
};

// Members are destroyed in reverse order, so the event and the list go before the engine and its
// listeners.
struct EventTest : ::testing::Test {
    TestEngine engine;
    std::vector<std::string> out;
    engine::Event<int> event;
    Listener& Make(const std::string& name) {
        auto& l = engine.CreateObject(name).AddComponent<Listener>();
        l.out = &out;
        l.name = name;
        l.event = &event;
        return l;
    }
};

TEST_F(EventTest, RemoveTakesTheMostRecentEqualHandlerOnly) {
    auto& a = Make("a");
    auto& b = Make("b");
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
    event.Raise(1);
    // Only a's second entry was taken; the first keeps its place ahead of b.
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_FALSE(event.Remove(&b, &Listener::RemoveSelf)) << "same target, other method";
}

TEST_F(EventTest, RaiseUsesASnapshot) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    event.Add(&a, &Listener::RemoveSelf);
    // b removes c while the raise runs: c was in the snapshot and is still called this time.
    event.Add(nullptr, [&](int v) {
        out.push_back("b" + std::to_string(v));
        event.Remove(&c, &Listener::OnValue);
        event.Add(&b, &Listener::OnValue); // added during the raise: next raise only
    });
    event.Add(&c, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a-self1", "b1", "c1"}));
    out.clear();
    event.Raise(2);
    // After the first raise the callable and b's handler are left, and each writes "b2". The
    // callable adds b once more, but that entry waits for another raise.
    EXPECT_EQ(out, (std::vector<std::string>{"b2", "b2"}));
}

TEST_F(EventTest, DestroyedTargetsAreSkippedAndDropped) {
    auto& a = Make("a");
    auto& b = Make("b");
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    // Only marks the object as destroyed; its memory stays until a frame runs, yet the event must
    // skip it already.
    engine.Destroy(a.Owner());
    EXPECT_TRUE(event.HasListeners());
    event.Raise(7);
    EXPECT_EQ(out, (std::vector<std::string>{"b7"}));
    EXPECT_EQ(event.Count(), 1u);
    engine.Destroy(b);
    EXPECT_FALSE(event.HasListeners());
    engine.Frame(1.0f / 60); // the memory goes; the event must not touch it
    event.Raise(8);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(EventTest, KeyedCallablesAreRemovedByKeyAndDieWithTheirOwner) {
    auto& a = Make("a");
    int calls = 0;
    int key = 0;
    event.Add(&key, [&](int) { ++calls; });
    // The last argument names the owner whose destruction ends the registration; the first is
    // merely the key.
    event.Add(
        &a, [&](int) { ++calls; }, &a);
    event.Raise(0);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(event.Remove(&key));
    engine.Destroy(a);
    event.Raise(0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasListeners());
}

} // namespace
