#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace support {

// The file's bytes; empty when it cannot be read, which a test's comparison then shows.
std::string read(const std::filesystem::path& file);

// Writes `bytes` over whatever the file held, making its folders first. Throws when it cannot.
void write(const std::filesystem::path& file, std::string_view bytes);

// The names of the folder's items.
std::set<std::string> listing(const std::filesystem::path& folder);

// Whether `work`, which must not wait on the FIFO `fifo`, ends within 20 seconds on a thread of its
// own. When it does not, the FIFO's write end is opened and closed, which ends a wait for a writer
// or for data, until `work` has ended: the fault fails the test by its assertion, not by hanging.
// Rethrows what `work` threw.
bool endsWithoutWaitingOn(const std::filesystem::path& fifo, const std::function<void()>& work);

}  // namespace support
