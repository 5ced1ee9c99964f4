/*
 * Carries SIGTERM from the handler to the event loop through a pipe kept at file scope, since a
 * signal handler is given no object to reach it by.
 */
#include "Porvalis/App/TermSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>

namespace porvalis {
namespace {

std::array<int, 2> pipeEnds{-1, -1};

void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

TermSignal::TermSignal(QObject* parent) : QObject(parent) {
    if (::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Empties the pipe before emitting, so signals that came close together may give one
        // received(); the read fails instead of blocking once nothing is left.
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        emit received();
    });
    struct sigaction action = {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

// The default action returns before the ends close, so a later SIGTERM writes to no closed
// descriptor.
TermSignal::~TermSignal() {
    ::signal(SIGTERM, SIG_DFL);
    notifier_.reset();
    for (auto& end : pipeEnds) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

}  // namespace porvalis
