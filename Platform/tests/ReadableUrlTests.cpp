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
        {"a sharp sign in the user part reads as '#'", "https://trusted.example%E2%99%AF@evil.example/",
         "https://trusted.example%E2%99%AF@evil.example/"},
        {"look-alikes of '#'", "https://quellmark.example/a%EF%BC%83b%EF%B9%9Fc%E2%99%AFd",
         "https://quellmark.example/a%EF%BC%83b%EF%B9%9Fc%E2%99%AFd"},
        {"look-alikes of '?'",
         "https://quellmark.example/a%EF%BC%9F%E2%81%87%E2%81%88%E2%81%89%EF%B8%96%EF%B9%96",
         "https://quellmark.example/a%EF%BC%9F%E2%81%87%E2%81%88%E2%81%89%EF%B8%96%EF%B9%96"},
        {"look-alikes of ':'", "https://quellmark.example/a%EF%BC%9A%EA%9E%89%D6%89%E2%88%B6%EF%B9%95",
         "https://quellmark.example/a%EF%BC%9A%EA%9E%89%D6%89%E2%88%B6%EF%B9%95"},
        {"letters that read as '/' or ':'", "https://quellmark.example/a%E3%83%8Eb%CB%90c",
         "https://quellmark.example/a%E3%83%8Eb%CB%90c"},
        {"letters whose compatibility form reads as '/' or ':', or holds '.'",
         "https://quellmark.example/a%EF%BE%89b%F0%90%9E%81c%E2%92%88d",
         "https://quellmark.example/a%EF%BE%89b%F0%90%9E%81c%E2%92%88d"},
        {"letters outside Unicode's identifier set that read as '/' or '?'",
         "https://quellmark.example/a%E1%90%9Fb%C9%82c%CB%80d%CA%A1e%E1%90%9Ef",
         "https://quellmark.example/a%E1%90%9Fb%C9%82c%CB%80d%CA%A1e%E1%90%9Ef"},
        {"modifier letters of no script read as '/', '!' or an apostrophe",
         "https://quellmark.example/a%EA%9C%98b%EA%9C%9Dc%CA%BBd",
         "https://quellmark.example/a%EA%9C%98b%EA%9C%9Dc%CA%BBd"},
        {"the visargas of the scripts Unicode recommends read as ':'",
         "https://quellmark.example/"
         "a%E0%A6%83%E0%A8%83%E0%AC%83%E0%B0%83%E0%B2%83%E0%B4%83%E0%B6%83%E1%80%B8%E0%BD%BF%E1%9F%87%F0%91%"
         "8C%83b",
         "https://quellmark.example/"
         "a%E0%A6%83%E0%A8%83%E0%AC%83%E0%B0%83%E0%B2%83%E0%B4%83%E0%B6%83%E1%80%B8%E0%BD%BF%E1%9F%87%F0%91%"
         "8C%83b"},
        {"the visargas of other scripts read as ':'",
         "https://quellmark.example/a%E1%AC%84%EA%A6%83%F0%91%80%82%F0%91%86%82%E1%AE%82%EA%A2%81b",
         "https://quellmark.example/a%E1%AC%84%EA%A6%83%F0%91%80%82%F0%91%86%82%E1%AE%82%EA%A2%81b"},
        {"the letters and marks of scripts in use show",
         "https://quellmark.example/%E3%83%87%E3%83%BC%E3%82%BF/"
         "%E0%A4%B9%E0%A4%BF%E0%A4%A8%E0%A5%8D%E0%A4%A6%E0%A5%80/"
         "%E1%9E%81%E1%9F%92%E1%9E%98%E1%9F%82%E1%9E%9A/%E0%BD%96%E0%BD%BC%E0%BD%91",
         "https://quellmark.example/データ/हिन्दी/ខ្មែរ/བོད"},
        {"overlays of '/' stay escaped, an accent shows",
         "https://quellmark.example/a%CC%B7b%CC%B8c%E2%83%ABd%E2%83%A5e%E2%83%A0f/e%CC%81",
         "https://quellmark.example/a%CC%B7b%CC%B8c%E2%83%ABd%E2%83%A5e%E2%83%A0f/e\u0301"},
        {"characters that show as blank or nothing",
         "https://quellmark.example/a%E3%85%A4%E1%85%9F%E1%85%A0%CD%8F%EF%BE%A0%E2%A0%80%E2%80%8B%E1%A0%8Bb",
         "https://quellmark.example/a%E3%85%A4%E1%85%9F%E1%85%A0%CD%8F%EF%BE%A0%E2%A0%80%E2%80%8B%E1%A0%8Bb"},
        {"ordinary words of many scripts show",
         "https://quellmark.example/%D1%80%D1%83%D1%81%D1%81%D0%BA%D0%B8%D0%B9/"
         "%D2%91%D0%B0%D0%BD%D0%BE%D0%BA/"
         "%CE%B5%CE%BB%CE%BB%CE%B7%CE%BD%CE%B9%CE%BA%CE%AC/%E4%B8%AD%E6%96%87/"
         "%E0%A4%A8%E0%A4%AE%E0%A4%B8%E0%A5%8D%E0%A4%A4%E0%A5%87/"
         "%E0%AE%A4%E0%AE%AE%E0%AE%BF%E0%AE%B4%E0%AF%8D/"
         "%E0%B4%AE%E0%B4%B2%E0%B4%AF%E0%B4%BE%E0%B4%B3%E0%B4%82/"
         "%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%81%AE%E3%83%86%E3%82%AD%E3%82%B9%E3%83%88?q=%E4%B8%AD%E6%96%87",
         "https://quellmark.example/русский/ґанок/ελληνικά/中文/नमस्ते/தமிழ்/മലയാളം/日本語のテキスト?q=中文"},
        {"right-to-left words show, beside Latin ones too",
         "https://quellmark.example/%D8%A7%D9%84%D8%B9%D8%B1%D8%A8%D9%8A%D8%A9/"
         "%D7%A2%D7%91%D7%A8%D7%99%D7%AA/"
         "report-%D8%AA%D9%82%D8%B1%D9%8A%D8%B12.pdf",
         "https://quellmark.example/العربية/עברית/report-تقرير2.pdf"},
        {"a right-to-left letter among Latin ones, or among another script's, stays escaped",
         "https://quellmark.example/ab%D8%A7c/%D7%A2%D8%A7/%D8%A7x",
         "https://quellmark.example/ab%D8%A7c/%D7%A2%D8%A7/%D8%A7x"},
        {"letters that read as '#', '.', '\\' or dots stay escaped",
         "https://quellmark.example/a%E4%BA%95b%E0%A2%87c%E0%AE%83d%E0%A5%B1e%E4%B8%B6f%E0%B5%8Eg",
         "https://quellmark.example/a%E4%BA%95b%E0%A2%87c%E0%AE%83d%E0%A5%B1e%E4%B8%B6f%E0%B5%8Eg"},
        {"and in a word of their own script",
         "https://quellmark.example/%E4%BA%95%E4%B8%AD/%D8%A7%E0%A2%87%D8%A8/%E0%AE%A4%E0%AE%83",
         "https://quellmark.example/%E4%BA%95中/ا%E0%A2%87ب/த%E0%AE%83"},
        {"a host label holding 井 stays ASCII", "https://xn--elq.example/", "https://xn--elq.example/"},
        {"a host in Latin small capitals stays ASCII", "https://xn--spa916kwa0ea.example/",
         "https://xn--spa916kwa0ea.example/"},
        {"a host label holding an overlay of '/' stays ASCII", "https://xn--paypalcom-byf.example/",
         "https://xn--paypalcom-byf.example/"},
        {"a Greek host that reads as Latin letters stays ASCII", "https://xn--vxaj.example/",
         "https://xn--vxaj.example/"},
        {"a host of Han and Latin letters stays ASCII", "https://xn--abc-u68dy61b.example/",
         "https://xn--abc-u68dy61b.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readableUrl(c.encoded), c.expect);
    }
}

}  // namespace
