/*
 * Folds the events of an update session into a status to show and, at its close, one Ending.
 * UpdateTracker::apply visits each event: download and install steps move status_, outcomes set
 * ending_, and the first ending stays. The flag installing_ separates a check, which ends at the
 * update it finds, from an install, which goes on through the download. Errors go to fold, which
 * sorts them by code and then by words in the message.
 */
#include "PorvalisCore/Updates/UpdateTracker.h"
#include "KestrinKit/Variants/Overloaded.h"

#include <algorithm>
#include <cctype>

namespace porvalis {
namespace {

// `word` must be lower-case, as only `text` is lowered. The unsigned char matters: std::tolower is
// undefined for the negative values that a plain char can hold.
bool mentions(std::string text, std::string_view word) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

using kestrin::Overloaded;

}  // namespace

void UpdateTracker::apply(const UpdateEvent& event) {
    // A dismissal that follows an error therefore cannot replace the ending the error gave.
    if (ending_) return;
    std::visit(Overloaded{
                   [&](const UpdateEvent::Found& found) {
                       // An install session finds the update again before it downloads it.
                       if (!installing_) ending_ = Ending::found(found.version);
                   },
                   [&](const UpdateEvent::ExpectedLength& length) { expected_ = length.bytes; },
                   [&](const UpdateEvent::Received& piece) {
                       received_ += piece.bytes;
                       // Without a length there is nothing to divide by, but the bytes stay
                       // counted, so a length that arrives later still gives the right fraction.
                       if (expected_ == 0) return;
                       const double fraction =
                           static_cast<double>(received_) / static_cast<double>(expected_);
                       // More bytes than announced, say 120 of 100, would give 1.2 and are held at
                       // 1.0. The status changes only when steps_ returns a step.
                       if (const auto step = steps_.step(std::min(fraction, 1.0)))
                           status_ = UpdateStatus::downloading(*step);
                   },
                   [&](const UpdateEvent::Error& error) { fold(error); },
                   [&](const UpdateEvent::NotFound&) { ending_ = Ending::notFound(); },
                   [&](const UpdateEvent::DownloadStarted&) {
                       status_ = UpdateStatus::downloading(0.0);
                       steps_.restart(0.0);
                   },
                   [&](const UpdateEvent::Extracting&) { status_ = UpdateStatus::installing(); },
                   [&](const UpdateEvent::Installing&) { status_ = UpdateStatus::installing(); },
                   [&](const UpdateEvent::Installed&) { ending_ = Ending::installed(); },
                   [&](const UpdateEvent::Dismissed&) {
                       // A check session dismisses every update it finds; only an install can fail here.
                       if (installing_) ending_ = lastError_.value_or(Ending::failed());
                   },
                   [&](const UpdateEvent::TimedOut&) {
                       // A check that ran out of time met a slow answer, not a missing connection.
                       ending_ = installing_ ? Ending::failed() : Ending::slow();
                   },
               },
               event.value);
}

void UpdateTracker::fold(const UpdateEvent::Error& error) {
    // The framework reports "no update" as an error; it is an answer, not a failure.
    if (error.code == noUpdateCode) {
        ending_ = Ending::notFound();
        return;
    }
    // Failed stands unless a test below matches. Codes come before words, so an error with
    // slowCode whose message says "internet" is slow, not offline.
    Ending classification = Ending::failed();
    if (error.code == slowCode) {
        classification = Ending::slow();
    } else if (error.code == networkCode) {
        classification = Ending::offline();
    } else if (error.code == installerCode && mentions(error.message, "already")) {
        classification = Ending::alreadyUpdating();
    } else if (mentions(error.message, "offline") || mentions(error.message, "internet")) {
        classification = Ending::offline();
    }
    lastError_ = classification;
    ending_ = classification;
}

}  // namespace porvalis
