#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The family's animation timings and springs as plain numbers, so that declarative views and layer
// animations build from the same values, with what replaces each under reduced motion.
namespace kestrin::MotionSpec {

struct Curve {
    // A cubic timing curve from (0, 0) to (1, 1) through two control points, held in single
    // precision as the platform's timing functions store them. Holding them as floats, rather than
    // narrowing doubles where the curve is drawn, keeps them exact in optimized builds: GCC 12's
    // vectorizer drops a double-to-float-to-double round trip at -O2.
    struct Bezier {
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        friend bool operator==(const Bezier&, const Bezier&) = default;
    };
    struct EaseOut {
        friend bool operator==(const EaseOut&, const EaseOut&) = default;
    };
    struct EaseIn {
        friend bool operator==(const EaseIn&, const EaseIn&) = default;
    };
    struct EaseInOut {
        friend bool operator==(const EaseInOut&, const EaseInOut&) = default;
    };

    std::variant<Bezier, EaseOut, EaseIn, EaseInOut> value;

    static constexpr Curve bezier(double x1, double y1, double x2, double y2) {
        return {Bezier{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y2)}};
    }
    static constexpr Curve easeOut() { return {EaseOut{}}; }
    static constexpr Curve easeIn() { return {EaseIn{}}; }
    static constexpr Curve easeInOut() { return {EaseInOut{}}; }
    friend bool operator==(const Curve&, const Curve&) = default;
};

struct Timing {
    double duration = 0;  // seconds
    Curve curve;

    // Under reduced motion: at most 0.15 s, ease in and out; none (do not animate) for `slow`.
    std::optional<Timing> reduced() const;
    friend bool operator==(const Timing&, const Timing&) = default;
};

struct Spring {
    double response = 0;  // seconds: the period of the undamped oscillation
    double damping = 0;   // fraction of critical damping

    // Under reduced motion no spring: a 0.15 s ease in and out, or none for `gentle`.
    std::optional<Timing> reduced() const;
    // Of an equivalent mass-spring system of mass 1.
    double stiffness() const;
    double dampingCoefficient() const;
    friend bool operator==(const Spring&, const Spring&) = default;
};

// "spring(0.35, 0.8)": each number in the shortest form that reads back the same.
std::string to_string(const Spring& spring);

inline constexpr Timing brief{0.12, Curve::easeOut()};
inline constexpr Timing quick{0.18, Curve::easeOut()};
inline constexpr Timing standard{0.28, Curve::easeInOut()};
inline constexpr Timing glide{0.32, Curve::bezier(0.16, 1, 0.3, 1)};
inline constexpr Timing quickIn{0.2, Curve::easeIn()};
inline constexpr Timing slow{0.6, Curve::easeOut()};
inline constexpr Timing slower{0.7, Curve::easeOut()};
inline constexpr Timing slowest{0.8, Curve::easeInOut()};

inline constexpr Spring snappy{0.35, 0.8};
inline constexpr Spring gentle{0.7, 0.8};
inline constexpr Spring springy{0.3, 0.72};
inline constexpr Spring bouncy{0.42, 0.78};
inline constexpr Spring soft{0.36, 0.9};

inline constexpr std::array timings{brief, quick, standard, glide, quickIn, slow, slower, slowest};
inline constexpr std::array springs{snappy, gentle, springy, bouncy, soft};

// The entrance delay of a staggered row in seconds: 0.03 s a row, the same 0.18 s from the
// seventh row on.
double stagger(std::int64_t index);

}  // namespace kestrin::MotionSpec
