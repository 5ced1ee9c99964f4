/*
 * Finds a module's resource bundle on disk by trying a list of folders in order. The constructors
 * store just a function that yields the folders; the first call of bundle() runs it, opens the
 * first match and keeps it for later calls. One of the places is derived from the file that the
 * loader mapped the module's code from.
 */
#include "KestrinKit/Text/ModuleBundle.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

namespace kestrin {
namespace {

// The file that holds `address`. The loader names the main program by its argv[0], which may be
// relative or a bare name, so the main program is taken from /proc instead.
std::filesystem::path fileHolding(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    // The loader's link map has an empty name for the main program, so that case goes the /proc
    // way together with a failed lookup.
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map ||
        !map->l_name || map->l_name[0] == '\0') {
        return platform::runningExecutable().value_or(std::filesystem::path());
    }
    return map->l_name;
}

std::optional<std::filesystem::path> codeBundleResources(const void* codeMarker) {
    const auto file = fileHolding(codeMarker);
    if (file.empty()) return std::nullopt;
    const auto folder = platform::enclosingAppBundle(file).value_or(file.parent_path());
    const auto bundle = platform::Bundle::open(folder);
    if (!bundle) return std::nullopt;
    return bundle->resourcePath();
}

}  // namespace

ModuleBundle::ModuleBundle(std::string name, const void* codeMarker)
    : name_(std::move(name)), places_([codeMarker] {
          // Runs inside the first bundle() call, so constructing a ModuleBundle touches neither
          // the main bundle nor the loader.
          const auto& main = platform::Bundle::main();
          std::vector<std::filesystem::path> places{main.resourcePath()};
          if (auto code = codeBundleResources(codeMarker)) places.push_back(*code);
          places.push_back(main.path());
          return places;
      }) {}

ModuleBundle::ModuleBundle(std::string name, std::vector<std::filesystem::path> places)
    : name_(std::move(name)), places_([places = std::move(places)] { return places; }) {}

const platform::Bundle& ModuleBundle::bundle() const {
    // Threads that arrive during the search wait for it. Afterwards bundle_ no longer changes, so
    // it is read without a lock, and the returned reference lasts as long as this object.
    std::call_once(searched_, [this] {
        for (const auto& place : places_()) {
            if ((bundle_ = platform::Bundle::open(place / (name_ + ".bundle")))) return;
        }
    });
    if (!bundle_) {
        std::fprintf(stderr, "unable to find bundle named %s\n", name_.c_str());
        std::abort();
    }
    return *bundle_;
}

}  // namespace kestrin
