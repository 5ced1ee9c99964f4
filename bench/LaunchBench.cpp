// The start from a launcher entry of an unchanged installed copy of 100 MiB in 4,000 files: the
// hub's launch program, which runs the check before a start (the judgement and the seal look, no
// hash, as the hub recorded the copy's seal) and then starts the app, against starting the app's
// program directly, as the entries did before. What the program adds should stay within a quarter
// of the copy's first seal check, which hashes it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/ResolvedPath.h"
#include "Platform/Log/Logger.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "bench/MedianReporter.h"
#include "bench/SealedSample.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The copy in an Applications folder no other user can change, as the hub installs it; a hub bundle
// with the launch program and the sample's anchors; the seal record the hub's scan left in its
// storage folder of a scratch home, which the program's environment names.
struct Sample {
    support::TempDir dir{support::ownFolder()};
    porvalis::bench::SealedSample sealed{platform::resolvedPath(dir.path()) / "Applications", 4000,
                                         100u << 20, false};
    fs::path hub = dir.path() / "Hub.app";
    fs::path launcher = hub / "Contents" / "Helpers" / "launch";
    fs::path program = sealed.app / "Contents" / "MacOS" / sealed.app.stem();
    std::vector<std::string> environment;

    Sample() {
        fs::create_directories(launcher.parent_path());
        fs::create_directories(hub / "Contents" / "Resources");
        fs::copy_file(fs::path(PORVALIS_HELPERS_DIR) / "launch", launcher);
        const auto anchors = sealed.signing.anchors();
        fs::copy_file(anchors.codeSigning, hub / "Contents" / "Resources" / build::trustAnchorsResource);
        fs::copy_file(anchors.notary, hub / "Contents" / "Resources" / build::notaryAnchorsResource);
        support::write(
            hub / "Contents" / "Info.plist",
            platform::PropertyList{platform::PropertyList::Dictionary{
                                       {"CFBundleIdentifier", {std::string(build::bundleIdentifier)}}}}
                .toXml());
        const auto data = dir.path() / "home" / "data";
        porvalis::SealedCopies seals(porvalis::SealedCopies::Kept{
            data / build::bundleIdentifier / "sealed-copies.json", platform::Logger("bench", "launch")});
        // A copy whose files changed in the clock's last tick is not recorded yet: the hub's next look
        // records it, as a second one here does.
        seals.holds(sealed.app, sealed.identifier);
        seals.holds(sealed.app, sealed.identifier);
        seals.keepOnly({{sealed.app, sealed.identifier}});
        environment = {"HOME=" + (dir.path() / "home").string(), "XDG_DATA_HOME=" + data.string(),
                       std::string("PATH=") + std::getenv("PATH")};
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

// Starts `arguments` as the desktop does; its process once its program runs (posix_spawn returns
// once the program replaced the child).
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<char*> argv, envp;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

int reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The processor time, user and system, that the reaped children took so far, in milliseconds: on a
// busy machine a start's real time mostly waits for a core.
double childrenTime() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The first seal check of the copy: its signature, the walk of its items and the hash of its files.
void firstSealCheck(benchmark::State& state) {
    auto& s = sample();
    for (auto _ : state) {
        porvalis::SealedCopies seals;
        benchmark::DoNotOptimize(seals.holds(s.sealed.app, s.sealed.identifier));
    }
}

// The entry's start: the launch program to its end, which comes once the app's program runs.
void launchFromEntry(benchmark::State& state) {
    auto& s = sample();
    const std::vector<std::string> command{s.launcher.string(), s.sealed.identifier, s.sealed.app.string()};
    if (reap(spawn(command, s.environment)) != 0)
        state.SkipWithError("the launch program did not start the copy");
    const auto before = childrenTime();
    for (auto _ : state) reap(spawn(command, s.environment));
    state.counters["processor_ms"] =
        benchmark::Counter((childrenTime() - before) / static_cast<double>(state.iterations()));
}

// The reference: the app's program started directly, as the entries did before.
void startDirectly(benchmark::State& state) {
    auto& s = sample();
    std::vector<pid_t> started;
    for (auto _ : state) started.push_back(spawn({s.program.string()}, s.environment));
    for (const auto pid : started) reap(pid);
}

// Its processor time is that of every thread of this process, which hashes on several.
BENCHMARK(firstSealCheck)->Apply(porvalis::bench::medianOfFive)->MeasureProcessCPUTime();
BENCHMARK(launchFromEntry)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(startDirectly)->Apply(porvalis::bench::medianOfFive);

}  // namespace

int main(int argc, char** argv) {
    return porvalis::bench::runWithMedians(
        argc, argv, [] { sample(); },
        [](const auto& medians) {
            const auto launch = medians.median("launchFromEntry");
            const auto direct = medians.median("startDirectly");
            const auto first = medians.median("firstSealCheck");
            if (launch && direct && first)
                std::printf(
                    "(launch from entry - start directly) / first seal check: %.3f (target <= 0.25)\n",
                    (*launch - *direct) / *first);
        });
}
