/*
 * Builds the text that `what()` returns for each kind of failure, and works out the free space a
 * download needs.
 */
#include "PorvalisCore/Installer/InstallFailure.h"

#include <algorithm>
#include <limits>

namespace porvalis {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// `std::visit` needs an overload for every alternative of `Value`, so a case added there without
// one here does not compile.
struct DescribeFailure {
    std::string operator()(const InstallFailure::Verification& c) const {
        return "verification(" + quoted(c.detail) + ")";
    }
    std::string operator()(const InstallFailure::NotEnoughSpace& c) const {
        return "notEnoughSpace(needed: " + std::to_string(c.needed) + ")";
    }
    std::string operator()(const InstallFailure::NameTaken& c) const {
        // `couldBefore` counts only together with `changeableCopy`; a plain taken name ignores it.
        // With both set, `/apps/X` reads `changeableCopyInTheWay(couldBefore: true, /apps/X)`.
        const auto kind = !c.changeableCopy ? "nameTaken("
                          : c.couldBefore   ? "changeableCopyInTheWay(couldBefore: true, "
                                            : "changeableCopyInTheWay(";
        return kind + c.url.string() + ")";
    }
    std::string operator()(const InstallFailure::TooOld& c) const {
        return "tooOld(minimum: " + quoted(c.minimum) + ")";
    }
    std::string operator()(const InstallFailure::Other& c) const { return "other(" + quoted(c.detail) + ")"; }
    std::string operator()(const InstallFailure::Offline&) const { return "offline"; }
    std::string operator()(const InstallFailure::Server&) const { return "server"; }
    std::string operator()(const InstallFailure::Checksum&) const { return "checksum"; }
    std::string operator()(const InstallFailure::NotWritable&) const { return "notWritable"; }
    std::string operator()(const InstallFailure::SharedRoot& c) const {
        return "sharedRoot(" + c.folder.string() + ")";
    }
    std::string operator()(const InstallFailure::RootNotAnswering& c) const {
        return "rootNotAnswering(" + c.folder.string() + ")";
    }
    std::string operator()(const InstallFailure::NameNotAnswering& c) const {
        return "nameNotAnswering(" + c.url.string() + ")";
    }
    std::string operator()(const InstallFailure::NotAvailable&) const { return "notAvailable"; }
    std::string operator()(const InstallFailure::OlderInstalled&) const { return "olderInstalled"; }
    std::string operator()(const InstallFailure::Slow&) const { return "slow"; }
};

}  // namespace

// A negative size counts as 0, so the need is never below 0.
InstallFailure InstallFailure::notEnoughSpaceFor(std::int64_t downloadBytes) {
    // Three times a size beyond a third of the largest count cannot be told: no volume has that
    // much room, so it fails with the largest count as the need.
    const auto bytes = std::max<std::int64_t>(downloadBytes, 0);
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    // Dividing before multiplying keeps the signed product from overflowing, which would be
    // undefined: 100 gives 300, and the largest size still multiplied gives one less than `most`.
    return notEnoughSpace(bytes > most / 3 ? most : bytes * 3);
}

// Members are initialised in the order the class declares them, so `value_` must stay declared
// before `text_`: the visit reads the member, since `value` has been moved from by then. Building
// the text here lets `what()` be `noexcept` and return a pointer that lives as long as the
// failure.
InstallFailure::InstallFailure(Value value)
    : value_(std::move(value)), text_(std::visit(DescribeFailure{}, value_)) {}

}  // namespace porvalis
