#pragma once
#include <cstddef>
#include <exception>
#include <functional>

namespace kestrin {

// The one failure the safe write reports of its own; the caller words the message.
struct SafeWriteError : std::exception {
    enum class Case { cantSave };
    Case value = Case::cantSave;

    static SafeWriteError cantSave() { return {}; }
    const char* what() const noexcept override { return "cantSave"; }
    friend bool operator==(const SafeWriteError& a, const SafeWriteError& b) { return a.value == b.value; }
};

}  // namespace kestrin

template <>
struct std::hash<kestrin::SafeWriteError> {
    std::size_t operator()(const kestrin::SafeWriteError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.value));
    }
};
