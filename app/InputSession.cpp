/*
 * Decides where a run's seed, screen size, frame limit, input and frame times come from, and
 * records them for a later replay. Open loads the script, ChooseSeed and WithScriptScreen supply
 * the engine's settings, and Attach connects the session to the built engine. BeginFrame and
 * EndFrame must then enclose each engine frame, since events and timings are keyed by the engine's
 * frame index. Finish writes the recording after the last frame.
 */
#include "InputSession.h"

#include <cstdio>
#include <cstdlib>

#include "ProductNames.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace bladeway_app {

engine::Result<std::unique_ptr<InputSession>> InputSession::Open(const Options& options) {
    auto session = std::make_unique<InputSession>();
    session->options_ = options;
    if (!options.inputScript.empty()) {
        auto script = engine::InputScript::Load(options.inputScript, kInputScriptFormat);
        if (!script) return engine::Error{script.ErrorMessage()};
        session->replay_ = std::move(script.Value());
    }
    session->recordingOn_ = !options.recordScript.empty();
    // Append mode tests for write access without emptying an existing file; a missing one is
    // created.
    if (session->recordingOn_) {
        // Refuse an unwritable recording before the run rather than lose it at the end.
        std::FILE* f = std::fopen(options.recordScript.c_str(), "ab");
        if (!f) return engine::Error{options.recordScript + ": cannot write the input recording"};
        std::fclose(f);
    }
    return session;
}

// The command line wins over the script, and drawSeed is called only if neither has a seed. A
// drawn seed is logged and its mark is recorded, so replaying that recording logs the same seed
// line again, while a seed given by --seed is not logged.
uint64_t InputSession::ChooseSeed(const std::optional<uint64_t>& commandLineSeed,
                                  const std::function<uint64_t()>& drawSeed) {
    uint64_t seed = 0;
    bool drawn = false;
    if (commandLineSeed) {
        seed = *commandLineSeed;
    } else if (replay_ && replay_->seed) {
        seed = *replay_->seed;
        drawn = replay_->seedDrawn;
    } else {
        seed = drawSeed();
        drawn = true;
    }
    if (drawn) engine::Log::Info("seed " + std::to_string(seed));
    recording_.seed = seed;
    recording_.seedDrawn = drawn;
    return seed;
}

Options InputSession::WithScriptScreen(const Options& options) const {
    Options out = options;
    if (replay_ && replay_->screen) {
        out.screenWidth = static_cast<int>(replay_->screen->x);
        out.screenHeight = static_cast<int>(replay_->screen->y);
    }
    return out;
}

void InputSession::Attach(engine::Engine& engine) {
    engine::Vec2 screen(static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight));
    if (replay_ && replay_->screen) screen = *replay_->screen;
    recording_.screen = screen;

    engine::Input& input = engine.System<engine::Input>();
    input.SetScreenSize(screen);
    // A replay takes its input from the script alone; live input mixed in would make it diverge.
    input.BlockLiveInput(replay_.has_value());

    if (recordingOn_) {
        // The observer keeps this session and a reference to the engine, so the session has to
        // outlive the engine's use of it. GameRun ensures that by declaring session_ before
        // engine_.
        input.SetObserver([this, &engine](const engine::Input::Observed& event) {
            // Events fed between frames are delivered in the next frame; those a backend pumps in
            // a frame's input phase, in that frame.
            recording_.events.push_back({engine.FrameIndex() + (inFrame_ ? 0 : 1), event});
        });
    }
}

int64_t InputSession::FrameLimit(int framesOption) const {
    if (framesOption >= 0) return framesOption;
    if (replay_ && replay_->endFrame) return static_cast<int64_t>(*replay_->endFrame);
    return -1;
}

InputSession::FrameTiming InputSession::BeginFrame(engine::Engine& engine, float dt, double clock) {
    // The number of the frame about to run: after 5 frames it is 6, the same number the observer
    // gives an event fed between frames.
    const uint64_t frame = engine.FrameIndex() + 1;
    if (replay_) {
        engine::Input* input = engine.FindSystem<engine::Input>();
        auto& events = replay_->events;
        // nextEvent_ only moves forward, so each event is injected once and the events must be
        // sorted by frame. Comparing with <= also delivers an event whose frame has already
        // passed.
        for (; input && nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
            // A copy, so scaling leaves the script as it was: recorded at 1080x1920 and replayed
            // at 540x960, the position (540, 960) becomes (270, 480).
            engine::Input::Observed e = events[nextEvent_].event;
            // A window cannot always take the recorded size: positions scale to the screen at hand.
            if (e.kind == engine::Input::Observed::Kind::Pointer && replay_->screen && replay_->screen->x > 0 &&
                replay_->screen->y > 0)
                e.pointer.position *= input->Screen() / *replay_->screen;
            input->Inject(e);
        }
        // The recorded step replaces the measured one, so the simulation advances by the same
        // amounts; a frame without a recorded timing keeps the caller's.
        if (auto it = replay_->timings.find(frame); it != replay_->timings.end()) {
            dt = it->second.dt;
            clock = it->second.clock;
        }
    }
    frameDt_ = dt;
    // Raised only after the injections above: FrameIndex() still names the previous frame there,
    // so the observer has to add 1.
    inFrame_ = true;
    return {dt, clock};
}

void InputSession::EndFrame(engine::Engine& engine) {
    inFrame_ = false;
    ++framesRun_;
    // The screen as the first frame saw it: a window's drawable size, or the virtual screen.
    if (framesRun_ == 1)
        if (auto* input = engine.FindSystem<engine::Input>()) recording_.screen = input->Screen();
    if (recordingOn_) recording_.timings[engine.FrameIndex()] = {frameDt_, engine::Time::Monotonic()};
    // Updated every frame, so the recording has the right end wherever the run stops.
    recording_.endFrame = framesRun_;
}

// A loop for callers that do not step frames themselves. stop is asked before each frame, but not
// once the limit or a quit has ended the loop; timing from pump_, if it gives one, replaces the
// fixed step.
void InputSession::Run(engine::Engine& engine, int frameLimit, const std::function<bool()>& stop) {
    const int64_t limit = FrameLimit(frameLimit);
    for (int64_t i = 0; (limit < 0 || i < limit) && !engine.QuitRequested() && !stop(); ++i) {
        float dt = engine.TargetFrameTime();
        double clock = -1;
        if (pump_) {
            if (auto t = pump_(engine)) {
                dt = t->dt;
                clock = t->clock;
            }
        }
        const FrameTiming t = BeginFrame(engine, dt, clock);
        engine.Frame(t.dt, t.clock);
        EndFrame(engine);
    }
}

engine::Status InputSession::Finish() {
    // Without a recording there is nothing to save, which counts as success.
    if (!recordingOn_) return {};
    // Events fed after the last frame (the bot's move once the frame limit is reached) were never
    // delivered; the replay ends before them.
    std::erase_if(recording_.events, [this](const engine::InputScript::Entry& e) { return e.frame > framesRun_; });
    return recording_.Save(options_.recordScript, kInputScriptFormat);
}

} // namespace bladeway_app
