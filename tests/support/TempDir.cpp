/*
 * Makes and removes the scratch folders of tests, and picks a parent for them where other users
 * cannot interfere. A TempDir owns its folder from construction to destruction; ownFolder only
 * names a place and creates nothing.
 */
#include "tests/support/TempDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Platform/Files/OthersCanChange.h"

namespace support {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
    std::filesystem::create_directories(parent);
    // mkdtemp replaces the six X in place, so the pattern must be a writable string.
    std::string pattern = (parent / "porvalis-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Symbolic links in the parent are resolved, so path() compares equal to paths that code under
    // test has made canonical.
    path_ = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights away from the folder; without them remove_all could not list or
    // empty it. Errors go to `ignored` because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ownFolder() {
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (!platform::othersCanChange(program)) return program;
    // A build tree under the temporary folder: the home folder of the password database ($HOME is
    // what tests change).
    if (const auto* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        const std::filesystem::path home = user->pw_dir;
        if (!platform::othersCanChange(home)) return home;
    }
    return program;
}

}  // namespace support
