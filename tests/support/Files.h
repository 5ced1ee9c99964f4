#pragma once
#include <gtest/gtest.h>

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

// Whether `work`, which must not wait on anything that may never come (a FIFO's writer, a
// pseudo-terminal's other end), ends within 20 seconds. It runs in a child process, which is
// killed when it does not: a blocked read cannot be freed from outside for every kind of file (a
// read of /dev/ptmx waits for a writer nobody has, and a read interrupted by a signal is retried),
// and a thread left waiting would hold the test program up until the ctest time limit ends it, or
// wake later into the test's freed objects. The work's assertions fail in the child, where they
// are printed, and make the result a failure; so does what it throws. The work's effects on memory
// stay in the child: only its effects on files are seen after it. Call it while the test program
// runs no thread of its own, as a forked child holds only the calling thread.
::testing::AssertionResult endsWithoutWaiting(const std::function<void()>& work);

}  // namespace support
