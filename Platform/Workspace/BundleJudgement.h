#pragma once
#include <filesystem>
#include <functional>

#include "Platform/Files/FileIdentity.h"
#include "Platform/Workspace/PlaceReader.h"

namespace platform {

// The one judgement of a bundle before its files are trusted, which the scan (PlaceReader::disk)
// and the check before a start both make, so that neither can drift from the other. Its rules, each
// pinned by a test: the links of the path are resolved; a bundle on a removable mount or a
// read-only volume is not walked; the bundle folder is held through one descriptor (HeldFolder)
// before the walk; who can change it, anything in it and every folder above it is walked
// (othersCanChangeBundle, Horizon::now); the folder held must still be at the path once walked, else
// the walk may have looked at another folder and others count as able to change it; and the
// folder's owner is read from the descriptor held. Blocks on the place: call it through a reader.
// `judging`, when given, is told the bundle once its folder is held and before it is walked;
// `holding`, when given, is told the held folder's identity, so that a walk that overruns marks it.
PlaceReader::Judgement judgeBundle(
    const std::filesystem::path& bundle,
    const std::function<void(const std::filesystem::path& bundle)>& judging = {},
    const std::function<void(const FileIdentity& folder)>& holding = {});

}  // namespace platform
