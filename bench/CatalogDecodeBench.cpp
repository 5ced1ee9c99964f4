// Decoding a published catalog (parse plus every row, release and screenshot rule) against a bare
// JSON parse of the same bytes. Target: the decoder within 1.5 times the bare parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace {

using nlohmann::json;

std::string makeCatalog(int rows) {
    json apps = json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string key = "app" + std::to_string(i);
        json shots = json::array();
        for (int s = 0; s < 3; ++s) {
            shots.push_back({{"name", "shot" + std::to_string(s)},
                             {"caption", "The main window with a few items in it"},
                             {"dark", "https://quellmark.example/static/porvalis/shots/" + key + "/7/d" +
                                          std::to_string(s) + ".png"},
                             {"light", "https://quellmark.example/static/porvalis/shots/" + key + "/7/l" +
                                           std::to_string(s) + ".png"},
                             {"darkSha256", std::string(64, 'a')},
                             {"lightSha256", std::string(64, 'b')},
                             {"w", 1280},
                             {"h", 800}});
        }
        json releases = json::array();
        for (int r = 0; r < 5; ++r) {
            releases.push_back({{"version", "1." + std::to_string(r)},
                                {"build", r + 1},
                                {"date", "2026-0" + std::to_string(r + 1) + "-15"},
                                {"notes",
                                 {"Starts faster on a cold launch.", "Fixes a crash when the list is empty.",
                                  "Réglages plus clairs pour les raccourcis."}}});
        }
        apps.push_back({{"id", "com.quellmark." + key},
                        {"name", "App " + std::to_string(i)},
                        {"line", "A small utility that does one thing well."},
                        {"accent", "orvey"},
                        {"url", "https://quellmark.example/apps/" + key + "/"},
                        {"menuBar", i % 2 == 0},
                        {"version", "1.4"},
                        {"build", 7},
                        {"minimumOS", "26.0"},
                        {"download",
                         {{"url", "https://cdn.quellmark.example/" + key + "-7.dmg"},
                          {"kind", "dmg"},
                          {"bytes", 12345678},
                          {"sha256", std::string(64, 'c')}}},
                        {"points", {"Fast", "Private", "Keyboard first"}},
                        {"icon", "https://quellmark.example/static/" + key + ".png"},
                        {"screenshots", shots},
                        {"releases", releases},
                        {"shotsBuild", 7}});
    }
    return json{{"schema", 1}, {"updated", "2026-12-01T10:00:00Z"}, {"apps", apps}}.dump();
}

const std::string& sample() {
    static const std::string text = makeCatalog(2000);
    return text;
}

void bareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(sample()));
}

void decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(porvalis::PorvalisCatalog::decode(sample()));
}

// Medians of several repetitions, so that a burst of load on a shared machine skews neither side.
BENCHMARK(bareParse)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(decode)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // None unless both ran (a filter may leave one out).
    std::optional<double> ratio() const {
        if (!times_.count("decode") || !times_.count("bareParse")) return std::nullopt;
        return times_.at("decode") / times_.at("bareParse");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("catalog: %zu bytes, 2000 rows\n", sample().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const auto ratio = reporter.ratio())
        std::printf("decode / bare parse ratio: %.3f (target <= 1.5)\n", *ratio);
    return 0;
}
