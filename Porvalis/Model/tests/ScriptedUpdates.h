#pragma once
#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Porvalis/Model/AppUpdating.h"

namespace porvalis::test {

// App updating that answers only when the test tells it to, on the test's thread. It keeps every
// probe and update asked for, in order, and the ones still waiting for an answer.
class ScriptedUpdates final : public AppUpdating {
public:
    struct Probe {
        std::string id;
        Probed done;
    };
    struct Update {
        std::string id;
        Progress progress;
        Reopen reopen;
        Updated done;
    };

    void setRefused(std::set<std::string>) override {}
    void probe(const std::string& id, const std::filesystem::path&, Probed done) override {
        probed.push_back(id);
        waitingProbes.push_back({id, std::move(done)});
        mostProbesAtOnce = std::max(mostProbesAtOnce, waitingProbes.size());
    }
    void update(const std::string& id, const std::filesystem::path&, Progress progress, Reopen reopen,
                Updated done) override {
        updated.push_back(id);
        waitingUpdates.push_back({id, std::move(progress), std::move(reopen), std::move(done)});
    }

    // Answers the oldest waiting probe, which may ask the next one.
    void answerProbe(ProbeResult result) {
        auto probe = std::move(waitingProbes.front());
        waitingProbes.pop_front();
        probe.done(std::move(result));
    }
    // Answers each waiting probe with `answer(id)` until none waits.
    template <typename Answer>
    void answerProbes(Answer answer) {
        while (!waitingProbes.empty()) answerProbe(answer(waitingProbes.front().id));
    }
    // Ends the oldest waiting update.
    void finishUpdate(UpdateOutcome outcome) {
        auto update = std::move(waitingUpdates.front());
        waitingUpdates.pop_front();
        update.done(outcome);
    }

    std::vector<std::string> probed;
    std::vector<std::string> updated;
    std::deque<Probe> waitingProbes;
    std::deque<Update> waitingUpdates;
    std::size_t mostProbesAtOnce = 0;
};

}  // namespace porvalis::test
