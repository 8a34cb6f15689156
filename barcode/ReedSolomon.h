// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reed-Solomon check codewords for the two-dimensional symbols. The check codewords of n data
// codewords d are the negated remainder of d(x) * x^n divided by the generator polynomial
// (x - a^s)(x - a^(s+1))...(x - a^(s+n-1)), so that the whole codeword polynomial vanishes at
// every root of the generator. One encoder serves both kinds of field the symbols use:
//   GF(2^m) from a primitive polynomial: Data Matrix GF(256) 0x12D, MaxiCode GF(64) 0x43;
//   the prime field GF(p): PDF417 and MicroPDF417 GF(929) with a = 3.
// Arithmetic goes through logarithm tables in both, only addition differs (exclusive or in
// GF(2^m), addition modulo p in GF(p)); in GF(2^m) negation changes nothing.
#include <cstdint>
#include <memory>
#include <vector>

namespace mc::rs {

struct TField {
  int Size;        // number of elements: 2^m, or a prime p (at most 1024)
  int Polynomial;  // GF(2^m): the primitive polynomial with its x^m term (0x12D); GF(p): 0
  int Alpha;       // a primitive element; the generator's roots are its powers
  int FirstRoot;   // s: the exponent of the first root (1 for a^1 ... a^n)
};

// The fields of the symbols of this folder.
inline constexpr TField kDataMatrixField{256, 0x12D, 2, 1};
inline constexpr TField kMaxiCodeField{64, 0x43, 2, 1};
inline constexpr TField kPDF417Field{929, 0, 3, 1};

class TReedSolomon {
 public:
  explicit TReedSolomon(const TField& field);
  ~TReedSolomon();
  TReedSolomon(const TReedSolomon&) = delete;
  TReedSolomon& operator=(const TReedSolomon&) = delete;

  // The encoder of a symbol's field, built once.
  static const TReedSolomon& DataMatrix();
  static const TReedSolomon& MaxiCode();
  static const TReedSolomon& PDF417();

  const TField& Field() const { return field_; }
  int MaxCheck() const { return field_.Size - 1; }  // the longest generator the field has

  // Field arithmetic on elements 0 .. Size-1.
  int Add(int a, int b) const;
  int Sub(int a, int b) const;
  int Mul(int a, int b) const;
  int Power(int exponent) const;  // Alpha^exponent, any exponent >= 0

  // The generator of n check codewords (1..MaxCheck()): coefficients of x^0 .. x^(n-1), the
  // leading 1 of x^n left out. Built on first use, safe from several threads.
  const std::vector<int>& Generator(int n) const;

  // The n check codewords (1..MaxCheck(), else check is left alone) of the count data
  // codewords data[0], data[stride], ..., data[(count - 1) * stride], highest term first.
  void Encode(const std::uint8_t* data, int count, int stride, int n, std::uint8_t* check) const;
  void Encode(const int* data, int count, int stride, int n, int* check) const;

 private:
  struct TGenerator;
  const TGenerator& GeneratorData(int n) const;
  int ZeroLog() const { return 2 * (field_.Size - 1); }
  template <bool Binary, typename T>
  void Divide(const T* data, int count, int stride, int n, T* check) const;

  TField field_;
  bool binary_;
  std::vector<std::uint16_t> exp_;  // Alpha^i for i below ZeroLog(), zeros from there to 2 * ZeroLog()
  std::vector<std::int16_t> log_;   // log_[Alpha^i] = i; log_[0] = ZeroLog()
  struct TCache;
  std::unique_ptr<TCache> cache_;
};

}  // namespace mc::rs
