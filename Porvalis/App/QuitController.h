#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "KestrinUI/Core/Scheduler.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {

// Every request to quit Porvalis (menus, tray, the model, SIGTERM, the session) goes through
// request(): with nothing running it quits at once; with work under way it asks first, and after
// "Stop and Quit" stops the jobs and quits once the model is idle or 15 s have passed, whichever
// comes first, exactly once; at once when the jobs ended while the question was open. Main thread.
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
        // Ends the program.
        std::function<void()> quit;
    };

    explicit QuitController(Parts parts);

    Answer request();

    static constexpr std::chrono::seconds stopTimeout{15};

private:
    Parts parts_;
    // A question is on screen: further requests wait for its answer.
    bool asking_ = false;
};

}  // namespace porvalis
