#pragma once
#include <filesystem>
#include <functional>

namespace platform {

// Puts a checked new bundle in the place of the installed one. The work happens in a private
// staging folder beside the installed bundle, so the final step is one renameat2 exchange on
// the same file system: at every moment the installed path holds the old bundle or the new one,
// complete. Whatever a crash leaves in staging folders is removed by cleanLeftovers().
namespace SUInstaller {

// The points between the swap's steps, where tests simulate a crash by throwing.
enum class Step { staged, exchanged, verified };

// A fresh folder ".<Name>.app.sparkle-XXXXXX", mode 0700, beside `bundle`. Throws std::system_error.
std::filesystem::path makeStaging(const std::filesystem::path& bundle);

// Puts everything on the staging folder's file system on disk (syncfs), so that what an exchange
// publishes is complete should the computer stop right after it. Throws std::system_error.
void flush(const std::filesystem::path& staging);

// Exchanges `replacement` (in a flushed staging folder) with `installed` (one renameat2), checks
// that the installed path now reads as `expectedVersion` and swaps back when it does not. Throws
// std::system_error; the installed path then holds the bundle it held before. The old bundle is
// left where `replacement` was. `crashPoint`, when set, is called after the exchange.
void exchange(const std::filesystem::path& replacement, const std::filesystem::path& installed,
              const std::string& expectedVersion, const std::function<void(Step)>& crashPoint = {});

// flush, exchange, then removes the staging folder with the old bundle in it. Throws as they do.
// `crashPoint`, when set, is called after each step.
void swap(const std::filesystem::path& replacement, const std::filesystem::path& installed,
          const std::filesystem::path& staging, const std::string& expectedVersion,
          const std::function<void(Step)>& crashPoint = {});

// Whether this process may put another bundle in the place of `bundle`: it writes the folder that
// holds it (staging and the exchange happen there) and the bundle itself (a moved folder's ".."
// changes). Without both an update fails, so callers say so before downloading one.
bool canReplace(const std::filesystem::path& bundle);

// Removes the staging folders of `bundle` that an earlier run left. Call it only while holding
// the bundle's SUBundleLock, so a running update's folder is never touched.
void cleanLeftovers(const std::filesystem::path& bundle);

}  // namespace SUInstaller
}  // namespace platform
