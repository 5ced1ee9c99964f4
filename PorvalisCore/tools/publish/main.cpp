// porvalis-publish: the maintainers' front end over the publishing tools.
#include <getopt.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "Platform/Files/AtomicWrite.h"
#include "PorvalisCore/Catalog/CatalogError.h"
#include "PorvalisCore/Publishing/CatalogRow.h"
#include "PorvalisCore/Publishing/Listing.h"
#include "PorvalisCore/Publishing/ListingCompile.h"
#include "PorvalisCore/Publishing/ListingReads.h"
#include "PorvalisCore/Unpack/BundleFacts.h"

namespace fs = std::filesystem;
using namespace porvalis;

namespace {

// These three values are the exit status promised at the end of the usage text, so the two must
// change together. Commands return the first two; failed comes only from main, after an exception.
constexpr int clean = 0;
constexpr int withWarnings = 1;
constexpr int failed = 2;

// Printed exactly as it stands. Nothing ties it to the option table in parse, so an option added
// there has to be described here by hand.
constexpr const char* usage = R"(Usage: porvalis-publish COMMAND [OPTION]...

Commands:
  compile   Refresh the catalog and the feeds of a development folder from its listings.
              --root DIR     the development folder (default: the current folder)
              --write        write the changed files (default: only show them)
  row       Make an app's catalog row from its built bundle and archive and print it.
              --app APP      the built app bundle
              --archive FILE the archive that is published
              --url URL      the archive's download address
              --kind KIND    dmg or zip (default: the archive's extension)
              --catalog FILE start from the app's row in this catalog
              --put TEXT     put the row back into --catalog, with TEXT as its "updated"
  check     Check one item of an app's update feed against its catalog row.
              --catalog FILE the catalog
              --id ID        the app's identifier
              --item FILE    a file holding the feed item

Options:
  -h, --help  show this help and exit

Exit status: 0 when all is well, 1 when there are warnings or disagreements, 2 on failure.
)";

// One set of options serves all commands. parse accepts any of them with any command; each command
// asks for what it needs through required, and an optional left empty means that the option was
// not given.
struct Options {
    fs::path root = ".";
    bool write = false;
    std::optional<fs::path> app, archive, catalog, item;
    std::optional<std::string> url, kind, put, id;
};

// Not derived from std::exception, so main needs a handler of its own for it; that handler adds
// the hint about --help.
struct UsageError {
    std::string text;
};

// Reads everything after the command word. It must only be called when argv[1] exists, which main
// ensures by matching the command first.
Options parse(int argc, char** argv) {
    // Starting at 256 keeps these values above any character code, so that none can collide with
    // the 'h' that getopt_long returns for help.
    enum { root = 256, write, app, archive, url, kind, catalog, put, id, item };
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"root", required_argument, nullptr, root},
        {"write", no_argument, nullptr, write},
        {"app", required_argument, nullptr, app},
        {"archive", required_argument, nullptr, archive},
        {"url", required_argument, nullptr, url},
        {"kind", required_argument, nullptr, kind},
        {"catalog", required_argument, nullptr, catalog},
        {"put", required_argument, nullptr, put},
        {"id", required_argument, nullptr, id},
        {"item", required_argument, nullptr, item},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    // Silences getopt's own messages, so that a bad option is reported once, through UsageError.
    opterr = 0;
    // Skips the program name and the command; getopt would otherwise start at index 1 and take the
    // command for a stray argument.
    optind = 2;
    for (int option; (option = getopt_long(argc, argv, "h", longOptions, nullptr)) != -1;) {
        switch (option) {
            case 'h':
                std::cout << usage;
                // Leaves the program from inside parse, so asking a command for help never runs
                // it, whatever other options were given before.
                std::exit(clean);
            case root:
                options.root = optarg;
                break;
            case write:
                options.write = true;
                break;
            case app:
                options.app = optarg;
                break;
            case archive:
                options.archive = optarg;
                break;
            case url:
                options.url = optarg;
                break;
            case kind:
                options.kind = optarg;
                break;
            case catalog:
                options.catalog = optarg;
                break;
            case put:
                options.put = optarg;
                break;
            case id:
                options.id = optarg;
                break;
            case item:
                options.item = optarg;
                break;
            default:
                // getopt_long has already moved past a bad long option. With "row --app" and no
                // value, optind is 3 and argv[2] is the "--app" to report.
                throw UsageError{"unknown option or missing value: " + std::string(argv[optind - 1])};
        }
    }
    // What remains from optind on is not an option, and no command takes plain arguments.
    if (optind < argc) throw UsageError{"unexpected argument: " + std::string(argv[optind])};
    return options;
}

// Returns a reference into the optional itself, so the Options object must outlive the result. The
// commands meet this by passing members of their own parameter.
template <typename T>
const T& required(const std::optional<T>& value, const char* option) {
    if (!value) throw UsageError{std::string("the command needs ") + option};
    return *value;
}

// Turns each kind of failure into a sentence for main to print. The choice is made at compile time
// because the alternatives have different members: the build is text in one and a number in
// another.
std::string plainWords(const CatalogRow::Failure& failure) {
    return std::visit(
        [](const auto& value) -> std::string {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, CatalogRow::Failure::BuildNotANumber>) {
                return "the app's build \"" + value.build + "\" is not a whole number";
            } else if constexpr (std::is_same_v<Case, CatalogRow::Failure::BuildBelowOne>) {
                return "the app's build " + std::to_string(value.build) + " is below 1";
            } else if constexpr (std::is_same_v<Case, CatalogRow::Failure::UnknownApp>) {
                return "the catalog has no row for " + value.id;
            } else {
                // Catches whatever alternative is left, so a new kind of failure would compile and
                // get this sentence until it has a branch of its own.
                return "this is not an app bundle with a bundle identifier";
            }
        },
        failure.value());
}

// Does all the work in memory first and touches the folder only with --write; without it the same
// list of paths appears as a preview.
int compile(const Options& options) {
    const auto listings = Listing::readAll(options.root / "Apps");
    const auto result = Listing::compile(options.root, listings);
    for (const auto& warning : result.warnings) std::cout << "warning: " << warning << "\n";
    for (const auto& warning : result.shotWarnings) std::cout << "screenshots: " << warning << "\n";
    for (const auto& path : result.changed)
        std::cout << (options.write ? "written: " : "changed: ") << path << "\n";
    if (options.write) Listing::write(result, options.root);
    // Changed files do not affect the status: a preview that lists changes but has no warnings
    // still exits with 0.
    return result.warnings.empty() && result.shotWarnings.empty() ? clean : withWarnings;
}

// The existing catalog row, if one is found, is the starting point for the new one. The result is
// always printed, and goes back into the catalog only with --put.
int row(const Options& options) {
    const auto& archive = required(options.archive, "--archive");
    // The extension comes with its dot, so ".dmg" becomes "dmg". Without an extension the start
    // must be 0, because substr(1) on an empty string throws; the empty text then goes to the kind
    // check.
    const auto kindText =
        options.kind.value_or(archive.extension().string().substr(archive.has_extension() ? 1 : 0));
    const auto kind = PorvalisCatalog::Download::kindFromRaw(kindText);
    if (!kind) throw UsageError{"the kind must be dmg or zip, not \"" + kindText + "\""};
    // Refused before any file is read. The write at the end relies on this when it dereferences
    // the catalog's path and text.
    if (options.put && !options.catalog) throw UsageError{"--put needs --catalog"};

    const auto& app = required(options.app, "--app");
    std::optional<std::string> catalog;
    std::optional<nlohmann::json> current;
    if (options.catalog) {
        catalog = ListingReads::bytes(*options.catalog);
        // A bundle that cannot be read leaves current empty instead of stopping here; make still
        // gets the app's path and runs without a starting row.
        if (const auto facts = BundleFacts::read(app)) current = CatalogRow::findRow(facts->id, *catalog);
    }
    const auto made = CatalogRow::make(app, archive, *kind, required(options.url, "--url"), current);
    std::cout << CatalogRow::jsonText(made.json);
    if (options.put) {
        // Works on the catalog text read above and replaces the file in one atomic step, so a
        // reader does not meet a half-written catalog.
        platform::writeAtomically(*options.catalog,
                                  CatalogRow::replaceRows({made.json}, *catalog, *options.put));
    }
    return clean;
}

// Disagreements are a normal result with status 1. A missing option or a missing row is thrown
// instead and ends with status 2, so a script can tell the two apart.
int check(const Options& options) {
    const auto catalog = ListingReads::bytes(required(options.catalog, "--catalog"));
    const auto& id = required(options.id, "--id");
    const auto found = CatalogRow::findRow(id, catalog);
    if (!found) throw UsageError{"the catalog has no row for " + id};
    const auto disagreeing =
        CatalogRow::checkFeedItem(*found, ListingReads::bytes(required(options.item, "--item")));
    for (const auto& fact : disagreeing) std::cout << "differs: " << fact << "\n";
    return disagreeing.empty() ? clean : withWarnings;
}

}  // namespace

int main(int argc, char** argv) {
    // An empty string stands for no command, which the last throw below turns into its own
    // message.
    const std::string command = argc > 1 ? argv[1] : "";
    // Handled here because parse starts after the command and would never see a help option in its
    // place.
    if (command == "-h" || command == "--help") {
        std::cout << usage;
        return clean;
    }
    // Handlers are tried from top to bottom, so the JSON exception, which derives from
    // std::exception, has to come before the general one to get its own wording.
    try {
        if (command == "compile") return compile(parse(argc, argv));
        if (command == "row") return row(parse(argc, argv));
        if (command == "check") return check(parse(argc, argv));
        throw UsageError{command.empty() ? "no command given" : "unknown command: " + command};
    } catch (const UsageError& error) {
        // Errors go to the error stream, which keeps standard output free for the row's JSON and
        // the lists of findings.
        std::cerr << "porvalis-publish: " << error.text << "\nTry 'porvalis-publish --help'.\n";
    } catch (const CatalogRow::Failure& failure) {
        std::cerr << "porvalis-publish: " << plainWords(failure) << "\n";
    } catch (const CatalogError&) {
        std::cerr << "porvalis-publish: the catalog is not an object with an \"apps\" list of rows\n";
    } catch (const nlohmann::json::exception& error) {
        std::cerr << "porvalis-publish: the catalog is not valid JSON: " << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "porvalis-publish: " << error.what() << "\n";
    }
    // Reached only after one of the handlers, since every path through the try block returns or
    // throws.
    return failed;
}
