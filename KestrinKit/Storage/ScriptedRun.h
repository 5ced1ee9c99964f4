#pragma once
#include <map>
#include <string>
#include <vector>

namespace kestrin::ScriptedRun {

// A scripted desktop run: forced, or "KESTRIN_TEST_DESKTOP" or "KESTRIN_NEEDS_SCREEN" is exactly "1",
// or "--state-dir" is among the launch arguments.
bool detect(const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments,
            bool forced);

}  // namespace kestrin::ScriptedRun
