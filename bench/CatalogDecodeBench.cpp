// Decoding a published catalog (parse plus every row, release and screenshot rule) against a bare
// JSON parse of the same bytes; half its rows are in English, half translated. Target: the decoder
// within 1.5 times the bare parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PorvalisCore/Catalog/PorvalisCatalog.h"
#include "bench/MedianReporter.h"

namespace {

using nlohmann::json;

// The English rows of a 2,000-row catalog, and as many translated ones between them.
constexpr int rows = 4000;

// The shown texts of one row: its name, line, points, screenshot caption and release notes.
struct Texts {
    std::string name;
    std::string line;
    std::vector<std::string> points;
    std::string caption;
    std::vector<std::string> notes;
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Texts as a translated catalog has them: scripts whose characters stand alone (Japanese, Russian,
// Korean, Greek, Arabic), scripts with combining marks and emoji sequences that need the break
// iterator (Hindi, Thai, a family emoji), bidirectional controls, and texts over their byte caps
// (a name of 40 kanji is 120 bytes, a line of 200 is 600).
const std::vector<Texts>& translations() {
    static const std::vector<Texts> texts = {
        {"画像整理ツール" + repeated("写真", 16),
         repeated("写真を素早く整理して、大切な思い出をいつでも見つけられるようにします。", 6),
         {"高速", "プライベート", "キーボード操作"},
         "いくつかの項目があるメインウィンドウ",
         {"起動が速くなりました。", "リストが空のときのクラッシュを修正しました。",
          repeated("設定を分かりやすくしました。", 12)}},
        {"Фоторедактор",
         "Небольшая утилита, которая хорошо делает одно дело и не мешает работе.",
         {"Быстро", "Приватно", "Сначала клавиатура"},
         "Главное окно с несколькими элементами",
         {"Ускорен холодный запуск.", "Исправлен сбой при пустом списке.",
          "Более понятные настройки сочетаний клавиш."}},
        {"\u202B\u0645\u062D\u0631\u0631 \u0627\u0644\u0635\u0648\u0631\u202C",
         "\u200F\u0623\u062F\u0627\u0629 \u0635\u063A\u064A\u0631\u0629 \u062A\u0642\u0648\u0645 "
         "\u0628\u0639\u0645\u0644 "
         "\u0648\u0627\u062D\u062F \u0628\u0634\u0643\u0644 \u062C\u064A\u062F\u200F (\u2066v1.4\u2069)",
         {"\u2067\u0633\u0631\u064A\u0639\u2069", "\u200F\u062E\u0627\u0635\u200F",
          "\u061C\u0644\u0648\u062D\u0629 \u0627\u0644\u0645\u0641\u0627\u062A\u064A\u062D"},
         "\u202E\u0627\u0644\u0646\u0627\u0641\u0630\u0629 "
         "\u0627\u0644\u0631\u0626\u064A\u0633\u064A\u0629\u202C",
         {"\u200F\u0628\u062F\u0621 \u0623\u0633\u0631\u0639.",
          "\u202B\u0625\u0635\u0644\u0627\u062D \u062A\u0639\u0637\u0644.\u202C"}},
        {"फ़ोटो संपादक",
         "एक छोटी उपयोगिता जो एक काम अच्छी तरह करती है और आपके काम में बाधा नहीं डालती।",
         {"तेज़", "निजी", "कीबोर्ड पहले"},
         "कुछ वस्तुओं के साथ मुख्य विंडो",
         {"ठंडे प्रारंभ पर तेज़ी से शुरू होता है।", "सूची खाली होने पर होने वाली त्रुटि ठीक की गई।"}},
        {"사진 정리 도우미",
         repeated("사진을 빠르게 정리하고 소중한 추억을 언제든지 찾을 수 있습니다. ", 5),
         {"빠름", "비공개", "키보드 우선"},
         "몇 가지 항목이 있는 기본 창",
         {"콜드 스타트가 더 빨라졌습니다.", "목록이 비어 있을 때의 충돌을 수정했습니다."}},
        {"โปรแกรมแก้ไขรูปภาพ",
         "เครื่องมือเล็ก ๆ ที่ทำสิ่งเดียวได้ดีและไม่รบกวนการทำงานของคุณ",
         {"เร็ว", "ส่วนตัว", "👩\u200D💻 แป้นพิมพ์ก่อน"},
         "หน้าต่างหลักที่มีบางรายการ",
         {"เริ่มต้นเร็วขึ้นเมื่อเปิดครั้งแรก", "แก้ไขข้อขัดข้องเมื่อรายการว่างเปล่า"}},
        {"Φωτογραφικός επεξεργαστής",
         "Ένα μικρό εργαλείο που κάνει ένα πράγμα καλά, με ελληνικούς τόνους: άλφα, έψιλον, ωμέγα.",
         {"Γρήγορο", "Ιδιωτικό", "Πρώτα το πληκτρολόγιο"},
         "Το κύριο παράθυρο με μερικά στοιχεία",
         {"Ταχύτερη εκκίνηση.", "Διορθώθηκε σφάλμα όταν η λίστα είναι κενή.",
          repeated("Σαφέστερες ρυθμίσεις. ", 20)}},
    };
    return texts;
}

const Texts& english() {
    static const Texts texts = {"",
                                "A small utility that does one thing well.",
                                {"Fast", "Private", "Keyboard first"},
                                "The main window with a few items in it",
                                {"Starts faster on a cold launch.", "Fixes a crash when the list is empty.",
                                 "Réglages plus clairs pour les raccourcis."}};
    return texts;
}

// Every other row is translated, the languages taking turns.
std::string makeCatalog(int rows) {
    json apps = json::array();
    for (int i = 0; i < rows; ++i) {
        const std::string key = "app" + std::to_string(i);
        const bool translated = i % 2 == 1;
        const Texts& texts =
            translated ? translations()[static_cast<std::size_t>(i / 2) % translations().size()] : english();
        json shots = json::array();
        for (int s = 0; s < 3; ++s) {
            shots.push_back({{"name", "shot" + std::to_string(s)},
                             {"caption", texts.caption},
                             {"dark", "https://quellmark.example/static/porvalis/shots/" + key + "/7/d" +
                                          std::to_string(s) + ".png"},
                             {"light", "https://quellmark.example/static/porvalis/shots/" + key + "/7/l" +
                                           std::to_string(s) + ".png"},
                             {"darkSha256", std::string(64, 'a')},
                             {"lightSha256", std::string(64, 'b')},
                             {"w", 1280},
                             {"h", 800}});
        }
        json releases = json::array();
        for (int r = 0; r < 5; ++r) {
            releases.push_back({{"version", "1." + std::to_string(r)},
                                {"build", r + 1},
                                {"date", "2026-0" + std::to_string(r + 1) + "-15"},
                                {"notes", texts.notes}});
        }
        apps.push_back({{"id", "com.quellmark.kestrin." + key},
                        {"name", translated ? texts.name : "App " + std::to_string(i)},
                        {"line", texts.line},
                        {"accent", "orvey"},
                        {"url", "https://quellmark.example/apps/" + key + "/"},
                        {"menuBar", i % 2 == 0},
                        {"version", "1.4"},
                        {"build", 7},
                        {"minimumOS", "26.0"},
                        {"download",
                         {{"url", "https://cdn.quellmark.example/" + key + "-7.dmg"},
                          {"kind", "dmg"},
                          {"bytes", 12345678},
                          {"sha256", std::string(64, 'c')}}},
                        {"points", texts.points},
                        {"icon", "https://quellmark.example/static/" + key + ".png"},
                        {"screenshots", shots},
                        {"releases", releases},
                        {"shotsBuild", 7}});
    }
    return json{{"schema", 1}, {"updated", "2026-12-01T10:00:00Z"}, {"apps", apps}}.dump();
}

const std::string& sample() {
    static const std::string text = makeCatalog(rows);
    return text;
}

void bareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(sample()));
}

void decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(porvalis::PorvalisCatalog::decode(sample()));
}

BENCHMARK(bareParse)->Apply(porvalis::bench::medianOfFive);
BENCHMARK(decode)->Apply(porvalis::bench::medianOfFive);

// Five of each, for an instruction count: Valgrind's callgrind counts what each of these two
// runs (`--toggle-collect`), which does not move with the machine's load. Kept out of line so
// their names stay in the program.
[[gnu::noinline]] void fiveParses() {
    for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(json::parse(sample()));
}

[[gnu::noinline]] void fiveDecodes() {
    for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(porvalis::PorvalisCatalog::decode(sample()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--instructions") {
        sample();
        fiveParses();
        fiveDecodes();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    std::printf("catalog: %zu bytes, %d rows, half of them translated\n", sample().size(), rows);
    porvalis::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const auto ratio = reporter.ratio("decode", "bareParse"))
        std::printf("decode / bare parse ratio: %.3f (target <= 1.5)\n", *ratio);
    return 0;
}
