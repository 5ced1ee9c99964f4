/*
 * Keeps the accent colours in one constant table and hands them out by position, by name or as a
 * whole. The accessors index into that table, so the row order matters: moving or inserting a row
 * makes an accessor return another app's colours. pearl is stored apart, which keeps it out of
 * all() and makes it the answer for a name that no row has.
 */
#include "KestrinKit/Colors/AccentPair.h"

#include <array>

namespace kestrin {
namespace {

const std::array<AccentPair, 13>& table() {
    // Built on the first call and kept until the program ends, so the references and the span
    // handed out stay valid. Each row gives the dark stops, then the light ones, as top, bottom,
    // ink. The size is written out: with 13 left in place, a removed row would leave an
    // empty-named, all-zero pair at the end.
    static const std::array<AccentPair, 13> pairs{{
        {"orvey", {0x5BF0B4, 0x12B07A, 0x5BF0B4}, {0x0B7A53, 0x086A47, 0x086A47}},
        {"velvik", {0xCDBBFF, 0x9B7DFF, 0xC4AEFF}, {0x7148EC, 0x5A31D4, 0x5A31D4}},
        {"torsel", {0xFFB870, 0xFF7A45, 0xFFA76B}, {0xC2410C, 0xA8360A, 0xA8360A}},
        {"pinnard", {0xFFA3C7, 0xF2669F, 0xFF94BD}, {0xC2255F, 0xA61C50, 0xA61C50}},
        {"folimar", {0x8AEDE2, 0x2CBDB4, 0x74E0D6}, {0x0D7A78, 0x0A6866, 0x0A6866}},
        {"dezorn", {0xB9F783, 0x88D433, 0xB0F275}, {0x4F8207, 0x426F02, 0x426F02}},
        {"quiplet", {0x8FD0FF, 0x4C95FF, 0x8CC6FF}, {0x1D5FD1, 0x174FB5, 0x174FB5}},
        {"tarnole", {0xFFE27D, 0xF2B62A, 0xFFD866}, {0xA46700, 0x8E5A00, 0x8E5A00}},
        {"orbick", {0xF6A0F8, 0xDA63DF, 0xF098F3}, {0xA52CAB, 0x8D2192, 0x8D2192}},
        {"flimet", {0xFF8480, 0xFC4951, 0xFF8A86}, {0xC71E30, 0xB01527, 0xB01527}},
        {"spindra", {0xAEB9FF, 0x6C7BFF, 0xA3AFFF}, {0x4A58E0, 0x3B47C9, 0x3B47C9}},
        {"vorrel", {0xC9E4EF, 0x7CAABD, 0xA9CFDF}, {0x3A6F84, 0x2F6478, 0x2F6478}},
        {"nimbrel", {0xA6F2AE, 0x4CCB5E, 0x97EDA0}, {0x23812F, 0x1B6E26, 0x1B6E26}},
    }};
    return pairs;
}

}  // namespace

std::span<const AccentPair> AccentPair::all() {
    return table();
}
const AccentPair& AccentPair::orvey() {
    return table()[0];
}
const AccentPair& AccentPair::velvik() {
    return table()[1];
}
const AccentPair& AccentPair::torsel() {
    return table()[2];
}
const AccentPair& AccentPair::pinnard() {
    return table()[3];
}
const AccentPair& AccentPair::folimar() {
    return table()[4];
}
const AccentPair& AccentPair::dezorn() {
    return table()[5];
}
const AccentPair& AccentPair::quiplet() {
    return table()[6];
}
const AccentPair& AccentPair::tarnole() {
    return table()[7];
}
const AccentPair& AccentPair::orbick() {
    return table()[8];
}
const AccentPair& AccentPair::flimet() {
    return table()[9];
}
const AccentPair& AccentPair::spindra() {
    return table()[10];
}
const AccentPair& AccentPair::vorrel() {
    return table()[11];
}
const AccentPair& AccentPair::nimbrel() {
    return table()[12];
}

const AccentPair& AccentPair::pearl() {
    static const AccentPair pair{"pearl", {0xFFFFFF, 0xD6D1EE, 0xECE9FA}, {0x34304F, 0x242138, 0x2B2840}};
    return pair;
}

AccentPair AccentPair::named(std::string_view identifier) {
    for (const auto& pair : table()) {
        if (pair.name == identifier) return pair;
    }
    // "pearl" itself also arrives here, since the table has no such row.
    return pearl();
}

}  // namespace kestrin
