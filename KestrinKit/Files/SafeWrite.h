#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "KestrinKit/Files/OutputNaming.h"
#include "KestrinKit/Files/SafeWriteError.h"

namespace kestrin::SafeWrite {

// Proposes the destination, given a test of whether a path is taken.
using Naming = std::function<std::filesystem::path(const OutputNaming::Exists&)>;
// Writes the complete result at the path it is given; may throw.
using Body = std::function<void(const std::filesystem::path&)>;

// Writes through a private scratch folder, then moves the result to the name `naming` proposes,
// never replacing anything: a name taken in the meantime leads to the next one (at most 50 tries).
// A half-written file is never visible at the destination. Answers where the result lives. Throws
// the writer's own error unchanged, or SafeWriteError::cantSave; the scratch folder is always removed.
std::filesystem::path write(const std::filesystem::path& folder, const Naming& naming, const Body& body);

// Beside `input` (or in `folder`), named as OutputNaming::url(input, suffix, extension, folder, …).
std::filesystem::path writeOutput(const std::filesystem::path& input,
                                  const std::optional<std::string>& suffix, std::string_view extension,
                                  const std::optional<std::filesystem::path>& folder, const Body& body);

// In `folder`, named as OutputNaming::url(stem, extension, folder, …).
std::filesystem::path write(std::string_view stem, std::string_view extension,
                            const std::filesystem::path& folder, const Body& body);

// A new empty folder for scratch work: on the volume of `near` when the user's cache folder or the
// temporary folder is there, so the result moves into place with a rename; else a fresh folder in
// the temporary folder. Throws std::system_error.
std::filesystem::path makeScratchFolder(const std::filesystem::path& near);

}  // namespace kestrin::SafeWrite
