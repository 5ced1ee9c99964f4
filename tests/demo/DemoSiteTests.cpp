#include <gmock/gmock.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <QProcess>
#include <chrono>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "KestrinKit/Updates/ReleaseDay.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Http/HttpSession.h"
#include "Porvalis/Updating/SiteSession.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The demo program started as `run.sh --demo` starts it; the hub's copy it writes reaches the
// catalog, the apps' downloads and the hub's own feed through the site session the hub reads.
TEST(DemoSite, ServesTheCatalogTheDownloadsAndTheHubsFeed) {
    const kestrin::ReleaseDay started(std::chrono::system_clock::now());
    const support::TempDir folder;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(PORVALIS_DEMO_SITE),
                  {QStringLiteral(PORVALIS_APP_DIR), QString::fromStdString(folder.path().string())});
    QByteArray output;
    while (!output.contains("\nready\n") && program.waitForReadyRead(200000)) output += program.readAll();
    ASSERT_TRUE(output.contains("\nready\n")) << output.toStdString();

    const auto hub = platform::Bundle::open(folder.path() / "Porvalis.app");
    ASSERT_TRUE(hub);
    const platform::HttpSession session(porvalis::SiteSession::settings(*hub));
    const auto get = [&](const std::optional<std::string>& url) {
        return session.get(platform::Url::parse(url.value_or("")).value()).body;
    };

    auto decoded = porvalis::PorvalisCatalog::decode(get(hub->infoString("KSCatalogURL")));
    const auto* catalog = std::get_if<porvalis::PorvalisCatalog>(&decoded.value);
    ASSERT_TRUE(catalog);
    ASSERT_FALSE(catalog->apps.empty());
    for (const auto& row : catalog->apps) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(row.download);
        platform::Sha256 digest;
        digest.update(get(row.download->url.absoluteString()));
        EXPECT_EQ(digest.finish().hex(), row.download->sha256);
    }
    // Whoever runs the demo, its hub installs into the scratch home that run.sh gives it.
    EXPECT_EQ(hub->infoString("KSInstallRoot"),
              (fs::absolute(folder.path()) / "home" / "Applications").string());

    // The site's certificate authority is in the folder too, which goes with everything in it.
    const auto sessionFile =
        nlohmann::json::parse(support::read(hub->path() / "Contents" / "Resources" / "SiteSession.json"));
    EXPECT_TRUE(sessionFile.at("caFile").get<std::string>().starts_with(folder.path().string() + "/"));

    const auto built = std::stoll(hub->infoString("CFBundleVersion").value_or("0"));
    ASSERT_TRUE(catalog->hub);
    EXPECT_EQ(catalog->hub->build, built + 1);
    EXPECT_THAT(get(hub->infoString("SUFeedURL")),
                HasSubstr("<sparkle:version>" + std::to_string(built + 1) + "</sparkle:version>"));

    // Each build carries its release day for About: the built hub the day it was built, the newer
    // one the day it was made.
    EXPECT_TRUE(kestrin::ReleaseDay::parse(hub->infoString("KSReleaseDate").value_or("")));
    const auto newer = platform::Bundle::open(folder.path() / "published" / "hub" / "Porvalis.app");
    ASSERT_TRUE(newer);
    const auto newerDay = kestrin::ReleaseDay::parse(newer->infoString("KSReleaseDate").value_or(""));
    ASSERT_TRUE(newerDay);
    EXPECT_THAT(*newerDay, ::testing::AnyOf(started, kestrin::ReleaseDay(std::chrono::system_clock::now())));

    // Neither the hub's copy nor the newer hub carries the build's debug information, which is most
    // of the built executable and made packing the newer hub take most of the demo's start.
    const auto debugSections = [](const fs::path& file) {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"),
                      {QStringLiteral("-S"), QStringLiteral("-W"), QString::fromStdString(file.string())});
        readelf.waitForFinished();
        std::istringstream table(readelf.readAllStandardOutput().toStdString());
        std::set<std::string> names;
        for (std::string word; table >> word;)
            if (word.starts_with(".debug_")) names.insert(word);
        return names;
    };
    const auto executable = fs::path("Contents") / "MacOS" / "Porvalis";
    EXPECT_THAT(debugSections(fs::path(PORVALIS_APP_DIR) / executable), Contains(".debug_info"));
    EXPECT_THAT(debugSections(hub->path() / executable), IsEmpty());
    EXPECT_THAT(debugSections(newer->path() / executable), IsEmpty());

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
}

// A stand-in for the built hub: the real bundle with its program replaced by a script that, as an
// update does, relaunches itself from a child that ends at once, in a session of its own, and ends
// once the relaunched one runs. The hub's relaunch waits likewise (Workspace::open returns once the
// new copy runs the bundle's program): a stand-in that ended at once would leave a moment with no
// hub to be seen, the relaunched one still starting, which the hub never leaves and on which the
// demo rightly ends. The relaunched one writes its id and its child's into `pids`, runs until told
// to stop and, when it is, makes a folder in its home; with `ignoreTerm` it does not stop on SIGTERM.
void makeStandIn(const fs::path& bundle, const fs::path& pids, bool ignoreTerm) {
    fs::create_directories(bundle.parent_path());
    fs::copy(PORVALIS_APP_DIR, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const auto program = bundle / "Contents" / "MacOS" / "Porvalis";
    fs::remove(program);
    const auto quoted = [](const std::string& file) { return "'" + file + "'"; };
    const auto started = quoted(pids.string() + ".started"), part = quoted(pids.string() + ".part");
    std::string script = "#!/bin/sh\nif [ \"$1\" != relaunched ]; then\n";
    script += "  mkfifo " + started + "\n  setsid \"$0\" relaunched &\n  read line <" + started +
              "\n  exit 0\nfi\n";
    script += "echo >" + started + "\n";
    script += ignoreTerm ? "trap '' TERM\n" : "trap 'mkdir -p \"$HOME/after\"; exit 0' TERM\n";
    script += "sleep infinity &\necho $$ $! >" + part + " && mv " + part + " " + quoted(pids.string()) + "\n";
    script += "while :; do wait; done\n";
    support::write(program, script);
    fs::permissions(program, fs::perms::owner_all);
}

bool ended(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The demo as run.sh starts it, in a process group of its own as a terminal's job is: after the
// hub has relaunched itself, Ctrl+C (SIGINT to the group) or SIGTERM to the script ends every hub
// the demo started, the relaunched one included and however it takes SIGTERM, before the scratch
// folder goes; nothing of the demo runs or stays on disk afterwards.
TEST(DemoSite, InterruptedAfterARelaunchItLeavesNoProcessAndNoFile) {
    const struct {
        const char* name;
        bool ignoreTerm;
        bool toGroup;
        int signal;
    } cases[] = {
        {"Ctrl+C", false, true, SIGINT},
        {"SIGTERM to the script", false, false, SIGTERM},
        {"Ctrl+C, a hub that ignores SIGTERM", true, true, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::TempDir dir;
        const auto built = dir.path() / "built" / "Porvalis.app";
        const auto pids = dir.path() / "pids";
        const auto scratch = dir.path() / "tmp";
        fs::create_directories(scratch);
        makeStandIn(built, pids, c.ignoreTerm);

        std::vector<std::string> environment{"TMPDIR=" + scratch.string()};
        for (char** variable = environ; *variable; ++variable)
            if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string script = PORVALIS_DEMO_SCRIPT, site = PORVALIS_DEMO_SITE, app = built.string();
        const std::string log = (dir.path() / "demo.log").string();
        char* argv[] = {const_cast<char*>(script.c_str()), const_cast<char*>(site.c_str()),
                        const_cast<char*>(app.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t demo = -1;
        ASSERT_EQ(posix_spawn(&demo, script.c_str(), &actions, &attributes, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        // Making the site's signed apps and zipping the hub take a while under the sanitizers. A demo
        // that ends before the relaunched hub runs fails at once rather than at the limit.
        int status = 0;
        bool endedEarly = false;
        ASSERT_TRUE(support::eventually(
            [&] { return (endedEarly = ::waitpid(demo, &status, WNOHANG) == demo) || fs::exists(pids); },
            std::chrono::seconds(200)))
            << support::read(log);
        ASSERT_FALSE(endedEarly) << "the demo ended by itself\n" << support::read(log);
        pid_t relaunched = 0, child = 0;
        std::istringstream(support::read(pids)) >> relaunched >> child;
        ASSERT_GT(relaunched, 0);
        ASSERT_FALSE(ended(relaunched));

        ASSERT_EQ(::kill(c.toGroup ? -demo : demo, c.signal), 0);
        ASSERT_TRUE(support::eventually([&] { return ::waitpid(demo, &status, WNOHANG) == demo; },
                                        std::chrono::seconds(60)))
            << support::read(log);
        EXPECT_TRUE(ended(relaunched)) << support::read(log);
        EXPECT_TRUE(ended(child));
        EXPECT_EQ(support::listing(scratch), std::set<std::string>{}) << "left in the temporary folder";
        for (const pid_t pid : {relaunched, child})
            if (!ended(pid)) ::kill(pid, SIGKILL);
    }
}

}  // namespace
