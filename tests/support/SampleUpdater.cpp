// A sample app that keeps itself up to date as an app of the family does: its own updater checks
// its feed on the framework's schedule, as the app's defaults say (SUEnableAutomaticChecks,
// SUAutomaticallyUpdate, SULastCheckTime), and installs an update staged by a scheduled check as
// the app quits, which it does at SIGTERM. A bundle's executable runs it as
// `porvalis-sample-updater "$0" <settings.json>`: the first argument places the bundle (and makes
// the process the bundle's for the workspace), the settings give what a test process sets up in
// itself: the local site ("caFile", "connectTo"), the signing anchors ("codeSigning", "notary")
// and the unpacking helpers' folder ("helpers"). It writes "<bundle>.ready" once its updater has
// started, and "<bundle>.checked" at the end of each update check, holding "none" or the error.
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "Platform/Bundle/Bundle.h"
#include "Platform/CodeSigning/TrustAnchors.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "PorvalisCore/Updates/SparkleEnv.h"
#include "tests/support/SparkleRecorder.h"

namespace {

namespace fs = std::filesystem;

class Marks : public platform::SPUUpdaterDelegate {
public:
    explicit Marks(fs::path bundle) : bundle_(std::move(bundle)) {}

    void didFinishUpdateCycleForUpdateCheck(platform::SPUUpdater&, platform::SPUUpdateCheck,
                                            const std::optional<platform::SUError>& error) override {
        // Whole or not at all, for the test that waits for it.
        const auto part = bundle_.string() + ".checked.part";
        std::ofstream(part) << (error ? error->message() : "none");
        fs::rename(part, bundle_.string() + ".checked");
    }

private:
    fs::path bundle_;
};

platform::SPUUpdater::Env::Schedule schedule() {
    return {[](std::chrono::milliseconds delay, std::function<void()> work) {
                auto* timer = new QTimer(qApp);
                timer->setSingleShot(true);
                QObject::connect(timer, &QTimer::timeout, timer, [timer, work = std::move(work)] {
                    timer->deleteLater();
                    work();
                });
                timer->start(delay);
                return std::function<void()>([guarded = QPointer<QTimer>(timer)] { delete guarded.data(); });
            },
            [] { return std::chrono::system_clock::now(); },
            std::make_shared<platform::Defaults>(platform::Defaults::standardFolder()),
            // Without a window to keep answering, the quit waits for the work where it stands.
            [](std::function<void(std::function<void()>)> work) {
                QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [work = std::move(work)] {
                    // Shared, so that the promise outlives a done() that returns after this wait.
                    const auto finished = std::make_shared<std::promise<void>>();
                    work([finished] { finished->set_value(); });
                    finished->get_future().wait();
                });
            }};
}

}  // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts, so that only the signal file hears SIGTERM.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
    QCoreApplication application(argc, argv);
    const auto bundlePath = argc == 3 ? platform::enclosingAppBundle(argv[1]) : std::nullopt;
    const auto bundle = bundlePath ? platform::Bundle::open(*bundlePath) : std::nullopt;
    if (!bundle) {
        std::cerr << "usage: porvalis-sample-updater <bundle executable> <settings.json>\n";
        return 2;
    }
    const auto settings = nlohmann::json::parse(std::ifstream(argv[2]));
    platform::TrustAnchors::setCurrent(
        {settings.at("codeSigning").get<std::string>(), settings.at("notary").get<std::string>()});
    const auto session = std::make_shared<const platform::HttpSession>(platform::HttpSession::Settings{
        settings.at("caFile").get<std::string>(), settings.at("connectTo").get<std::vector<std::string>>()});

    const int terminations = signalfd(-1, &terminate, SFD_CLOEXEC);
    QSocketNotifier quit(terminations, QSocketNotifier::Read);
    QObject::connect(&quit, &QSocketNotifier::activated, &application, &QCoreApplication::quit);

    auto env =
        porvalis::SparkleEnv::make(session, porvalis::Unpacker{settings.at("helpers").get<std::string>()},
                                   [](std::function<void()> work) {
                                       QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
                                   });
    env.runningApp = bundle->path();
    env.schedule = schedule();
    support::sparkle::Recorder shown;
    support::sparkle::Driver driver(shown);
    Marks marks(bundle->path());
    platform::SPUUpdater updater(*bundle, *bundle, driver, &marks, std::move(env));
    if (const auto error = updater.startUpdater()) {
        std::cerr << error->message() << "\n";
        return 1;
    }
    std::ofstream(bundle->path().string() + ".ready");
    return application.exec();
}
