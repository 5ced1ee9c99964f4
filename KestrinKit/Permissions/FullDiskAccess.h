#pragma once
#include <filesystem>
#include <functional>
#include <vector>

// Whether Full Disk Access is on, which the system answers only by letting protected files open.
namespace kestrin::FullDiskAccess {

enum class Opened { opened, refused, missing };

// The protected files tried, in order.
const std::vector<std::filesystem::path>& probeFiles();

// Opens the file read-only and closes it at once, reading nothing: `missing` when it does not
// exist, `refused` for any other failure.
Opened probe(const std::filesystem::path& file);

// The first probe file that exists decides; none existing reads as not granted. With `skip` (a
// run under a test host) nothing is probed and the answer is no.
bool isGranted(const std::function<Opened(const std::filesystem::path&)>& probe, bool skip);

}  // namespace kestrin::FullDiskAccess
