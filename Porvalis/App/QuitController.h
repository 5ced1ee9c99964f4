#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "KestrinUI/Core/Scheduler.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// Every request to quit Porvalis goes through here: request() for the menus, the tray, the model
// and the session, end() for SIGTERM. With nothing running the program quits at once. With work
// under way request() asks first; after "Stop and Quit", and at once on end() (a logout sends
// SIGTERM and waits for no answer), the quit is decided: the windows leave the screen, the jobs
// are stopped, and the program quits once the model is idle or stopTimeout has passed, whichever
// comes first, exactly once. From the decision on, BoundedEnd ends the process within its bound
// whatever the jobs still wait on (a place that does not answer), and further requests are
// answered by that quit. Main thread.
class QuitController {
public:
    enum class Answer { now, later, cancel };

    struct Parts {
        std::function<PorvalisModel&()> model;
        std::shared_ptr<kestrin::ui::Scheduler> scheduler;
        // Asks the user; true for the first button. Blocks until answered.
        std::function<bool(const QString& title, const QString& message, const QString& stop,
                           const QString& keep)>
            ask;
        // The quit is decided while jobs run: the windows leave the screen, and the end of the
        // program is bounded from now on (BoundedEnd::begin).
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
    Answer stopAndQuit();

    Parts parts_;
    // A question is on screen: further requests wait for its answer.
    bool asking_ = false;
    bool ending_ = false;
};

}  // namespace porvalis
