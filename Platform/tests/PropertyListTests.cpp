/*
 * Feeds XML and binary property lists to PropertyList and checks that good ones give typed values
 * and bad ones give no list. One sample in XML, turned to binary by libplist, covers ordinary
 * reading; the helpers further down assemble lists byte by byte or tag by tag for shapes that a
 * normal writer would not produce. Refused lists are mostly paired with similar ones that must
 * still read, so that a limit can be neither dropped nor drawn too tight unnoticed.
 */
#include "Platform/Bundle/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::PropertyList;

const std::string sampleXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>com.example.alpha</string>
  <key>CFBundleVersion</key><string>42</string>
  <key>KSBoxCount</key><integer>12</integer>
  <key>Offset</key><integer>-5</integer>
  <key>Scale</key><real>1.5</real>
  <key>LSUIElement</key><true/>
  <key>NSHighResolutionCapable</key><false/>
  <key>Blob</key><data>AAEC/w==</data>
  <key>Released</key><date>2026-12-14T05:44:00Z</date>
  <key>Languages</key><array><string>en</string><string>de</string></array>
  <key>Nested</key><dict><key>Inner</key><string>value</string></dict>
</dict>
</plist>
)";

// The same list in the binary format, made by libplist as a packager's tool would.
std::string toBinary(const std::string& xml) {
    // libplist leaves the node null when it cannot read the XML, and the result is then empty. The
    // node and the byte buffer belong to this function: the bytes are copied into the string
    // before the buffer is freed.
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &node);
    if (!node) return {};
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    plist_free(node);
    std::string result(bytes, length);
    std::free(bytes);
    return result;
}

TEST(PropertyList, ReadsXmlAndBinaryWithTypedValues) {
    const auto binary = toBinary(sampleXml);
    // Stops here if the conversion failed, so that the binary round of the loop does test the
    // binary format.
    ASSERT_EQ(binary.rfind("bplist00", 0), 0u);
    for (const auto& [format, bytes] : {std::pair{"xml", sampleXml}, std::pair{"binary", binary}}) {
        SCOPED_TRACE(format);
        const auto list = PropertyList::parse(bytes);
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->dictionary());
        EXPECT_EQ(*list->find("CFBundleIdentifier")->string(), "com.example.alpha");
        EXPECT_EQ(*list->find("CFBundleVersion")->string(), "42");
        // An accessor gives null when the value has another type. "42" was written as a string, so
        // it is not read as a number although it looks like one.
        EXPECT_EQ(list->find("CFBundleVersion")->integer(), nullptr);
        EXPECT_EQ(*list->find("KSBoxCount")->integer(), 12);
        EXPECT_EQ(*list->find("Offset")->integer(), -5);
        EXPECT_EQ(*list->find("Scale"), PropertyList{1.5});
        EXPECT_EQ(*list->find("LSUIElement")->boolean(), true);
        EXPECT_EQ(*list->find("NSHighResolutionCapable")->boolean(), false);
        // The base64 text AAEC/w== stands for the bytes 0, 1, 2 and 255.
        EXPECT_EQ(*list->find("Blob")->data(), (PropertyList::Data{0, 1, 2, 255}));
        // The date lies 20801 days after 1970-01-01, plus 20640 seconds for 05:44: 20801 * 86400 +
        // 20640 = 1797227040. Dates thus count from 1970, not from 2001 as Apple's own do.
        EXPECT_EQ(*list->find("Released"),
                  PropertyList{PropertyList::Date(std::chrono::seconds(1797227040))});
        const auto* languages = list->find("Languages")->array();
        ASSERT_TRUE(languages);
        ASSERT_EQ(languages->size(), 2u);
        EXPECT_EQ(*(*languages)[1].string(), "de");
        EXPECT_EQ(*list->find("Nested")->find("Inner")->string(), "value");
        EXPECT_EQ(list->find("Missing"), nullptr);
        // find() looks up keys only: "en" is an element of the array, and asking an array gives
        // null just as a missing key does.
        EXPECT_EQ(list->find("Languages")->find("en"), nullptr);
    }
}

TEST(PropertyList, WrittenXmlReadsBackEqual) {
    const auto list = PropertyList::parse(sampleXml);
    ASSERT_TRUE(list);
    // Both sides are optionals, so XML that does not read back fails here as well as XML that
    // reads back changed.
    EXPECT_EQ(PropertyList::parse(list->toXml()), list);
}

TEST(PropertyList, GarbageIsNoList) {
    const auto binary = toBinary(sampleXml);
    // The binary format ends in a 32-byte trailer that tells where everything else is, so cutting
    // 12 bytes leaves the objects whole but makes the list unreadable.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "CFBundleIdentifier = com.example.alpha"},
        {"cut xml", sampleXml.substr(0, sampleXml.size() / 2)},
        {"binary header only", "bplist00"},
        {"cut binary", binary.substr(0, binary.size() - 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyList::parse(c.bytes), std::nullopt);
    }
}

// A binary list written object by object, as a hostile tool would: each object's raw bytes,
// references two bytes wide, offsets four, object 0 at the top.
std::string binaryList(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<std::uint32_t> offsets;
    for (const auto& object : objects) {
        // Offsets count from the start of the file, so object 0 is at 8, right after the header.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out += object;
    }
    // Taken before the offsets are appended, because the trailer must name the place where their
    // table begins.
    const auto table = out.size();
    const auto bigEndian = [&out](std::uint64_t value, int width) {
        // Highest byte first: 258 in four bytes becomes 00 00 01 02.
        for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    for (const auto offset : offsets) bigEndian(offset, 4);
    // The trailer starts here and must be exactly 32 bytes: 6 unused, the widths of an offset and
    // of a reference, then the object count, the top object and the table's place in 8 bytes each.
    out.append(6, '\0');
    out.push_back(4);
    out.push_back(2);
    bigEndian(objects.size(), 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return out;
}

std::string reference(std::size_t index) {
    // Two bytes, high one first, to match the reference width in the trailer: 300 becomes 01 2C.
    // An index must stay below 65536.
    return {static_cast<char>(index >> 8), static_cast<char>(index & 0xFF)};
}

// Object i is an array holding object i + 1 `width` times; the last one is empty.
std::string nestedArrays(std::size_t depth, int width = 1) {
    std::vector<std::string> objects;
    // Written as i + 1 < depth so that a depth of 0 does not wrap around; it gives one empty
    // array, as a depth of 1 does.
    for (std::size_t i = 0; i + 1 < depth; ++i) {
        // The high half of the byte marks an array and the low half is its count, so `width` must
        // stay below 15. With a width of 2 each level doubles the one below: 40 objects in 396
        // bytes stand for 2^40 - 1 arrays once expanded.
        std::string array(1, static_cast<char>(0xA0 | width));
        for (int j = 0; j < width; ++j) array += reference(i + 1);
        objects.push_back(array);
    }
    objects.push_back(std::string(1, static_cast<char>(0xA0)));
    return binaryList(objects);
}

std::string times(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) result += text;
    return result;
}

std::string xmlList(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

std::string nestedXml(std::size_t depth) {
    return xmlList(times("<array>", depth) + times("</array>", depth));
}

// Nested arrays behind closing tags that an XML parser does not read as tags: closing tags a
// depth count over the raw text would subtract, letting the deep arrays after them through.
std::string afterCommentedClosings(std::size_t depth) {
    // For 40000, a count over the raw text would fall to -40000 in the comment and climb back only
    // to 0, while a parser goes 40000 deep.
    return xmlList("<!--" + times("</array>", depth) + "-->" + times("<array>", depth) +
                   times("</array>", depth));
}
std::string withCommentedClosingPerLevel(std::size_t depth) {
    // Here a raw count goes up and down by one at every level and never passes 1, however deep the
    // arrays are.
    return xmlList(times("<array><!--</array>-->", depth) + times("</array>", depth));
}
std::string afterClosingsInCdata(std::size_t depth) {
    // The outer array makes the real depth one more than `depth`, hence the extra closing tag.
    return xmlList("<array><string><![CDATA[" + times("</array>", depth) + "]]></string>" +
                   times("<array>", depth) + times("</array>", depth + 1));
}

// A dictionary { key: value } whose key and value are UTF-16 texts of the given code units.
std::string utf16Dictionary(const std::u16string& key, const std::u16string& value) {
    const auto text = [](const std::u16string& units) {
        std::string object(1, static_cast<char>(0x60 | units.size()));
        for (const auto unit : units) {
            object.push_back(static_cast<char>(unit >> 8));
            object.push_back(static_cast<char>(unit & 0xFF));
        }
        return object;
    };
    // 0xD1 marks a dictionary with one entry. Its key reference comes before its value reference,
    // so the key is object 1 and the value object 2.
    return binaryList(
        {std::string(1, static_cast<char>(0xD1)) + reference(1) + reference(2), text(key), text(value)});
}

// Lists that once ended the process (a libplist assertion, a stack overflow) or that would
// exhaust memory are refused; lists just like them but harmless still read.
TEST(PropertyList, HostileListsAreRefusedNotFatal) {
    // Texts holding U+0000 are built with an explicit length, since a plain literal would end at
    // the zero. The references 0 and 7 each sit in a list whose only object is number 0, which
    // makes the first a cycle and the second point at nothing.
    const struct {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"text holding U+0000", utf16Dictionary(u"k\u00e9", std::u16string(u"a\0b", 3)), false},
        {"key holding U+0000", utf16Dictionary(std::u16string(u"k\0\u00e9", 3), u"v"), false},
        {"UTF-16 texts", utf16Dictionary(u"k\u00e9", u"v\u00e9"), true},
        {"30000 nested binary arrays", nestedArrays(30000), false},
        {"200 nested binary arrays", nestedArrays(200), true},
        {"30000 nested xml arrays", nestedXml(30000), false},
        {"200 nested xml arrays", nestedXml(200), true},
        {"40000 xml arrays after closing tags in a comment", afterCommentedClosings(40000), false},
        {"200 xml arrays after closing tags in a comment", afterCommentedClosings(200), true},
        {"40000 xml arrays each with a closing tag in a comment", withCommentedClosingPerLevel(40000), false},
        {"200 xml arrays each with a closing tag in a comment", withCommentedClosingPerLevel(200), true},
        {"40000 xml arrays after closing tags in a CDATA text", afterClosingsInCdata(40000), false},
        {"200 xml arrays after closing tags in a CDATA text", afterClosingsInCdata(200), true},
        {"shared arrays expanding to 2^40 nodes", nestedArrays(40, 2), false},
        {"shared arrays expanding to 2^10 nodes", nestedArrays(10, 2), true},
        {"an array holding itself", binaryList({std::string("\xA1") + reference(0)}), false},
        {"a reference past the objects", binaryList({std::string("\xA1") + reference(7)}), false},
        {"a text longer than the file", binaryList({std::string("\x6F\x13\xFF\xFF\xFF\xFF")}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyList::parse(c.bytes).has_value(), c.reads);
    }
    // The table checks only whether a list reads. This checks that accepted UTF-16 keys and texts
    // also come back right, as UTF-8.
    const auto text = PropertyList::parse(utf16Dictionary(u"k\u00e9", u"v\u00e9"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text->find("k\u00e9")->string(), "v\u00e9");
}

// Comments, CDATA texts and instructions hold no elements. Forms that XML parsers read in different
// ways, so that one of them could see elements where another sees text, are refused.
TEST(PropertyList, ReadsXmlMarkupOnlyWhereParsersAgree) {
    // In the <!--> row, for example, a reader that takes those five characters as a whole comment
    // sees the string v, while one that looks for the next --> sees no value at all.
    const struct {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"comments between entries",
         xmlList("<dict><!-- a --><key>k</key><!-- </dict> --><string>v</string></dict>"), true},
        {"a CDATA text", xmlList("<dict><key>k</key><string><![CDATA[v]]></string></dict>"), true},
        {"a comment opening as <!-->", xmlList("<dict><key>k</key><!--><string>v</string>--></dict>"), false},
        {"a comment holding --", xmlList("<dict><key>k</key><!-- -- --><string>v</string></dict>"), false},
        {"an instruction with an open quote",
         xmlList("<?x \"?><dict><key>k</key><string>v</string></dict>\"?>"), false},
        {"a quoted > in a tag", xmlList("<dict a=\">\"><key>k</key><string>v</string></dict>"), false},
        {"a quote within the other kind", xmlList("<dict a='\"'><key>k</key><string>v</string></dict>"),
         false},
        {"a closing tag of another element", xmlList("<dict><key>k</key><string>v</string></array></dict>"),
         false},
        {"a document type with an internal subset",
         "<!DOCTYPE plist [<!ENTITY e \"v\">]><plist><dict><key>k</key><string>&e;</string></dict></plist>",
         false},
        {"a tag with attributes closing itself", xmlList("<dict><key>k</key><string a=\"1\"/></dict>"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = PropertyList::parse(c.bytes);
        ASSERT_EQ(list.has_value(), c.reads);
        if (list) {
            // Every row that reads holds the same single entry, so a comment or CDATA text must
            // not have changed it.
            EXPECT_EQ(*list->find("k")->string(), "v");
        }
    }
}

TEST(PropertyList, XmlOnlyRefusesBinary) {
    const auto binary = toBinary(sampleXml);
    // parse() accepts these same bytes, so the refusal comes from their format and not from their
    // content.
    EXPECT_EQ(PropertyList::parseXml(binary), std::nullopt);
    EXPECT_EQ(PropertyList::parseXml(sampleXml), PropertyList::parse(sampleXml));
}

}  // namespace
