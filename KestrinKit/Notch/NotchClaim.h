#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The names of the notifications through which the family's apps take, give back and ask about
// the notch, which only one of them may hold at a time. An app posts `claim` when it starts to use
// the notch and again in answer to every `query` while it holds it, and `release` when it stops.
//
// The object of each notification is the poster's `sender` text. It is the poster's own word: a
// receiver takes the sender's process id from the message bus, never from this text.
namespace kestrin::NotchClaim {

inline constexpr std::string_view claim = "com.quellmark.porvalis.notch.claim";
inline constexpr std::string_view release = "com.quellmark.porvalis.notch.release";
inline constexpr std::string_view query = "com.quellmark.porvalis.notch.query";

// The process id in decimal digits.
std::string sender(std::int32_t processId);

}  // namespace kestrin::NotchClaim
