#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <variant>

namespace porvalis {

// Why an install job failed. Thrown by the download step; carried by a failed job's state.
class InstallFailure : public std::exception {
public:
    struct Verification {
        std::string detail;
        friend bool operator==(const Verification&, const Verification&) = default;
    };
    struct NotEnoughSpace {
        std::int64_t needed;
        friend bool operator==(const NotEnoughSpace&, const NotEnoughSpace&) = default;
    };
    struct NameTaken {
        std::filesystem::path url;
        // What is in the way is a copy of this very app that other users can change, which the hub
        // does not count: the user must take it away rather than pick another name.
        bool changeableCopy = false;
        // That copy is one others could change before, refused for good though they cannot now.
        bool couldBefore = false;
        friend bool operator==(const NameTaken&, const NameTaken&) = default;
    };
    struct TooOld {
        std::string minimum;
        friend bool operator==(const TooOld&, const TooOld&) = default;
    };
    struct Other {
        std::string detail;
        friend bool operator==(const Other&, const Other&) = default;
    };
    struct Offline {
        friend bool operator==(const Offline&, const Offline&) = default;
    };
    // The server answered too slowly: nothing arrived within the transfer's time limit. The
    // connection works, so it is not called offline.
    struct Slow {
        friend bool operator==(const Slow&, const Slow&) = default;
    };
    struct Server {
        friend bool operator==(const Server&, const Server&) = default;
    };
    struct Checksum {
        friend bool operator==(const Checksum&, const Checksum&) = default;
    };
    struct NotWritable {
        friend bool operator==(const NotWritable&, const NotWritable&) = default;
    };
    // Other users can change the install root `folder`, or a folder it is in.
    struct SharedRoot {
        std::filesystem::path folder;
        friend bool operator==(const SharedRoot&, const SharedRoot&) = default;
    };
    // The install root `folder`, or a folder it is in, did not answer in time (a link into a network
    // mount that no longer answers).
    struct RootNotAnswering {
        std::filesystem::path folder;
        friend bool operator==(const RootNotAnswering&, const RootNotAnswering&) = default;
    };
    // Something under the app's name in the install root, `url`, did not answer in time (a link
    // into a network mount that no longer answers).
    struct NameNotAnswering {
        std::filesystem::path url;
        friend bool operator==(const NameNotAnswering&, const NameNotAnswering&) = default;
    };
    struct NotAvailable {
        friend bool operator==(const NotAvailable&, const NotAvailable&) = default;
    };
    struct OlderInstalled {
        friend bool operator==(const OlderInstalled&, const OlderInstalled&) = default;
    };
    using Value = std::variant<Verification, NotEnoughSpace, NameTaken, TooOld, Other, Offline, Server,
                               Checksum, NotWritable, SharedRoot, RootNotAnswering, NameNotAnswering,
                               NotAvailable, OlderInstalled, Slow>;

    static InstallFailure verification(std::string detail) {
        return InstallFailure(Verification{std::move(detail)});
    }
    static InstallFailure notEnoughSpace(std::int64_t needed) {
        return InstallFailure(NotEnoughSpace{needed});
    }
    // `notEnoughSpace` for a download of `downloadBytes`: an install needs three times its size
    // (the archive, the unpacked app and room to spare); the largest count when that overflows.
    static InstallFailure notEnoughSpaceFor(std::int64_t downloadBytes);
    static InstallFailure nameTaken(std::filesystem::path url) {
        return InstallFailure(NameTaken{std::move(url)});
    }
    static InstallFailure changeableCopyInTheWay(std::filesystem::path url, bool couldBefore = false) {
        return InstallFailure(NameTaken{std::move(url), true, couldBefore});
    }
    static InstallFailure tooOld(std::string minimum) { return InstallFailure(TooOld{std::move(minimum)}); }
    static InstallFailure other(std::string detail) { return InstallFailure(Other{std::move(detail)}); }
    static InstallFailure offline() { return InstallFailure(Offline{}); }
    static InstallFailure slow() { return InstallFailure(Slow{}); }
    static InstallFailure server() { return InstallFailure(Server{}); }
    static InstallFailure checksum() { return InstallFailure(Checksum{}); }
    static InstallFailure notWritable() { return InstallFailure(NotWritable{}); }
    static InstallFailure sharedRoot(std::filesystem::path folder) {
        return InstallFailure(SharedRoot{std::move(folder)});
    }
    static InstallFailure rootNotAnswering(std::filesystem::path folder) {
        return InstallFailure(RootNotAnswering{std::move(folder)});
    }
    static InstallFailure nameNotAnswering(std::filesystem::path url) {
        return InstallFailure(NameNotAnswering{std::move(url)});
    }
    static InstallFailure notAvailable() { return InstallFailure(NotAvailable{}); }
    static InstallFailure olderInstalled() { return InstallFailure(OlderInstalled{}); }

    const Value& value() const { return value_; }
    // The case name, with its payload in parentheses: `notEnoughSpace(needed: 300)`.
    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const InstallFailure& a, const InstallFailure& b) { return a.value_ == b.value_; }

private:
    explicit InstallFailure(Value value);
    Value value_;
    std::string text_;
};

}  // namespace porvalis
