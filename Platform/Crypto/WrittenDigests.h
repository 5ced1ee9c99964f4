#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Crypto/Sha256.h"

namespace platform {

// The SHA-256 of each regular file a writer made below one folder, taken from the bytes as it
// wrote them, by the file's path relative to that folder in its normal form ("Contents/Info.plist").
// Whoever holds the folder so that no one else can change it until the files are used may take
// these for the files' contents without reading them back.
class WrittenDigests {
public:
    using Value = Sha256::Value;

    // Records `file`; false, keeping the first, when it was recorded already.
    bool add(std::string file, const Value& digest);
    // Forgets the record of `file`, if any: for a file that is no longer there as written.
    void remove(std::string_view file);
    // Adds every record of `other`; false when a file is in both, whose first record is kept.
    bool merge(WrittenDigests&& other);
    // None when `file` was not recorded.
    const Value* find(const std::string& file) const;
    std::size_t size() const { return files_.size(); }

    // The records below `folder` (relative), by their paths relative to it.
    WrittenDigests below(std::string_view folder) const;

    // The records as the helper tools print them: for each file, its digest in 64 lower-case
    // hexadecimal digits, a space, its path and a zero byte, which no path holds.
    std::string text() const;
    // None for text not of that form, or one that names a file twice.
    static std::optional<WrittenDigests> parse(std::string_view text);

private:
    std::map<std::string, Value, std::less<>> files_;
};

}  // namespace platform
