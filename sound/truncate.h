#pragma once
// Float-to-integer truncation toward zero for values that come from user data (speeds, note
// lengths, rates): a value outside the target range saturates and NaN gives 0, where a plain
// cast would be undefined. Inside the range the result is that of the plain cast.
#include <cstdint>
#include <limits>

inline std::int32_t truncateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

inline std::uint32_t truncateToUnsigned(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}
