#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin::OutputNaming {

// Whether something is already at a path.
using Exists = std::function<bool(const std::filesystem::path&)>;

// "<base>[ <suffix>][ <n>].<extension>" beside `input` (or in `folder`), the first with n = 1, 2, 3,…
// that `exists` does not claim and that is not the input itself, compared without letter case so
// the output never lands on the input on a volume that ignores case. An empty suffix still adds its
// space; an empty extension adds no dot.
std::filesystem::path url(const std::filesystem::path& input, const std::optional<std::string>& suffix,
                          std::string_view extension, const std::optional<std::filesystem::path>& folder,
                          const Exists& exists);

// "<stem>[ <n>].<extension>" in `folder`, the first that `exists` does not claim.
std::filesystem::path url(std::string_view stem, std::string_view extension,
                          const std::filesystem::path& folder, const Exists& exists);

}  // namespace kestrin::OutputNaming
