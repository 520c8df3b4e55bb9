/*
 * Turns the hooks a component receives into lines of the form "tag:Hook", so a test can compare
 * the order of events across several objects.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for lifecycle tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/io/FieldVisitor.h"

namespace test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    void Clear() { lines.clear(); }
};

class Recorder : public engine::Component {
public:
    static constexpr std::string_view RegisteredName = "Recorder";
    // Recorders loaded from files write here (tests set it for their duration).
    static inline Journal* sceneJournal = nullptr;
    // Takes precedence over `sceneJournal`. With neither set nothing is written, but `onHook`
    // still runs.
    Journal* journal = nullptr;
    std::string tag;
    bool logTicks = false;
    std::function<void(Recorder&, const std::string& hook)> onHook;

    void Created() override { Note("Created"); }
    void Enabled() override { Note("Enabled"); }
    void Disabled() override { Note("Disabled"); }
    void Started() override { Note("Started"); }
    // Ticks are noted only on request, as they would otherwise add lines on every frame.
    void Tick(float) override {
        if (logTicks) Note("Tick");
    }
    void PhysicsTick(float) override {
        if (logTicks) Note("PhysicsTick");
    }
    void LateTick(float) override {
        if (logTicks) Note("LateTick");
    }
    void Destroyed() override { Note("Destroyed"); }
    void ApplicationQuit() override { Note("ApplicationQuit"); }
    void Fields(engine::FieldVisitor& f) override { f("tag", tag); }

private:
    // An empty tag is written as "?", giving "?:Created". The line is added before `onHook` runs,
    // so whatever the callback triggers is journalled after its cause.
    void Note(const std::string& hook) {
        Journal* j = journal ? journal : sceneJournal;
        if (j) j->Add((tag.empty() ? std::string("?") : tag) + ":" + hook);
        if (onHook) onHook(*this, hook);
    }
};

} // namespace test
