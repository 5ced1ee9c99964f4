/*
 * Exercises the check of sealed bundles on disk, from their files and nested bundles to the
 * certificate chain behind the seal. The fixture installs a test hierarchy, and the tests then
 * build an app, seal it, usually alter something and compare the error that checkValidity throws
 * with the expected one. The order of these steps gives a case its meaning: a change made after
 * sealing has to be judged against the seal, while one made before a new seal is part of the
 * sealed content.
 */
#include "Platform/CodeSigning/StaticCode.h"

#include <gtest/gtest.h>

#include <plist/plist.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "Platform/CodeSigning/CodeSigningError.h"
#include "Platform/CodeSigning/Seal.h"
#include "Platform/CodeSigning/SealFormat.h"
#include "Platform/Crypto/WrittenDigests.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSigning.h"

namespace {

namespace fs = std::filesystem;
using platform::CodeSigningError;
using platform::StaticCode;

// The requirement texts further down spell this team out, so the two must be changed together.
constexpr const char* team = "TESTTEAM01";

class StaticCodeTest : public ::testing::Test {
protected:
    // Installing in the constructor puts the trust in place before a test body seals or checks
    // anything.
    StaticCodeTest() : signing_(anchors_.path(), team) { signing_.install(); }

    // The name becomes both the folder and the end of the identifier: Info gives Info.app with
    // com.test.Info. Cases that need separate apps must therefore use separate names. The resource
    // a.txt is there for the cases to alter.
    fs::path sealedApp(const std::string& name, const platform::SigningIdentity& identity) {
        const auto app = dir_.path() / (name + ".app");
        support::makeApp(app, "com.test." + name, {{"Contents/Resources/a.txt", "a"}});
        platform::sealBundle(app, "com.test." + name, {}, identity);
        return app;
    }

    // The error the check throws, or none.
    static std::optional<std::error_code> failure(const fs::path& app, std::uint32_t flags,
                                                  const platform::Requirement* requirement = nullptr) {
        try {
            // A new object for each call, so no result remembered from an earlier check can hide a
            // change. The bundle has to exist, since createWithPath gives nothing for a missing
            // one.
            StaticCode::createWithPath(app)->checkValidity(flags, requirement);
            return std::nullopt;
        } catch (const std::system_error& error) {
            return error.code();
        }
    }

    // Must stay above signing_: members are built in the order they are declared, and signing_ is
    // given this folder's path.
    support::TempDir anchors_;
    support::TestSigning signing_;
    support::TempDir dir_;
};

TEST_F(StaticCodeTest, FlagsDecideHowMuchOfTheBundleIsChecked) {
    constexpr auto strict = StaticCode::strictValidate;
    constexpr auto resourcesOff = StaticCode::doNotValidateResources;
    constexpr auto nested = StaticCode::checkNestedCode | StaticCode::strictValidate;
    // Lenient, with flags 0, lets added files pass but not altered ones; strict refuses both. With
    // resources off the files are not compared at all, yet the signature must still exist and
    // cover the manifest.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::uint32_t flags;
        std::optional<std::error_code> expected;
    } cases[] = {
        {"untouched, strict", [](const fs::path&) {}, strict, std::nullopt},
        {"added file, strict", [](const fs::path& a) { support::write(a / "Contents/b.txt", "b"); }, strict,
         CodeSigningError::resourceModified},
        {"added file, lenient", [](const fs::path& a) { support::write(a / "Contents/b.txt", "b"); }, 0,
         std::nullopt},
        {"changed file, lenient",
         [](const fs::path& a) { support::write(a / "Contents/Resources/a.txt", "b"); }, 0,
         CodeSigningError::resourceModified},
        {"file turned into a link",
         [](const fs::path& a) {
             // The sealed item was a regular file, so a link in its place fails by its kind,
             // whatever it leads to.
             fs::remove(a / "Contents/Resources/a.txt");
             fs::create_symlink("/etc/hostname", a / "Contents/Resources/a.txt");
         },
         0, CodeSigningError::resourceModified},
        {"changed file, resources not validated",
         [](const fs::path& a) { support::write(a / "Contents/Resources/a.txt", "b"); }, resourcesOff,
         std::nullopt},
        {"seal bytes changed, resources not validated",
         [](const fs::path& a) {
             // A trailing space leaves the meaning of the XML alone but alters the bytes that were
             // signed, so this fails even when the resources are not compared.
             std::ofstream(a / "Contents/_CodeSignature/CodeResources", std::ios::app) << " ";
         },
         resourcesOff, CodeSigningError::signatureInvalid},
        {"seal removed", [](const fs::path& a) { fs::remove(a / "Contents/_CodeSignature/CodeSignature"); },
         resourcesOff, CodeSigningError::unsignedCode},
        {"unsealed nested bundle, nested code not asked",
         [](const fs::path& a) {
             support::makeApp(a / "Contents/PlugIns/P.bundle", "com.p");
             // Sealing again takes the new bundle into the sealed content. Without this the strict
             // check would report an added file, and the row would say nothing about nested code.
             // The new seal is ad hoc, as no identity is given.
             platform::sealBundle(a, "com.test.x", {}, std::nullopt);
         },
         strict, std::nullopt},
        {"unsealed nested bundle",
         [](const fs::path& a) {
             // Much the same set-up as the row before, but these flags ask for nested code, so the
             // helper's missing seal now counts.
             support::makeApp(a / "Contents/Library/LoginItems/Helper.app", "com.h");
             platform::sealBundle(a, "com.test.x", {}, std::nullopt);
         },
         nested, CodeSigningError::nestedCodeInvalid},
        {"link that stays inside",
         [](const fs::path& a) {
             // The target is resolved from the link's own folder, so
             // Contents/MacOS/../Resources/a.txt still lies inside the bundle.
             fs::create_symlink("../Resources/a.txt", a / "Contents/MacOS/alias");
             platform::sealBundle(a, "com.test.x", {}, std::nullopt);
         },
         strict, std::nullopt},
        {"executable beside the seal, strict",
         [](const fs::path& a) { support::write(a / "Contents/_CodeSignature/run", "#!/bin/sh\n"); }, strict,
         CodeSigningError::resourceModified},
        {"app inside the seal folder, strict",
         [](const fs::path& a) { support::makeApp(a / "Contents/_CodeSignature/Hidden.app", "com.hidden"); },
         nested, CodeSigningError::resourceModified},
        {"link beside the seal, strict",
         [](const fs::path& a) { fs::create_symlink("CodeResources", a / "Contents/_CodeSignature/Alias"); },
         strict, CodeSigningError::resourceModified},
        {"file beside the seal, lenient",
         [](const fs::path& a) { support::write(a / "Contents/_CodeSignature/x", "x"); }, 0, std::nullopt},
        {"absolute link",
         [](const fs::path& a) {
             fs::create_symlink("/etc", a / "Contents/etc");
             // The link is part of the sealed content, so it is no modification. What is refused
             // is its absolute target, which leads out of the bundle.
             platform::sealBundle(a, "com.test.x", {}, std::nullopt);
         },
         strict, CodeSigningError::invalidSymlink},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A newly sealed app for each row keeps one row's change from showing up in the next.
        const auto app = sealedApp("App" + std::to_string(index++), signing_.developerID());
        c.change(app);
        EXPECT_EQ(failure(app, c.flags), c.expected);
    }
}

// A sealed file that a FIFO or a device has taken the place of fails the check at once and is
// never opened: a FIFO's open waits for a writer, a read of a pseudo-terminal (/dev/ptmx) for its
// other end, and either would hold a whole rescan up. The listing tells such an item from a file
// before anything is hashed; the hashing refuses it too, as when it is swapped in after the listing.
TEST_F(StaticCodeTest, ASealedFileThatIsNoRegularFileFailsWithoutWaiting) {
    const auto app = dir_.path() / "Swapped.app";
    support::makeApp(app, "com.test.swapped",
                     {{"Contents/Resources/a.txt", "a"}, {"Contents/Resources/b.txt", "b"}});
    platform::sealBundle(app, "com.test.swapped", {}, signing_.developerID());
    std::vector<std::string> swapped{"Contents/Resources/a.txt"};
    fs::remove(app / swapped.back());
    ASSERT_EQ(::mkfifo((app / swapped.back()).c_str(), 0600), 0);
    // Root can make a device of its own: the pseudo-terminal master that /dev/ptmx is.
    if (::geteuid() == 0) {
        swapped.push_back("Contents/Resources/b.txt");
        fs::remove(app / swapped.back());
        ASSERT_EQ(::mknod((app / swapped.back()).c_str(), S_IFCHR | 0600, ::makedev(5, 2)), 0);
    }
    // An open that waits would hang the test and not fail it, so the checks run inside a helper
    // that reports whether they ended.
    const auto ended = support::endsWithoutWaiting([&] {
        // Flags 0 is the lenient check, so the refusal does not depend on strict validation.
        EXPECT_EQ(failure(app, 0), std::error_code(CodeSigningError::resourceModified));
        for (const auto& key : swapped) {
            SCOPED_TRACE(key);
            // Calls the hashing directly, because in a full check the listing would refuse the
            // item first and the hashing's own refusal would go untested.
            EXPECT_THROW(platform::seal::sha256Files(app, {key}), std::system_error);
        }
    });
    EXPECT_TRUE(ended);
}

TEST_F(StaticCodeTest, NestedCodeNeedsACertificateSealOfTheSameTeam) {
    // The holder's seal sets the bar. With a team on the holder, nested code needs a certificate
    // of that team, and a development certificate is enough. An ad hoc holder names no team, so an
    // ad hoc helper passes.
    const struct {
        const char* name;
        std::optional<platform::SigningIdentity> nestedIdentity;
        std::optional<platform::SigningIdentity> outerIdentity;
        std::optional<std::error_code> expected;
    } cases[] = {
        {"same team", signing_.developerID(), signing_.developerID(), std::nullopt},
        {"same team, development certificate", signing_.development(), signing_.developerID(), std::nullopt},
        {"ad hoc", std::nullopt, signing_.developerID(), CodeSigningError::nestedCodeInvalid},
        {"another team", signing_.otherTeam(), signing_.developerID(), CodeSigningError::nestedCodeInvalid},
        {"holder and nested code ad hoc", std::nullopt, std::nullopt, std::nullopt},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = sealedApp("Holder" + std::to_string(index++), signing_.developerID());
        const auto helper = app / "Contents/Library/LoginItems/Helper.app";
        support::makeApp(helper, "com.test.helper");
        platform::sealBundle(helper, "com.test.helper", {}, c.nestedIdentity);
        // The holder is sealed last because its seal covers the helper; in the other order the
        // helper would be a change made after sealing. This also replaces the seal that sealedApp
        // made.
        platform::sealBundle(app, "com.test.holder", {}, c.outerIdentity);
        EXPECT_EQ(failure(app, StaticCode::checkNestedCode | StaticCode::strictValidate), c.expected);
    }
}

// The seal's manifest is read only as XML, and only once the signature covers its exact bytes.
TEST_F(StaticCodeTest, SealBytesAreVerifiedBeforeTheyAreRead) {
    // Signs the manifest as it now stands. notarizeBundle writes a signature to a file of its own,
    // and renaming that file over CodeSignature makes it the bundle's signature. Sealing again
    // would not do, as it would write a new manifest over the altered one.
    const auto resign = [&](const fs::path& app) {
        platform::notarizeBundle(app, signing_.developerID());
        fs::rename(app / "Contents/_CodeSignature/Notarization",
                   app / "Contents/_CodeSignature/CodeSignature");
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::optional<std::error_code> expected;
    } cases[] = {
        {"XML, signed", [&](const fs::path& a) { resign(a); }, std::nullopt},
        {"binary, signed",
         [&](const fs::path& a) {
             // Turns the same manifest into a binary property list and signs that. The signature
             // is then good, so the only thing left to refuse is the format, and the error is
             // malformedSeal.
             const auto manifest = a / "Contents/_CodeSignature/CodeResources";
             std::ifstream in(manifest, std::ios::binary);
             const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             plist_t node = nullptr;
             plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
             char* bytes = nullptr;
             std::uint32_t length = 0;
             plist_to_bin(node, &bytes, &length);
             // The length is passed along because a binary property list can hold zero bytes,
             // which would end a plain C string early. The buffer and the node belong to the
             // caller, who frees each in its own way below.
             support::write(manifest, std::string(bytes, length));
             std::free(bytes);
             plist_free(node);
             resign(a);
         },
         CodeSigningError::malformedSeal},
        {"nested 100000 deep, signature of the real seal",
         [](const fs::path& a) {
             // A parser that recursed once per level could run out of stack on this. Expecting
             // signatureInvalid and not malformedSeal shows that the signature is checked before
             // any parsing.
             std::string deep = "<plist version=\"1.0\">";
             for (int i = 0; i < 100000; ++i) deep += "<array>";
             support::write(a / "Contents/_CodeSignature/CodeResources", deep);
         },
         CodeSigningError::signatureInvalid},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = sealedApp("Bytes" + std::to_string(index++), signing_.developerID());
        c.change(app);
        EXPECT_EQ(failure(app, StaticCode::strictValidate), c.expected);
    }
}

TEST_F(StaticCodeTest, RememberedChecksCoverNoStricterFlagsNorAnotherSeal) {
    const auto app = sealedApp("Again", signing_.developerID());
    const auto code = StaticCode::createWithPath(app);
    // Passes, and gives the object a result to remember for flags 0 and the present seal.
    code->checkValidity(0, nullptr);
    support::write(app / "Contents/extra.txt", "x");
    EXPECT_NO_THROW(code->checkValidity(0, nullptr));
    // The added file is allowed under flags 0 but not here, so the pass from the lenient check
    // must not answer for the strict one.
    EXPECT_THROW(code->checkValidity(StaticCode::strictValidate, nullptr), std::system_error);

    // The new seal takes extra.txt in, which is why the strict check on the next line passes.
    platform::sealBundle(app, "com.test.Again", {}, signing_.developerID());
    code->checkValidity(StaticCode::strictValidate, nullptr);
    support::write(app / "Contents/Resources/a.txt", "changed");
    // The file is changed, sealed ad hoc and changed once more, so the disk no longer matches the
    // present seal. A pass remembered from the seal before would let this through, so the check
    // has to notice that the seal is another one.
    platform::sealBundle(app, "com.test.Again", {}, std::nullopt);
    support::write(app / "Contents/Resources/a.txt", "changed again");
    EXPECT_THROW(code->checkValidity(StaticCode::strictValidate, nullptr), std::system_error);
}

TEST_F(StaticCodeTest, OnlyTrustedCodeSigningChainsVerify) {
    // The seals are intact in every row, so the chain alone decides. It must lead to an installed
    // root, hold no critical extension that the checker does not know, and allow code signing. A
    // notary's certificate can vouch for a seal but not make one.
    const struct {
        const char* name;
        const platform::SigningIdentity& identity;
        std::optional<std::error_code> expected;
    } cases[] = {
        {"Developer ID", signing_.developerID(), std::nullopt},
        {"stranger root", signing_.untrusted(), CodeSigningError::untrusted},
        {"unknown critical extension", signing_.unknownCriticalExtension(), CodeSigningError::untrusted},
        {"no code-signing usage", signing_.withoutCodeSigningUsage(), CodeSigningError::untrusted},
        {"notary certificate", signing_.notary(), CodeSigningError::untrusted},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            failure(sealedApp("Chain" + std::to_string(index++), c.identity), StaticCode::strictValidate),
            c.expected);
    }
}

TEST_F(StaticCodeTest, RequirementsAreEvaluatedAgainstTheVerifiedChain) {
    const auto app = sealedApp("Req", signing_.developerID());
    const auto adHoc = sealedApp("AdHoc", signing_.developerID());
    // Replaces the Developer ID seal that sealedApp made, leaving an app with an identifier but no
    // certificates.
    platform::sealBundle(adHoc, "com.test.AdHoc", {}, std::nullopt);
    // Certificates are counted from the leaf at 0, so 1 is its issuer. The team stands in the
    // leaf's subject and not in the issuer's, which is why the same text holds for leaf and fails
    // for 1. An index past the end of the chain, such as 5, makes the clause false and is no error
    // in the text.
    const struct {
        const char* text;
        bool developerID;
        bool adHoc;
    } cases[] = {
        {"anchor apple generic", true, false},
        {"identifier \"com.test.Req\"", true, false},
        {"identifier \"com.test.AdHoc\"", false, true},
        {"certificate leaf[subject.OU] = \"TESTTEAM01\"", true, false},
        {"certificate 1[subject.OU] = \"TESTTEAM01\"", false, false},
        {"certificate 1[field.1.2.840.113635.100.6.2.6] exists", true, false},
        {"certificate leaf[field.1.2.840.113635.100.6.2.6] exists", false, false},
        {"certificate 5[field.1.2.840.113635.100.6.2.6] exists", false, false},
        {"certificate root[field.1.2.840.113635.100.6.2.6] exists", false, false},
        {"notarized", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto requirement = platform::Requirement::compile(c.text);
        ASSERT_TRUE(requirement);
        // No error means that the requirement held, so negating the optional gives the yes or no
        // of the table.
        EXPECT_EQ(!failure(app, 0, &*requirement), c.developerID);
        EXPECT_EQ(!failure(adHoc, 0, &*requirement), c.adHoc);
    }
    // Must wait until the loop is done, since the last row there expects the same app not to be
    // notarized yet.
    platform::notarizeBundle(app, signing_.notary());
    const auto notarized = platform::Requirement::compile("notarized");
    EXPECT_EQ(failure(app, 0, &*notarized), std::nullopt);
}

// The digests a writer took of the bundle's files as it wrote them stand for those files, of its
// nested bundles too: a file with one is not read back, a file without one is. Names and kinds
// are read from the disk all the same, so an item added, removed or of another kind still fails.
TEST_F(StaticCodeTest, WrittenDigestsStandForTheFilesTheyName) {
    constexpr auto strict = StaticCode::strictValidate | StaticCode::checkNestedCode;
    const auto resource = "Contents/Resources/a.txt";
    const auto nestedFile = "Contents/Frameworks/Kit.framework/Contents/Info.plist";
    // Says which digests the check is given: one for each regular file, the same without the two
    // files that the cases alter, or no record object at all.
    enum class Records { all, allButTheChanged, none };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        Records records;
        std::optional<std::error_code> expected;
    } cases[] = {
        {"changed after it was written, with its record",
         [&](const fs::path& a) { support::write(a / resource, "b"); }, Records::all, std::nullopt},
        {"changed, without its record", [&](const fs::path& a) { support::write(a / resource, "b"); },
         Records::allButTheChanged, CodeSigningError::resourceModified},
        {"changed, no records", [&](const fs::path& a) { support::write(a / resource, "b"); }, Records::none,
         CodeSigningError::resourceModified},
        {"nested file changed after it was written, with its record",
         [&](const fs::path& a) { support::write(a / nestedFile, "<plist/>"); }, Records::all, std::nullopt},
        {"nested file changed, without its record",
         [&](const fs::path& a) { support::write(a / nestedFile, "<plist/>"); }, Records::allButTheChanged,
         CodeSigningError::resourceModified},
        {"file added", [](const fs::path& a) { support::write(a / "Contents/b.txt", "b"); }, Records::all,
         CodeSigningError::resourceModified},
        {"file removed", [&](const fs::path& a) { fs::remove(a / resource); }, Records::all,
         CodeSigningError::resourceModified},
        {"link in a file's place",
         [&](const fs::path& a) {
             fs::remove(a / resource);
             fs::create_symlink("../Info.plist", a / resource);
         },
         Records::all, CodeSigningError::resourceModified},
        {"folder in a file's place",
         [&](const fs::path& a) {
             fs::remove(a / resource);
             fs::create_directory(a / resource);
         },
         Records::all, CodeSigningError::resourceModified},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto app = dir_.path() / ("Written" + std::to_string(index++) + ".app");
        support::makeApp(app, "com.test.written", {{resource, "a"}});
        const auto kit = app / "Contents/Frameworks/Kit.framework";
        support::makeApp(kit, "com.test.kit");
        // Sealed from the inside out, because the app's seal covers the framework together with
        // the framework's own seal.
        platform::sealBundle(kit, "com.test.kit", {}, signing_.developerID());
        platform::sealBundle(app, "com.test.written", {}, signing_.developerID());
        // What the writer of these files would have recorded: each as it then was.
        auto written = std::make_shared<platform::WrittenDigests>();
        for (const auto& item : fs::recursive_directory_iterator(app)) {
            // Records are keyed by the path from the outer app with forward slashes, for files
            // inside the framework too, so one set serves both bundles.
            const auto name = item.path().lexically_relative(app).generic_string();
            const bool changed = name == resource || name == nestedFile;
            if (item.is_regular_file() && !(changed && c.records == Records::allButTheChanged))
                written->add(name, platform::Sha256::ofFile(item.path()).value);
        }
        // Happens after the digests were taken. When a.txt goes from "a" to "b", a record still
        // holds the digest of "a" and the check passes; without one the file is read, "b" is
        // hashed and the check fails.
        c.change(app);
        try {
            // A null pointer means that nothing was recorded, so the files themselves are read.
            StaticCode::createWithPath(app, c.records == Records::none ? nullptr : written)
                ->checkValidity(strict, nullptr);
            EXPECT_EQ(c.expected, std::nullopt);
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), c.expected) << error.what();
        }
    }
}

TEST_F(StaticCodeTest, SigningInformationReadsTheSealWithoutVerifying) {
    // This signer's root is not trusted, so a validity check would refuse the seal. Its contents
    // must be readable all the same, which means that what is returned here proves nothing about
    // the signer.
    const auto app = sealedApp("Info", signing_.untrusted());
    platform::sealBundle(app, "com.test.Info", {{"k", {true}}}, signing_.untrusted());
    const auto code = StaticCode::createWithPath(app);
    const auto info = code->signingInformation(StaticCode::signingInformationFlag);
    EXPECT_EQ(info.identifier, "com.test.Info");
    EXPECT_EQ(info.teamIdentifier, team);
    // Entitlements are filled in only when the requirement flag is given; with the signing flag
    // alone the field stays empty, though the seal has them.
    EXPECT_FALSE(info.entitlements);
    const auto entitlements = code->signingInformation(StaticCode::requirementInformationFlag).entitlements;
    ASSERT_TRUE(entitlements);
    EXPECT_TRUE(entitlements->find("k"));

    fs::remove(app / "Contents/_CodeSignature/CodeSignature");
    // The object has already answered once, so the throw shows that it goes back to the disk and
    // does not repeat an earlier answer.
    EXPECT_THROW(code->signingInformation(StaticCode::signingInformationFlag), std::system_error);
    // A path with no bundle gives an empty result and no exception.
    EXPECT_FALSE(StaticCode::createWithPath(dir_.path() / "Missing.app"));
}

}  // namespace

// The files are hashed on several threads, yet the difference named is the first in the seal's
// order, whatever kind it is and whichever thread met it.
TEST_F(StaticCodeTest, TheFirstDifferenceInTheSealsOrderIsNamed) {
    // Adding 10 gives the 80 files two digits each, f10 to f89, so their order as text is also
    // their order as numbers. With plain numbers f10 would sort before f2.
    const auto name = [](int i) { return "Contents/Resources/f" + std::to_string(10 + i); };
    const struct {
        const char* case_;
        // The numbers in a row need not be sorted: 70 is changed before 12, yet 12 is named. The
        // last two rows swap which kind comes first, because a missing file can be noticed without
        // hashing and must not win over an earlier changed one.
        std::vector<int> changed, removed;
        std::optional<int> named;
    } cases[] = {
        {"untouched", {}, {}, std::nullopt},
        {"two files changed", {70, 12}, {}, 12},
        {"changed after a removed one", {50}, {20}, 20},
        {"changed before a removed one", {3}, {5}, 3},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_);
        const auto app = dir_.path() / ("Many" + std::to_string(index++) + ".app");
        std::map<std::string, std::string> files;
        for (int i = 0; i < 80; ++i) files[name(i)] = std::string(1000 + i, static_cast<char>('a' + i % 26));
        support::makeApp(app, "com.test.many", files);
        platform::sealBundle(app, "com.test.many", {}, signing_.developerID());
        for (const int i : c.changed) support::write(app / name(i), "changed");
        for (const int i : c.removed) fs::remove(app / name(i));
        try {
            StaticCode::createWithPath(app)->checkValidity(0, nullptr);
            // Reached only when the check passed, which is right for the untouched app alone.
            EXPECT_FALSE(c.named);
        } catch (const std::system_error& error) {
            // Ends the test here if the untouched app fails, before the empty optional is
            // dereferenced below.
            ASSERT_TRUE(c.named) << error.what();
            EXPECT_EQ(error.code(), CodeSigningError::resourceModified);
            // With position 0, rfind can match only at the very start, so the message must begin
            // with the file's name and a colon.
            EXPECT_EQ(std::string(error.what()).rfind(name(*c.named) + ":", 0), 0u) << error.what();
        }
    }
}
