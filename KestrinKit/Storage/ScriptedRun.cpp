/*
 * Decides whether a launch counts as a scripted desktop run, from an override, two environment
 * variables and the launch arguments.
 */
#include "KestrinKit/Storage/ScriptedRun.h"

#include <algorithm>

namespace kestrin::ScriptedRun {
namespace {

bool isOne(const std::map<std::string, std::string>& environment, const std::string& name) {
    const auto it = environment.find(name);
    return it != environment.end() && it->second == "1";
}

}  // namespace

bool detect(const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments,
            bool forced) {
    if (forced) return true;
    if (isOne(environment, "KESTRIN_TEST_DESKTOP") || isOne(environment, "KESTRIN_NEEDS_SCREEN")) return true;
    // Only the flag is looked for, so it counts even with no folder after it.
    return std::find(arguments.begin(), arguments.end(), "--state-dir") != arguments.end();
}

}  // namespace kestrin::ScriptedRun
