#pragma once
#include <string>
#include <string_view>

namespace platform {

// A link as a person reads it, from its fully encoded text (`https://xn--bcher-kva.example/Gr%C3%BC%C3%9Fe`
// reads `https://bücher.example/Grüße`): the host in Unicode, as IDNA decodes it, and each
// percent-encoded UTF-8 character outside ASCII decoded. Every escape of an ASCII character stays,
// so a delimiter written as data ("%2F", "%3F", "%26", "%23") or a space ("%20") keeps its meaning
// in a copy of the text. A character that does not show (a control, a format or bidi mark, a space
// or line separator) stays escaped too, as does one that reads as "/", "?", "#", "@" or ":" (the
// division slash, the full-width forms; in every part, the user's too), so the text never reads as
// another address. A host label shows in Unicode only where browsers show it so: ICU's spoof
// checker passes it (one script, or Latin with Han and Japanese or Korean; no invisible characters,
// no mixed digits) and it reads as no ASCII label (`xn--80ak6aa92e` would read "apple"); else, or
// when the host does not decode cleanly, it stays in its ASCII (xn--) form. A password is left out;
// the user name stays.
std::string readableUrl(std::string_view encoded);

}  // namespace platform
