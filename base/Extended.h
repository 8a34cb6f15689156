#pragma once
// 80-bit IEEE extended reals as stored in design files: 8 bytes of mantissa with an
// explicit integer bit, then 15 bits of exponent (bias 16383) and the sign, little-endian.
// Converted arithmetically, so the code does not depend on the host's long double layout.
#include <array>
#include <cstdint>

namespace mc {

using ExtendedBytes = std::array<std::uint8_t, 10>;

long double ExtendedFromBytes(const std::uint8_t* bytes);
ExtendedBytes ExtendedToBytes(long double value);

}  // namespace mc
