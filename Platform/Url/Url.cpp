#include "Platform/Url/Url.h"

#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

namespace platform {
namespace {

struct HandleDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Handle = std::unique_ptr<CURLU, HandleDeleter>;

// Any scheme of the form scheme://, not only those libcurl can fetch.
constexpr unsigned int parseFlags = CURLU_NON_SUPPORT_SCHEME;

Handle checked(CURLU* url) {
    if (url == nullptr) throw std::bad_alloc();
    return Handle(url);
}

std::optional<std::string> get(const Handle& url, CURLUPart part,
                               unsigned int flags = CURLU_NO_DEFAULT_PORT) {
    char* value = nullptr;
    if (curl_url_get(url.get(), part, &value, flags) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    curl_free(value);
    return text;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool mayStandInPath(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (mayStandInPath(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// A text libcurl keeps exactly as written, parts and all: "https://", a host name of lower-case
// letters, digits, dots and hyphens that starts with a letter (so it is never read as an IPv4
// address), then a path of letters, digits and "-._~/" in which no segment starts with a dot (so
// no dot segment is removed), with no user information, port, query or fragment. Most URLs the
// engine reads are such texts, and libcurl's parsing and printing of one costs many times this
// check.
struct PlainParts {
    std::string_view host;
    std::string_view path;
};

bool isLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<PlainParts> plainHttps(std::string_view text) {
    constexpr std::string_view scheme = "https://";
    // libcurl refuses texts over 8,000,000 bytes; this check takes none near that.
    constexpr std::size_t longest = 65536;
    if (!text.starts_with(scheme) || text.size() > longest) return std::nullopt;
    const std::size_t slash = text.find('/', scheme.size());
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = text.substr(scheme.size(), slash - scheme.size());
    if (host.empty() || !isLowerLetter(host.front()) || !std::all_of(host.begin(), host.end(), [](char c) {
            return isLowerLetter(c) || isDigit(c) || c == '.' || c == '-';
        }))
        return std::nullopt;
    const std::string_view path = text.substr(slash);
    for (std::size_t i = 1; i < path.size(); ++i) {  // after the slash that begins it
        const char c = path[i];
        const bool plain = isLowerLetter(c) || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' || c == '_' ||
                           c == '~' || c == '/' || (c == '.' && path[i - 1] != '/');
        if (!plain) return std::nullopt;
    }
    return PlainParts{host, path};
}

// libcurl reads C strings: text with a NUL byte would be parsed only up to it.
Handle parsed(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return nullptr;
    Handle url = checked(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), parseFlags) != CURLUE_OK)
        return nullptr;
    return url;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (const auto plain = plainHttps(text)) {
        Url result;
        result.text_ = text;
        result.scheme_ = "https";
        result.host_ = plain->host;
        result.path_ = plain->path;
        return result;
    }
    Handle url = parsed(text);
    if (!url) return std::nullopt;
    // libcurl keeps the host's case; host names are case-insensitive, and equality needs one form.
    if (auto host = get(url, CURLUPART_HOST)) {
        if (curl_url_set(url.get(), CURLUPART_HOST, lowered(*host).c_str(), 0) != CURLUE_OK)
            return std::nullopt;
    }
    Url result;
    result.text_ = get(url, CURLUPART_URL).value_or(std::string{});
    result.scheme_ = lowered(get(url, CURLUPART_SCHEME).value_or(std::string{}));
    result.host_ = get(url, CURLUPART_HOST).value_or(std::string{});
    result.user_ = get(url, CURLUPART_USER);
    result.userInfo_ = result.user_ || get(url, CURLUPART_PASSWORD) || get(url, CURLUPART_OPTIONS);
    if (auto port = get(url, CURLUPART_PORT)) result.port_ = std::stoi(*port);
    result.portWritten_ = get(url, CURLUPART_PORT, 0).has_value();
    result.path_ = get(url, CURLUPART_PATH).value_or(std::string{});
    result.query_ = get(url, CURLUPART_QUERY);
    return result;
}

std::optional<Url> Url::resolved(std::string_view reference) const {
    Handle url = parsed(text_);
    if (reference.find('\0') != std::string_view::npos ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(reference).c_str(), parseFlags) != CURLUE_OK) {
        return std::nullopt;
    }
    return parse(get(url, CURLUPART_URL).value_or(std::string{}));
}

Url Url::appendingPathComponent(std::string_view component) const {
    std::string newPath = path_;
    if (newPath.empty() || newPath.back() != '/') newPath += '/';
    newPath += percentEncoded(component);

    Handle url = parsed(text_);
    if (curl_url_set(url.get(), CURLUPART_PATH, newPath.c_str(), 0) != CURLUE_OK) throw std::bad_alloc();
    return parse(get(url, CURLUPART_URL).value_or(std::string{})).value();
}

std::vector<std::string> Url::pathComponents() const {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path_.size()) {
        std::size_t end = path_.find('/', start);
        if (end == std::string::npos) end = path_.size();
        if (end > start) components.push_back(path_.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

}  // namespace platform
