#pragma once
#include <sys/types.h>

#include <filesystem>

namespace support {

// Holds a file open for writing while it lives: a descriptor of this process opened for reading and
// writing, or a child process that mapped the file shared and writable, stored into its first page
// (the byte that was there, so its bytes stay as they were and its page is dirty) and closed its
// descriptor, keeping only the mapping. The child is ready once made, and ends with the holder.
class WriteHolder {
public:
    enum class Way { descriptor, mappingInAnotherProcess };
    WriteHolder(const std::filesystem::path& file, Way way);
    ~WriteHolder();
    WriteHolder(const WriteHolder&) = delete;
    WriteHolder& operator=(const WriteHolder&) = delete;

    // Whether the file was opened (and, for a mapping, mapped and dirtied) as asked.
    bool holds() const { return holds_; }

private:
    int descriptor_ = -1;
    pid_t child_ = -1;
    int release_ = -1;  // the child ends once this end of its pipe is closed
    bool holds_ = false;
};

}  // namespace support
