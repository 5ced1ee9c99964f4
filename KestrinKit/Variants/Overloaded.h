#pragma once

namespace kestrin {

// One visitor from several lambdas, for std::visit over the variant-backed enumerations.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Clang 14 (the fuzz build) does not deduce aggregate template arguments on its own.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace kestrin
