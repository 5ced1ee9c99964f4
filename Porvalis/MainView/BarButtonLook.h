#pragma once
#include <QString>
#include <functional>
#include <string>

#include "PorvalisCore/Grid/BarButton.h"

namespace porvalis {

class PorvalisModel;

// The model's operations that the bottom bar's buttons call, and the queue that runs the
// asynchronous ones later on the main thread, so that a press returns at once.
struct BarActions {
    std::function<void()> tryAgainAll;
    std::function<void(const std::string& id)> open;
    std::function<void()> updateAll;
    std::function<void()> installAll;
    std::function<void()> stopAll;
    std::function<void()> checkAppUpdatesNow;
    std::function<void()> checkPorvalisUpdateInfo;  // the system-call record's information check
    std::function<void(std::function<void()>)> queue;

    // The model's, with a queued call into the model's event loop that does nothing once the
    // model is gone.
    static BarActions of(PorvalisModel& model);
};

// The bottom bar's one button: its title, its look and what a press does.
struct BarButtonLook {
    QString title;
    bool prominent = false;
    std::function<void(const BarActions&)> action;

    static BarButtonLook make(const GridLogic::BarButton& button);
};

}  // namespace porvalis
