/*
 * Turns requirement text into a list of clauses in two passes: the text is first cut into tokens,
 * then a recursive-descent parser walks them with one position that only moves forward. Failure at
 * any depth is an empty optional handed straight up to the caller, so a half-parsed requirement
 * never gets out. Tokens are views into the caller's text, which must stay alive until parsing
 * ends; the values kept in clauses are copied into strings of their own.
 */
#include "Platform/CodeSigning/Requirement.h"

#include <cctype>

namespace platform {
namespace {

// Far beyond any real chain; keeps a slot number from overflowing.
constexpr int maxSlot = 32;

// For a quoted token, `text` leaves out the quotation marks, so `kind` is all that tells "and" in
// quotes from the keyword.
struct Token {
    enum Kind { word, quoted, openBracket, closeBracket, equals } kind;
    std::string_view text;
};

// The cast is needed because std::isalnum is undefined for negative char values. Since a dot
// belongs to a word, `subject.OU` and `field.1.2.840` each arrive as a single token.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

std::optional<std::vector<Token>> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            ++i;
        } else if (c == '[' || c == ']' || c == '=') {
            tokens.push_back({c == '['   ? Token::openBracket
                              : c == ']' ? Token::closeBracket
                                         : Token::equals,
                              text.substr(i, 1)});
            ++i;
        } else if (c == '"') {
            // There are no escapes: the next quotation mark ends the text, and without one the
            // whole input is refused. Two marks in a row give an empty quoted token.
            const auto end = text.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            tokens.push_back({Token::quoted, text.substr(i + 1, end - i - 1)});
            i = end + 1;
        } else if (isWordChar(c)) {
            const auto start = i;
            while (i < text.size() && isWordChar(text[i])) ++i;
            tokens.push_back({Token::word, text.substr(start, i - start)});
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

// Accepts runs of digits joined by single dots, with at least two runs: "1.2" passes, while "1",
// "1..2" and ".1" fail.
bool isOid(std::string_view text) {
    int arcs = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == start) return false;
        ++arcs;
        if (i == text.size()) break;
        if (text[i] != '.') return false;
        ++i;
        // Without this check "1.2." would leave the loop through its condition with two arcs
        // counted, and pass.
        if (i == text.size()) return false;
    }
    return arcs >= 2;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::optional<Requirement> requirement() {
        Requirement result;
        // The body runs before any "and" is looked for, so empty text fails for want of a first
        // clause, and so does a trailing "and".
        do {
            auto clause = this->clause();
            if (!clause) return std::nullopt;
            result.clauses.push_back(std::move(*clause));
        } while (acceptWord("and"));
        // Leftover tokens make the text invalid: `notarized notarized`, with no "and" between, is
        // refused rather than cut short.
        if (position_ != tokens_.size()) return std::nullopt;
        return result;
    }

private:
    // The keywords can be tried in turn because acceptWord moves on only when it matches. Once one
    // has matched there is no way back: a malformed rest fails the whole requirement.
    std::optional<Requirement::Clause> clause() {
        if (acceptWord("anchor")) {
            if (!acceptWord("apple") || !acceptWord("generic")) return std::nullopt;
            return Requirement::AnchorAppleGeneric{};
        }
        if (acceptWord("identifier")) {
            auto value = quoted();
            if (!value) return std::nullopt;
            return Requirement::Identifier{std::move(*value)};
        }
        if (acceptWord("notarized")) return Requirement::Notarized{};
        if (acceptWord("certificate")) return certificate();
        return std::nullopt;
    }

    // For example, `certificate 1[field.1.2.840] exists` becomes FieldExists{1, "1.2.840"}.
    std::optional<Requirement::Clause> certificate() {
        const auto slot = this->slot();
        if (!slot || !accept(Token::openBracket)) return std::nullopt;
        const auto* field = next(Token::word);
        if (!field || !accept(Token::closeBracket)) return std::nullopt;
        if (field->text == "subject.OU") {
            if (!accept(Token::equals)) return std::nullopt;
            auto value = quoted();
            if (!value) return std::nullopt;
            return Requirement::SubjectOU{*slot, std::move(*value)};
        }
        constexpr std::string_view prefix = "field.";
        // substr clamps the count to the word's length, so a word shorter than the prefix compares
        // unequal instead of throwing.
        if (field->text.substr(0, prefix.size()) == prefix) {
            const auto oid = field->text.substr(prefix.size());
            if (!isOid(oid) || !acceptWord("exists")) return std::nullopt;
            return Requirement::FieldExists{*slot, std::string(oid)};
        }
        return std::nullopt;
    }

    // Two digits at most keep the sum small before it is compared with maxSlot: "12" gives 1, then
    // 1 * 10 + 2 = 12; "32" passes and "33" fails. "-1" is a word too, but its dash is not a
    // digit, so rootSlot can only be reached by writing `root`.
    std::optional<int> slot() {
        if (acceptWord("leaf")) return 0;
        if (acceptWord("root")) return Requirement::rootSlot;
        const auto* token = next(Token::word);
        if (!token || token->text.empty() || token->text.size() > 2) return std::nullopt;
        int value = 0;
        for (const char c : token->text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > maxSlot) return std::nullopt;
        return value;
    }

    std::optional<std::string> quoted() {
        const auto* token = next(Token::quoted);
        if (!token) return std::nullopt;
        return std::string(token->text);
    }

    // Consumes a token only when its kind matches. The pointer stays valid because tokens_ is not
    // changed after construction.
    const Token* next(Token::Kind kind) {
        if (position_ >= tokens_.size() || tokens_[position_].kind != kind) return nullptr;
        return &tokens_[position_++];
    }

    bool accept(Token::Kind kind) { return next(kind) != nullptr; }

    bool acceptWord(std::string_view word) {
        if (position_ >= tokens_.size() || tokens_[position_].kind != Token::word ||
            tokens_[position_].text != word)
            return false;
        ++position_;
        return true;
    }

    std::vector<Token> tokens_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<Requirement> Requirement::compile(std::string_view text) {
    auto tokens = tokenize(text);
    if (!tokens) return std::nullopt;
    return Parser(std::move(*tokens)).requirement();
}

}  // namespace platform
