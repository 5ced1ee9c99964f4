#pragma once
#include <functional>
#include <string>

namespace porvalis {

// Which of the images shipped with the application stands in for a screenshot that has no
// cached file.
namespace ShotSet {

// "<base>-dark" or "<base>-light" after the appearance; the other variant when only that one
// exists; the preferred name when neither does.
std::string name(const std::string& base, bool dark, const std::function<bool(const std::string&)>& exists);

}  // namespace ShotSet
}  // namespace porvalis
