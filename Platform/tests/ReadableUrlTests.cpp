#include "Platform/Url/ReadableUrl.h"

#include <gtest/gtest.h>

namespace {

using platform::readableUrl;

TEST(ReadableUrl, ShowsUnicodeAndKeepsTheEscapesThatCarryMeaning) {
    const struct {
        const char* name;
        const char* encoded;
        const char* expect;
    } cases[] = {
        {"a mail with a Unicode domain and subject",
         "mailto:ana@b%C3%BCcher.example?subject=Gr%C3%BC%C3%9Fe%20aus",
         "mailto:ana@bücher.example?subject=Grüße%20aus"},
        {"an IDN host and an escaped UTF-8 path",
         "https://xn--bcher-kva.example/%C3%9Cber/M%C3%BCller%20Tee.pdf",
         "https://bücher.example/Über/Müller%20Tee.pdf"},
        {"a user and password", "https://ana:geheim@xn--bcher-kva.example:8443/k%C3%A4se",
         "https://ana@bücher.example:8443/käse"},
        {"escaped delimiters stay escaped", "https://quellmark.example/a%2Fb%3Fc?q=x%26y#p%23%C3%A9",
         "https://quellmark.example/a%2Fb%3Fc?q=x%26y#p%23é"},
        {"a bidi override and a no-break space stay escaped",
         "https://quellmark.example/%E2%80%AEfdp.exe%C2%A0x",
         "https://quellmark.example/%E2%80%AEfdp.exe%C2%A0x"},
        {"bytes that are not UTF-8 stay escaped", "https://quellmark.example/%C3%28%FF%E2%82",
         "https://quellmark.example/%C3%28%FF%E2%82"},
        {"a host that does not decode cleanly stays", "https://xn--a.example/", "https://xn--a.example/"},
        {"an IPv6 host and its port", "https://[::1]:8443/%C3%A9", "https://[::1]:8443/é"},
        {"a host in one script that reads as no ASCII name", "https://xn--r8jz45g.jp/", "https://例え.jp/"},
        {"a Cyrillic host that reads as apple.com stays ASCII", "https://xn--80ak6aa92e.com/",
         "https://xn--80ak6aa92e.com/"},
        {"a host of Cyrillic and Latin letters stays ASCII", "https://xn--pple-43d.com/",
         "https://xn--pple-43d.com/"},
        {"only the look-alike label stays ASCII", "https://xn--e1argc3h.xn--bcher-kva.example/",
         "https://xn--e1argc3h.bücher.example/"},
        {"a host label holding a division slash stays ASCII", "https://quellmark.xn--exampleevil-0h8f/",
         "https://quellmark.xn--exampleevil-0h8f/"},
        {"characters that read as delimiters stay escaped in the path",
         "https://quellmark.example/"
         "a%E2%88%95b%E2%81%84c%EF%BC%8Fd%E2%A7%B8e%EF%BC%9Ff%EF%BC%83g%EF%BC%A0h%EF%BC%9Ai"
         "%D6%89j%EA%9E%89k%C3%A9",
         "https://quellmark.example/"
         "a%E2%88%95b%E2%81%84c%EF%BC%8Fd%E2%A7%B8e%EF%BC%9Ff%EF%BC%83g%EF%BC%A0h%EF%BC%9Ai"
         "%D6%89j%EA%9E%89ké"},
        {"and in the user part", "https://apple.com%E2%88%95signin%EF%BC%9Fx@xn--bcher-kva.example/",
         "https://apple.com%E2%88%95signin%EF%BC%9Fx@bücher.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readableUrl(c.encoded), c.expect);
    }
}

}  // namespace
