#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Crypto/WrittenDigests.h"
#include "Platform/Process/Process.h"
#include "PorvalisCore/Catalog/PorvalisCatalog.h"

namespace porvalis {

// Turns a downloaded archive into exactly one app bundle in a work folder, with the helper tools
// ditto (zip archives, copies) and hdiutil (disk images) run as child processes.
struct Unpacker {
    class Failure : public std::exception {
    public:
        // A tool ended with a non-zero status, or hdiutil gave no usable mount point.
        struct Tool {
            std::string message;
            friend bool operator==(const Tool&, const Tool&) = default;
        };
        // Not exactly one app bundle at the top level, or it is a link or no folder.
        struct UnexpectedContents {
            friend bool operator==(const UnexpectedContents&, const UnexpectedContents&) = default;
        };
        // A tool could not write what it unpacked, or the unpacker could not make a folder for it:
        // the volume is full or the quota reached (outOfSpace), or the system refused the write
        // otherwise (writeFailed). The archive may be sound.
        struct OutOfSpace {
            std::string message;
            friend bool operator==(const OutOfSpace&, const OutOfSpace&) = default;
        };
        struct WriteFailed {
            std::string message;
            friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
        };
        using Value = std::variant<Tool, UnexpectedContents, OutOfSpace, WriteFailed>;

        static Failure tool(std::string message) { return Failure(Tool{std::move(message)}); }
        static Failure unexpectedContents() { return Failure(UnexpectedContents{}); }
        static Failure outOfSpace(std::string message) { return Failure(OutOfSpace{std::move(message)}); }
        static Failure writeFailed(std::string message) { return Failure(WriteFailed{std::move(message)}); }

        const Value& value() const { return value_; }
        const char* what() const noexcept override { return text_.c_str(); }
        friend bool operator==(const Failure& a, const Failure& b) { return a.value_ == b.value_; }

    private:
        explicit Failure(Value value);
        Value value_;
        std::string text_;
    };

    // What an unpack leaves: the app, and the digests of the files ditto wrote into it, by their
    // paths relative to the app, from the bytes as they were written (WrittenDigests). None when
    // other users could have changed the files since: when `work`/unpacked, or a folder above it,
    // is one others can change (platform::othersCanChange, as it stands at the start); a file
    // written in pieces out of order has none either. Whoever checks the app reads back the files
    // without a digest.
    struct Unpacked {
        std::filesystem::path app;
        std::shared_ptr<const platform::WrittenDigests> written;
    };

    // The folder that holds the ditto and hdiutil helpers (the app's Contents/Helpers).
    std::filesystem::path tools;
    // How long ditto, unpacking an archive as it arrives, may leave what it is told unread before it
    // counts as stalled (StreamingUnpack). Its reading thread does nothing else, so a busy machine
    // keeps it from its input for far less than the default.
    static constexpr std::chrono::milliseconds defaultStallBound{60'000};
    std::chrono::milliseconds stallBound = defaultStallBound;

    // The app inside `work`/unpacked, which with the app no other user can change, whatever modes
    // the archive carried (platform::keepFromOthers): the one step that both installing and
    // updating an app go through before it is moved into place. `work`/unpacked is made this user's
    // alone (0700, no ACL) before anything is written into it. Throws Failure (outOfSpace or writeFailed
    // when `work`/unpacked or the disk image's mount folder cannot be made), std::system_error from the file
    // system, or the launcher's std::system_error when a tool cannot be started. A stop request ends the
    // running tool and throws CancellationError; an attached disk image is still detached.
    Unpacked unpack(const std::filesystem::path& archive, PorvalisCatalog::Download::Kind kind,
                    const std::filesystem::path& work, std::stop_token stop = {}) const;

    // The most an archive of `archiveBytes` may expand to: a multiple of its size, never below a
    // floor that small archives of very compressible files need, never above an absolute cap. The
    // tools refuse an archive that writes more (a zip bomb) or a disk image whose files declare
    // more, leaving nothing behind.
    static constexpr std::uint64_t expansionFactor = 32;
    static constexpr std::uint64_t expansionFloor = std::uint64_t{64} << 20;
    static constexpr std::uint64_t expansionCap = std::uint64_t{16} << 30;
    static std::uint64_t expansionLimit(std::uint64_t archiveBytes);

    // The tool's standard output; Failure::outOfSpace or Failure::writeFailed when it exits with
    // the helper tools' status for such a write (ExitStatus), Failure::tool for any other non-zero
    // exit, CancellationError when `stop` ended it (or was requested before it started).
    static std::string run(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                           std::stop_token stop = {});
    // The same for a tool that ran with `result`.
    static std::string outputOf(const std::filesystem::path& tool, const platform::Process::Result& result);

    // `work`/unpacked, made this user's alone before anything is written into it, and whether that
    // held, so that the digests ditto prints stand for the files (see `unpack`).
    struct Destination {
        std::filesystem::path folder;
        bool ours = false;
    };
    static Destination destination(const std::filesystem::path& work);
    // ditto's arguments for an expansion of `archive` into `destination`: `leading` ("-x", "-k"
    // and what follows them), the expansion limit of an archive of `archiveBytes`, -digests where
    // they stand, then the two paths.
    static std::vector<std::string> expansionArguments(std::vector<std::string> leading,
                                                       std::uint64_t archiveBytes,
                                                       const std::filesystem::path& archive,
                                                       const Destination& destination);
    // The app that ditto expanded into `destination`, with the digests it `printed`.
    static Unpacked expanded(const Destination& destination, const std::string& printed);
    static std::filesystem::path singleApp(const std::filesystem::path& folder);
    // A fresh folder name in the temporary folder, not yet created.
    static std::filesystem::path mountFolder();
    // Ignores every failure.
    void detach(const std::string& mountPoint) const;
};

}  // namespace porvalis
