#include "tests/support/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>

namespace support {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::set<std::string> listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

bool endsWithoutWaitingOn(const std::filesystem::path& fifo, const std::function<void()>& work) {
    auto running = std::async(std::launch::async, work);
    const bool ended = running.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Again for each wait that follows, until the work has ended. A reader waiting in its open
    // counts as the FIFO's reader, so this open does not fail.
    for (bool done = ended; !done;
         done = running.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    running.get();
    return ended;
}

}  // namespace support
