#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "KestrinUI/Core/Scheduler.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// Every request to quit Porvalis goes through here: request() for the menus, the tray, the model
// and the session, end() for SIGTERM. With nothing running the program quits at once. With work
// under way request() asks first; after "Stop and Quit", and at once on end() (a logout sends
// SIGTERM and waits for no answer), the quit is decided. However it is decided, the windows leave
// the screen first and the end of the program is bounded from then on (leave); with jobs under way
// they are stopped, and the program quits once the model is idle or stopTimeout has passed,
// whichever comes first, exactly once. From the decision on, BoundedEnd ends the process within its
// bound whatever still waits (a job on a place that does not answer, the hub's own staged update as
// it quits), and further requests are answered by that quit. Main thread.
class QuitController {
public:
    enum class Answer { now, later, cancel };

    // What the open question says, changed while it shows: its new message, or none once nothing is
    // left to ask, which answers it as its first button would.
    using Retell = std::function<void(const std::optional<QString>& message)>;

    struct Parts {
        std::function<PorvalisModel&()> model;
        std::shared_ptr<kestrin::ui::Scheduler> scheduler;
        // Asks the user; true for the first button. Blocks until answered. `follow` is called once,
        // before the question waits for its answer, with how to change it while it shows.
        std::function<bool(const QString& title, const QString& message, const QString& stop,
                           const QString& keep, const std::function<void(Retell)>& follow)>
            ask;
        // The quit is decided: the windows leave the screen, and the end of the program is bounded
        // from now on (BoundedEnd::begin).
        std::function<void()> leave;
        // Ends the event loop, and with it the program.
        std::function<void()> quit;
    };

    explicit QuitController(Parts parts);

    Answer request();
    // Quits without asking: the jobs are stopped, as after "Stop and Quit". Answers a question
    // still open, which then changes nothing.
    void end();
    // The quit is decided: the program ends, and shows no window again.
    bool ending() const { return ending_; }

    // Well inside BoundedEnd::bound: the teardown after the loop keeps the rest of it.
    static constexpr std::chrono::seconds stopTimeout{2};

private:
    // Asks whether to stop the model's unfinished work, counting only what still runs while the
    // question shows; true for "Stop and Quit".
    bool ask(PorvalisModel& model);
    Answer stopAndQuit();
    // Decides the quit with nothing left to wait for.
    Answer quitNow();

    Parts parts_;
    // A question is on screen: further requests wait for its answer.
    bool asking_ = false;
    bool ending_ = false;
};

}  // namespace porvalis
