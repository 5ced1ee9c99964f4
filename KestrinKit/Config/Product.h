#pragma once
#include <cstdint>
#include <string>

#include "KestrinKit/Config/OwnerConfig.h"

namespace kestrin {

// What the interface shows about the app and its box, from the configuration.
struct Product {
    std::string name;
    std::string boxName;
    std::int64_t boxCount = 0;

    Product(std::string name, std::string boxName, std::int64_t boxCount);
    // Missing names read as "?", a missing or malformed count as 0.
    explicit Product(const OwnerConfig& config);

    friend bool operator==(const Product&, const Product&) = default;
};

}  // namespace kestrin
