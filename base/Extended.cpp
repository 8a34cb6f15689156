/*
 * Converts between long double and the 10-byte extended layout by arithmetic alone.
 * ExtendedFromBytes rebuilds the value with ldexp from the little-endian 64-bit mantissa and the
 * sign/exponent word, and ExtendedToBytes splits it with frexp and writes the same fields back.
 */
#include "base/Extended.h"

#include <cmath>
#include <limits>

namespace mc {

long double ExtendedFromBytes(const std::uint8_t* b) {
  std::uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = (mant << 8) | b[i];
  const int signExp = b[8] | (b[9] << 8);
  const bool negative = (signExp & 0x8000) != 0;
  const int exp = signExp & 0x7FFF;
  long double v;
  if (exp == 0x7FFF) {
    // Shifting out the explicit integer bit leaves only the fraction, which tells infinity (all
    // zero) from NaN.
    v = (mant << 1) == 0 ? std::numeric_limits<long double>::infinity()
                         : std::numeric_limits<long double>::quiet_NaN();
  } else if (exp == 0) {
    v = mant == 0 ? 0.0L : std::ldexp(static_cast<long double>(mant), 1 - 16383 - 63);
  } else {
    // The mantissa is an integer carrying 63 fraction bits: 0x8000000000000000 with exponent 16383
    // gives 2^63 * 2^-63 = 1.
    v = std::ldexp(static_cast<long double>(mant), exp - 16383 - 63);
  }
  return negative ? -v : v;
}

ExtendedBytes ExtendedToBytes(long double value) {
  ExtendedBytes out{};
  const bool negative = std::signbit(value);
  std::uint64_t mant = 0;
  int exp = 0;
  if (std::isnan(value)) {
    exp = 0x7FFF;
    mant = 0xC000000000000000ULL;
  } else if (std::isinf(value)) {
    exp = 0x7FFF;
    mant = 0x8000000000000000ULL;
  } else if (value != 0.0L) {
    int e = 0;
    const long double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    // For 1.0, frexp gives m = 0.5 and e = 1, so exp is 16383, and below mant = 0.5 * 2^64 = 2^63,
    // which is the integer bit alone.
    exp = e - 1 + 16383;
    if (exp <= 0) {  // denormal in the 80-bit form
      mant = static_cast<std::uint64_t>(std::ldexp(m, 64 + exp - 1));
      exp = 0;
    } else if (exp >= 0x7FFF) {
      exp = 0x7FFF;
      mant = 0x8000000000000000ULL;
    } else {
      mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
    }
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(mant >> (8 * i));
  const int signExp = exp | (negative ? 0x8000 : 0);
  out[8] = static_cast<std::uint8_t>(signExp & 0xFF);
  out[9] = static_cast<std::uint8_t>(signExp >> 8);
  return out;
}

}  // namespace mc
