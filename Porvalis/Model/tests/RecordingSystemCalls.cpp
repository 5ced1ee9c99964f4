/*
 * Fills a SystemCalls table with lambdas that capture the object, so what the code under test asks
 * of the system ends up here. A request is usually written down as one text line and then answered
 * from the object's public members. Those members are read when the call arrives, not at
 * construction, so a test can change an answer between two calls. One mutex guards the lines and
 * both counters, and it is released before scripted code runs, so a script may itself call
 * recorded().
 */
#include "Porvalis/Model/tests/RecordingSystemCalls.h"

#include <memory>
#include <system_error>
#include <utility>

#include "Platform/Workspace/Workspace.h"

namespace porvalis::test {
namespace {

std::string yesNo(bool value) {
    return value ? "true" : "false";
}

}  // namespace

RecordingSystemCalls::RecordingSystemCalls() {
    calls_.mac.isLive = false;
    calls_.mac.tellWindow = [this](const QString& target) {
        return tellWindow ? tellWindow(target) : kestrin::ui::MacCalls::Done{};
    };
    calls_.mac.open = [this](const QUrl& url) {
        record("mac.open " + url.toString().toStdString());
        // The callback is run before open returns, so the answer has already been given when the
        // caller goes on.
        calls_.mac.answerFor(kestrin::ui::MacCalls::shownAs(url))(opens);
    };
    calls_.mac.reveal = [this](const QList<QUrl>& urls) {
        std::string line = "mac.reveal";
        for (const auto& url : urls) line += " " + url.toString().toStdString();
        record(std::move(line));
        // front() needs a non-empty list: an empty reveal records a bare "mac.reveal" and answers
        // nobody. Several URLs get a single answer, under the first one's name.
        if (!urls.isEmpty()) calls_.mac.answerFor(kestrin::ui::MacCalls::shownAs(urls.front()))(opens);
    };
    calls_.mac.quit = [this] { record("mac.quit"); };
    // The settings window's login row asks at once: off until the test turns it on.
    calls_.mac.loginState = [this](const std::function<void(kestrin::ui::LoginItem::State)>& answer) {
        answer({loginOn_ ? kestrin::ui::LoginItem::Status::on : kestrin::ui::LoginItem::Status::off, ""});
    };
    calls_.mac.setLogin = [this](bool on, const kestrin::ui::LoginItem::Done& done) {
        record("mac.setLogin " + yesNo(on));
        // Stored before done runs, so a callback that asks loginState again already gets the new
        // value.
        loginOn_ = on;
        done(nullptr);
    };

    calls_.openApp = [this](const SystemCalls::App& app, std::function<void(OpenOutcome)> completion) {
        record("openApp " + app.string());
        // opens wins over busy: with both true the outcome is started, and busy counts only once
        // opens is false.
        completion(opens ? OpenOutcome::started : busy ? OpenOutcome::busy : OpenOutcome::failed);
    };
    calls_.activate = [this](const std::string& identifier, const SystemCalls::App& app) {
        record("activate " + identifier + " " + app.string());
    };
    calls_.isRunning = [this](const std::string& identifier, const SystemCalls::App& app) {
        record("isRunning " + identifier + " " + app.string());
        return isRunning(identifier, app);
    };
    calls_.runningNow = [this] {
        {
            const std::lock_guard lock(mutex_);
            ++runningListings_;
        }
        // The function handed out still captures this object, so each question put to it adds an
        // isRunning line.
        return calls_.isRunning;
    };
    calls_.applications = [this]() -> OpenOnly::Lookup {
        platform::Workspace::Places places;
        try {
            places = platform::Workspace::applicationPlaces();
        } catch (const std::system_error&) {
            // When the places can't be read, the look-up finds no copy of any app and nothing is
            // counted in listed_.
            return [](const std::string&) { return std::vector<std::filesystem::path>{}; };
        }
        // Shared because the returned look-up outlives this call; its copies all read this one
        // listing, taken now.
        auto found = std::make_shared<platform::Workspace::Applications>();
        const auto list = [&](const std::filesystem::path& place, platform::Workspace::Places one) {
            {
                const std::lock_guard lock(mutex_);
                ++listed_[place];
            }
            auto bundles = platform::Workspace::applications(one).bundles;
            found->bundles.insert(found->bundles.end(), bundles.begin(), bundles.end());
        };
        // Two roots and one folder make three separate listings, each counted under its own path;
        // roots come first in the result.
        for (const auto& root : places.roots) list(root, {{root}, {}});
        for (const auto& folder : places.folders) list(folder, {{}, {folder}});
        return [found](const std::string& id) { return found->urlsFor(id); };
    };
    calls_.refuseOpen = [this](const std::string& text, std::vector<SystemCalls::Offer> offered) {
        record("refuseOpen " + text);
        // Copied before the move below, so tellRefused finds both the line and offers in place.
        offers = offered;
        if (tellRefused) tellRefused(text, std::move(offered));
    };
    calls_.quitApp = [this](const std::string& identifier, const SystemCalls::App& app) {
        record("quitApp " + identifier + " " + app.string());
        return quitApp(identifier, app);
    };
    calls_.checkPorvalisUpdates = [this] { record("checkPorvalisUpdates"); };
    calls_.checkPorvalisUpdateInfo = [this] { record("checkPorvalisUpdateInfo"); };
    calls_.notifyUpdate = [this](const std::string& identifier, const std::string& name,
                                 const std::string& version) {
        record("notifyUpdate " + identifier + " " + name + " " + version);
    };
    calls_.withdrawUpdate = [this](const std::string& identifier, const std::string& version) {
        record("withdrawUpdate " + identifier + " " + version);
    };
    calls_.takeDownEarlierUpdates = [this] { return earlierUpdates; };
    calls_.setAutoUpdate = [this](const std::string& domain, bool on) {
        record("setAutoUpdate " + domain + " " + yesNo(on));
    };
    calls_.showInDock = [this](bool shown) { record("showInDock " + yesNo(shown)); };
}

std::vector<std::string> RecordingSystemCalls::recorded() const {
    const std::lock_guard lock(mutex_);
    return recorded_;
}

// runningListings_ keeps counting across a clear, as do the scripted answers and the login state.
void RecordingSystemCalls::clear() {
    const std::lock_guard lock(mutex_);
    recorded_.clear();
    listed_.clear();
}

std::map<std::filesystem::path, int> RecordingSystemCalls::listed() const {
    const std::lock_guard lock(mutex_);
    return listed_;
}

int RecordingSystemCalls::runningListings() const {
    const std::lock_guard lock(mutex_);
    return runningListings_;
}

// Lines from several threads stand in the order in which they took the lock.
void RecordingSystemCalls::record(std::string line) {
    const std::lock_guard lock(mutex_);
    recorded_.push_back(std::move(line));
}

}  // namespace porvalis::test
