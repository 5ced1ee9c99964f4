#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An absolute URL, parsed and normalised by libcurl's URL API. Scheme and host are lower-cased;
// the path, its components and the query stay percent-encoded exactly as written, so an encoded
// "/" or ".." is never turned into a separator or a step up. Two URLs are equal when their
// normalised texts are.
class Url {
public:
    // None for text that is not an absolute URL: relative or empty text, spaces, a bad port.
    static std::optional<Url> parse(std::string_view text);

    // `reference` (absolute, or relative such as a Location header) resolved against this URL.
    std::optional<Url> resolved(std::string_view reference) const;

    // This URL with `component` added to its path after a "/"; characters that may not stand
    // in a path are percent-encoded. Query and fragment are kept.
    Url appendingPathComponent(std::string_view component) const;

    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }  // empty for URLs without one (file:///…)
    const std::optional<std::string>& user() const { return user_; }
    // Whether the text wrote user information before the host: a user, a password or login
    // options, even empty ones ("https://:@host/").
    bool hasUserInfo() const { return userInfo_; }
    const std::optional<int>& port() const { return port_; }  // none when absent or the scheme's default
    // Whether the parsed text wrote a port, even the scheme's default (":443"); an empty one
    // (":") is none. The normalised text drops a default port, so a URL made from it has none.
    bool hasWrittenPort() const { return portWritten_; }
    const std::string& path() const { return path_; }
    std::vector<std::string> pathComponents() const;  // the non-empty segments of path()
    const std::optional<std::string>& query() const { return query_; }
    const std::string& absoluteString() const { return text_; }

    friend bool operator==(const Url& a, const Url& b) { return a.text_ == b.text_; }

private:
    Url() = default;

    // Read once from libcurl's handle, so a Url is a plain value that threads may share.
    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<std::string> user_;
    bool userInfo_ = false;
    std::optional<int> port_;
    bool portWritten_ = false;
    std::string path_;
    std::optional<std::string> query_;
};

}  // namespace platform

template <>
struct std::hash<platform::Url> {
    std::size_t operator()(const platform::Url& url) const noexcept {
        return std::hash<std::string>{}(url.absoluteString());
    }
};
