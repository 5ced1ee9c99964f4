#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace porvalis::bench {

// The console's report, keeping each benchmark's median over its repetitions, from which a
// benchmark program prints its ratio against its reference measured in the same run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of `name`; none when a filter left it out.
    std::optional<double> median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? std::nullopt : std::optional(found->second);
    }
    // `name`'s median over `reference`'s; none unless both ran.
    std::optional<double> ratio(const std::string& name, const std::string& reference) const {
        const auto a = median(name), b = median(reference);
        return a && b ? std::optional(*a / *b) : std::nullopt;
    }
    // Prints `label` with `name`'s median over `reference`'s, and `goal` when given, once both ran.
    void printRatio(const char* label, const std::string& name, const std::string& reference,
                    const char* goal = nullptr) const {
        const auto value = ratio(name, reference);
        if (!value) return;
        if (goal)
            std::printf("%s: %.3f (target %s)\n", label, *value, goal);
        else
            std::printf("%s: %.3f\n", label, *value);
    }

private:
    std::map<std::string, double> medians_;
};

// Five repetitions of at least a second each, in milliseconds, reported by their aggregates: their
// median is what a ratio takes, so that a burst of load on a shared machine skews no side.
inline void medianOfFive(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
}

// A benchmark program's main: runs its benchmarks, after `prepare` made their sample, and gives
// `report` their medians.
inline int runWithMedians(int argc, char** argv, const std::function<void()>& prepare,
                          const std::function<void(const MedianReporter&)>& report) {
    benchmark::Initialize(&argc, argv);
    prepare();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    return 0;
}

}  // namespace porvalis::bench
