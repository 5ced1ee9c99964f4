#include "Platform/Bundle/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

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
    ASSERT_EQ(binary.rfind("bplist00", 0), 0u);
    for (const auto& [format, bytes] : {std::pair{"xml", sampleXml}, std::pair{"binary", binary}}) {
        SCOPED_TRACE(format);
        const auto list = PropertyList::parse(bytes);
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->dictionary());
        EXPECT_EQ(*list->find("CFBundleIdentifier")->string(), "com.example.alpha");
        EXPECT_EQ(*list->find("CFBundleVersion")->string(), "42");
        EXPECT_EQ(list->find("CFBundleVersion")->integer(), nullptr);
        EXPECT_EQ(*list->find("KSBoxCount")->integer(), 12);
        EXPECT_EQ(*list->find("Offset")->integer(), -5);
        EXPECT_EQ(*list->find("Scale"), PropertyList{1.5});
        EXPECT_EQ(*list->find("LSUIElement")->boolean(), true);
        EXPECT_EQ(*list->find("NSHighResolutionCapable")->boolean(), false);
        EXPECT_EQ(*list->find("Blob")->data(), (PropertyList::Data{0, 1, 2, 255}));
        EXPECT_EQ(*list->find("Released"),
                  PropertyList{PropertyList::Date(std::chrono::seconds(1797227040))});
        const auto* languages = list->find("Languages")->array();
        ASSERT_TRUE(languages);
        ASSERT_EQ(languages->size(), 2u);
        EXPECT_EQ(*(*languages)[1].string(), "de");
        EXPECT_EQ(*list->find("Nested")->find("Inner")->string(), "value");
        EXPECT_EQ(list->find("Missing"), nullptr);
        EXPECT_EQ(list->find("Languages")->find("en"), nullptr);
    }
}

TEST(PropertyList, WrittenXmlReadsBackEqual) {
    const auto list = PropertyList::parse(sampleXml);
    ASSERT_TRUE(list);
    EXPECT_EQ(PropertyList::parse(list->toXml()), list);
}

TEST(PropertyList, GarbageIsNoList) {
    const auto binary = toBinary(sampleXml);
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

}  // namespace
