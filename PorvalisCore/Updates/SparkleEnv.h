#pragma once
#include <memory>

#include "Platform/Executors/Executor.h"
#include "Platform/Http/HttpSession.h"
#include "Platform/Sparkle/SPUUpdater.h"
#include "PorvalisCore/Unpack/Unpacker.h"

namespace porvalis {

// The update framework's environment as the engine provides it: feed and downloads over the HTTPS
// session, archives unpacked by the engine's Unpacker (zip with ditto, disk images with hdiutil).
// An update of another app than the running one (an app of the box) whose installed copy carries
// no seal is taken only when the maker's team sealed it.
namespace SparkleEnv {

// Without a relaunch: the application adds it for its own updater only.
platform::SPUUpdater::Env make(std::shared_ptr<const platform::HttpSession> session, Unpacker unpacker,
                               platform::Executor mainThread);

}  // namespace SparkleEnv
}  // namespace porvalis
