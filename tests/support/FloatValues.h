#pragma once
// Floats that tell two conversions to integer samples apart: for each white, every step and
// every half step and the floats around them; the ends of the float range; and a spread over
// every bit pattern. No NaN: a test adds those where its conversion defines them.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace testsupport {

inline std::vector<float> floatValues(std::initializer_list<float> whites) {
    std::vector<float> values;
    const auto around = [&](float v) {
        float below = v, above = v;
        values.push_back(v);
        for (int i = 0; i < 3; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    };
    for (float white : whites)
        for (int k = -2; k <= static_cast<int>(white) + 2; ++k) {
            around(static_cast<float>(k) / white);
            around((static_cast<float>(k) + 0.5f) / white);
        }
    for (float v : {0.0f, -0.0f, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN,
                    FLT_TRUE_MIN, 4194304.0f, 8388608.0f, 16777216.0f, 2147483648.0f, 1e30f, -1e30f})
        around(v);
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099) {
        float v;
        const auto pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &pattern, sizeof v);
        if (!std::isnan(v)) values.push_back(v);
    }
    return values;
}

}  // namespace testsupport
