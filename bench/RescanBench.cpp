// One rescan of the installed copies with ten unchanged copies of 50 MiB each in the user's
// Downloads folder, sealed by the maker, against the same rescan with none there, and against a
// first scan of the ten, which hashes them. A copy whose items have not changed since its seal last
// held is not hashed again, so what the ten add to a rescan should be a small part of hashing
// them. The scan is the one the model runs: the workspace's look-up and the running processes,
// each listed once for the scan, and the seal check through SealedCopies, over both Applications
// folders. The same three again with 300 idle processes running, as on a busy desktop: every scan
// lists them all.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Platform/CodeSigning/Seal.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installed/InstalledScan.h"
#include "PorvalisCore/Installed/SealedCopies.h"
#include "PorvalisCore/Installer/CodeCheck.h"
#include "PorvalisCore/Removal/AppControl.h"
#include "bench/MedianReporter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using namespace porvalis;

constexpr int copyCount = 10;
constexpr std::size_t copyBytes = 50u << 20;

std::vector<std::string> catalogIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < copyCount; ++i) ids.push_back("com.quellmark.kestrin.bench" + std::to_string(i));
    return ids;
}

// A home folder no other user can change, with its Applications and Downloads folders.
struct Home {
    support::TempDir dir{support::ownFolder()};

    Home() {
        fs::create_directories(dir.path() / "Applications");
        fs::create_directories(dir.path() / "Downloads");
    }
    // Sets the environment the look-up reads its places from while it lives.
    support::ScopedEnv use() const {
        return {{"HOME", dir.path().string()}, {"XDG_CONFIG_HOME", (dir.path() / ".config").string()}};
    }
};

struct Sample {
    support::TempDir keys;
    support::TestSigning signing{keys.path(), std::string(CodeCheck::team)};
    Home empty, full;

    Sample() {
        signing.install();
        std::mt19937_64 random(7);
        std::string bytes(copyBytes, '\0');
        for (auto& b : bytes) b = static_cast<char>(random());
        for (int i = 0; i < copyCount; ++i) {
            const auto id = catalogIds()[i];
            const auto app = full.dir.path() / "Downloads" / ("Bench " + std::to_string(i) + ".app");
            support::makeApp(app, id);
            bytes[0] = static_cast<char>(i);
            fs::create_directories(app / "Contents" / "Resources");
            std::ofstream(app / "Contents" / "Resources" / "data.bin", std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            platform::sealBundle(app, id, {}, signing.developerID());
        }
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

// Idle processes that run until this object goes, each a `sleep` started with a relative argument,
// as an editor is started with a file.
class IdleProcesses {
public:
    explicit IdleProcesses(int count) {
        char sleep[] = "sleep", seconds[] = "3600";
        char* argv[] = {sleep, seconds, nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) == 0) pids_.push_back(pid);
        }
    }
    ~IdleProcesses() {
        for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    }
    IdleProcesses(const IdleProcesses&) = delete;
    IdleProcesses& operator=(const IdleProcesses&) = delete;

    std::size_t size() const { return pids_.size(); }

private:
    std::vector<pid_t> pids_;
};

constexpr int idleCount = 300;
// Started by the first benchmark that wants them, ended by main.
std::optional<IdleProcesses> idle;

std::map<std::string, std::vector<InstalledCopy>> scan(const Home& home, SealedCopies& seals) {
    return InstalledScan{
        {InstallRoot::system(), home.dir.path() / "Applications"},
        InstalledScan::workspaceLookup(),
        AppControl::runningNow(),
        [&](const fs::path& bundle, const std::string& id) { return seals.holds(bundle, id); }}
        .scan(catalogIds());
}

void rescan(benchmark::State& state, const Home& home, std::size_t expected) {
    const auto env = home.use();
    SealedCopies seals;
    if (scan(home, seals).size() != expected) state.SkipWithError("the copies were not all found");
    for (auto _ : state) benchmark::DoNotOptimize(scan(home, seals));
}

void rescanWithNone(benchmark::State& state) {
    rescan(state, sample().empty, 0);
}
void rescanWithTen(benchmark::State& state) {
    rescan(state, sample().full, copyCount);
}
// A scan that knows no seal yet, as the first after the hub starts.
void firstScanWithTen(benchmark::State& state) {
    const auto env = sample().full.use();
    for (auto _ : state) {
        SealedCopies seals;
        benchmark::DoNotOptimize(scan(sample().full, seals));
    }
}

// The same with the idle processes running.
void amidIdle(benchmark::State& state, void (*measure)(benchmark::State&)) {
    if (!idle) idle.emplace(idleCount);
    if (idle->size() != idleCount) state.SkipWithError("the idle processes did not all start");
    measure(state);
}
void rescanWithNoneAmidIdle(benchmark::State& state) {
    amidIdle(state, rescanWithNone);
}
void rescanWithTenAmidIdle(benchmark::State& state) {
    amidIdle(state, rescanWithTen);
}
void firstScanWithTenAmidIdle(benchmark::State& state) {
    amidIdle(state, firstScanWithTen);
}

BENCHMARK(rescanWithNone)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(rescanWithTen)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(firstScanWithTen)->Apply(porvalis::bench::medianOfFive);
// Last, so that the idle processes run during these only.
BENCHMARK(rescanWithNoneAmidIdle)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(rescanWithTenAmidIdle)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(firstScanWithTenAmidIdle)->Apply(porvalis::bench::medianOfFive);

}  // namespace

int main(int argc, char** argv) {
    return porvalis::bench::runWithMedians(
        argc, argv, [] { sample(); },
        [](const auto& reporter) {
            idle.reset();
            for (const std::string among : {"", "AmidIdle"}) {
                const auto none = reporter.median("rescanWithNone" + among),
                           ten = reporter.median("rescanWithTen" + among),
                           first = reporter.median("firstScanWithTen" + among);
                const char* where = among.empty() ? "" : " (300 idle processes running)";
                if (none && ten) std::printf("rescan with ten / with none%s: %.3f\n", where, *ten / *none);
                if (none && ten && first)
                    std::printf("what the ten add to a rescan / to a first scan%s: %.3f (target <= 0.1)\n",
                                where, (*ten - *none) / (*first - *none));
            }
        });
}
