#pragma once
#include <cstdint>
#include <string>

#include "BuildSettings.h"

// The names of the notifications through which the family's apps take, give back and ask about
// the notch, which only one of them may hold at a time. An app posts `claim` when it starts to use
// the notch and again in answer to every `query` while it holds it, and `release` when it stops.
//
// The object of each notification is the poster's `sender` text. It is the poster's own word: a
// receiver takes the sender's process id from the message bus, never from this text.
namespace kestrin::NotchClaim {

// The maker's prefix comes from the build settings; every family app of one maker speaks the same
// names.
inline const std::string claim = std::string(build::identifierPrefix) + "porvalis.notch.claim";
inline const std::string release = std::string(build::identifierPrefix) + "porvalis.notch.release";
inline const std::string query = std::string(build::identifierPrefix) + "porvalis.notch.query";

// The process id in decimal digits.
std::string sender(std::int32_t processId);

}  // namespace kestrin::NotchClaim
