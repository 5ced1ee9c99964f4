/*
 * Stands in for the user in an update session: it turns the framework's callbacks into events for
 * the session's tracker and answers the questions from the tracker's choice. Callbacks that owe a
 * reply or an acknowledgement go through task and run in a later main-thread turn; those that only
 * report reach the session at once. When the update is ready, the running app is quit before the
 * install is agreed to.
 */
#include <utility>

#include "Porvalis/Updating/SparkleUpdates.h"

namespace porvalis {

using platform::SPUUserUpdateChoice;

void SparkleUpdates::CardDriver::task(std::function<void(Session&)> work) {
    // If the session is gone by then, the work is dropped and its reply is never sent. Work may
    // use the driver's `this`, because the session, held during the call, owns the driver.
    session_.scheduler_->post([weak = session_.weak_from_this(), work = std::move(work)] {
        if (const auto session = weak.lock()) work(*session);
    });
}

SPUUserUpdateChoice SparkleUpdates::CardDriver::choice() const {
    // Whatever the tracker chooses other than install is answered with dismiss.
    return session_.tracker().choice() == UpdateTracker::Choice::install ? SPUUserUpdateChoice::install
                                                                         : SPUUserUpdateChoice::dismiss;
}

// Only a reply: nothing asks the user and nothing is written to any preference.
void SparkleUpdates::CardDriver::showUpdatePermissionRequest(
    std::function<void(platform::SUUpdatePermissionResponse)> reply) {
    task([reply = std::move(reply)](Session&) { reply({false, false}); });
}

void SparkleUpdates::CardDriver::showUserInitiatedUpdateCheck(Cancellation) {}

void SparkleUpdates::CardDriver::showUpdateFound(const platform::SUAppcastItem&,
                                                 const platform::SPUUserUpdateState&, Reply reply) {
    // The choice is read when the task runs, not when it is posted, so events received in between
    // count.
    task([this, reply = std::move(reply)](Session&) { reply(choice()); });
}

void SparkleUpdates::CardDriver::showUpdateReleaseNotes(const std::string&) {}

void SparkleUpdates::CardDriver::showUpdateReleaseNotesFailedToDownload(const platform::SUError&) {}

void SparkleUpdates::CardDriver::showUpdateNotFound(const platform::SUError&,
                                                    Acknowledgement acknowledgement) {
    // The event goes in before the acknowledgement, so the tracker knows the result before the
    // framework goes on.
    task([acknowledgement = std::move(acknowledgement)](Session& session) {
        session.receive(UpdateEvent::notFound());
        acknowledgement();
    });
}

void SparkleUpdates::CardDriver::showUpdaterError(const platform::SUError& error,
                                                  Acknowledgement acknowledgement) {
    // The error is converted now, as the reference may not outlive this call.
    task(
        [event = Session::errorEvent(error), acknowledgement = std::move(acknowledgement)](Session& session) {
            session.receive(event);
            acknowledgement();
        });
}

void SparkleUpdates::CardDriver::showDownloadInitiated(Cancellation) {
    session_.receive(UpdateEvent::downloadStarted());
}

void SparkleUpdates::CardDriver::showDownloadDidReceiveExpectedContentLength(
    std::uint64_t expectedContentLength) {
    session_.receive(UpdateEvent::expectedLength(expectedContentLength));
}

void SparkleUpdates::CardDriver::showDownloadDidReceiveDataOfLength(std::uint64_t length) {
    session_.receive(UpdateEvent::received(length));
}

void SparkleUpdates::CardDriver::showDownloadDidStartExtractingUpdate() {
    session_.receive(UpdateEvent::extracting());
}

void SparkleUpdates::CardDriver::showExtractionReceivedProgress(double) {}

// The app is quit here, when the update is found, downloaded and checked, and not before: an app
// quit earlier would vanish on every other ending.
void SparkleUpdates::CardDriver::showReadyToInstallAndRelaunch(Reply reply) {
    task([this, reply = std::move(reply)](Session& session) {
        // Recorded before choice() is asked, so the answer comes from the tracker's state after
        // this event.
        session.receive(UpdateEvent::installing());
        const auto answer = choice();
        // Without a quit function, which only an update request sets, there is no app to quit and
        // the choice is the whole answer.
        if (answer != SPUUserUpdateChoice::install || !session.quit) {
            reply(answer);
            return;
        }
        (*session.quit)([weak = session.weak_from_this(), reply](std::optional<bool> quit) {
            // The app was not running: install goes ahead and quitAsked stays false, so the end of
            // the update does not open an app the user had closed.
            if (!quit) return reply(SPUUserUpdateChoice::install);
            // Set even when the app would not quit: an answer of false gives quitAsked true and a
            // dismiss, and the update's end still asks for the app to be opened.
            if (const auto session = weak.lock()) session->quitAsked = true;
            reply(*quit ? SPUUserUpdateChoice::install : SPUUserUpdateChoice::dismiss);
        });
    });
}

void SparkleUpdates::CardDriver::showInstallingUpdate(bool, std::function<void()>) {
    // The ready step has recorded installing too, so the tracker can get this event twice in one
    // update.
    session_.receive(UpdateEvent::installing());
}

void SparkleUpdates::CardDriver::showUpdateInstalledAndRelaunched(bool, Acknowledgement acknowledgement) {
    task([acknowledgement = std::move(acknowledgement)](Session& session) {
        // Only an installed ending makes updateOutcome answer done, so this is recorded before the
        // framework is let go on.
        session.receive(UpdateEvent::installed());
        acknowledgement();
    });
}

void SparkleUpdates::CardDriver::showUpdateInFocus() {}

void SparkleUpdates::CardDriver::dismissUpdateInstallation() {
    session_.receive(UpdateEvent::dismissed());
}

}  // namespace porvalis
