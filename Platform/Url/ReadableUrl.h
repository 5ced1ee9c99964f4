#pragma once
#include <string>
#include <string_view>

namespace platform {

// A link as a person reads it, from its fully encoded text (`https://xn--bcher-kva.example/Gr%C3%BC%C3%9Fe`
// reads `https://bücher.example/Grüße`): the host in Unicode, as IDNA decodes it, and each
// percent-encoded UTF-8 character outside ASCII decoded only where it belongs to the identifier set
// Unicode recommends (UTS #39's allowed identifier characters, as ICU's spoof checker holds them) and
// is written in some script. Every escape of an ASCII character stays, so a delimiter written as data
// ("%2F", "%3F", "%26", "%23") or a space ("%20") keeps its meaning in a copy of the text. Every other
// character stays escaped too, in every part, the user's too, so the text never reads as another
// address: punctuation and symbols (the division slash, the sharp sign, the full-width and small
// forms, the braille blank), a character that does not show (a control, a format or bidi mark, a
// space, a Hangul filler, the grapheme joiner), a character of a historic or limited-use script (the
// Canadian syllabics, the visargas of Brahmi or Balinese), a modifier letter of no script ("ꜘ"), a
// mark drawn through the character before it (the solidus overlays), a letter that reads as ASCII
// punctuation but the apostrophe ("/", "\\", "?", "#", "@", ":", "."): as itself, as its NFKC form, as
// the confusable skeleton of either (katakana "ノ", "丶"), or as one of the few Unicode's data misses
// (the visargas of the Bengali, Oriya, Tibetan, Khmer and Grantha scripts and those drawn like the
// Bengali one, the Tamil visarga's three dots, the lone dots "ॱ", "ൎ" and U+0887, the Han "井" drawn as
// "#"), and a right-to-left letter in a word (between ASCII characters other than letters and digits)
// not written wholly in its script ("a", Arabic alef, "b"). A host label
// shows in Unicode only where ICU's spoof checker passes it (one script, counting Han with Japanese or
// Korean as one; only characters Unicode recommends for identifiers, so no Latin small capitals; no
// invisible characters, no mixed digits), it reads as no ASCII label (`xn--80ak6aa92e` would read
// "apple"), nor, in another script, as Latin letters alone (Greek `οκ` reads "oĸ"), and each of its
// characters shows as itself; else, or when the host does not decode cleanly, it stays in its ASCII
// (xn--) form. A password is left out; the user name stays.
std::string readableUrl(std::string_view encoded);

}  // namespace platform
