// SPDX-License-Identifier: GPL-2.0-or-later
#include "barcode/ReedSolomon.h"

#include <algorithm>
#include <mutex>

namespace mc::rs {

namespace {

constexpr int kMaxSize = 1024;

// Product of a and b in GF(2^m) reduced by the primitive polynomial (carry-less multiply).
int BinaryProduct(int a, int b, int size, int polynomial) {
  int r = 0;
  while (b) {
    if (b & 1) r ^= a;
    b >>= 1;
    a <<= 1;
    if (a & size) a ^= polynomial;
  }
  return r;
}

}  // namespace

struct TReedSolomon::TGenerator {
  std::vector<int> Coefficients;     // x^0 .. x^(n-1)
  std::vector<std::int16_t> NegLog;  // log of -coefficient, x^(n-1) down to x^0; zero: ZeroLog()
};

struct TReedSolomon::TCache {
  explicit TCache(int size) : Once(new std::once_flag[static_cast<std::size_t>(size)]), Generators(static_cast<std::size_t>(size)) {}
  std::unique_ptr<std::once_flag[]> Once;
  std::vector<TGenerator> Generators;
};

TReedSolomon::TReedSolomon(const TField& field)
    : field_(field), binary_(field.Polynomial != 0), cache_(std::make_unique<TCache>(std::clamp(field.Size, 2, kMaxSize))) {
  field_.Size = std::clamp(field_.Size, 2, kMaxSize);
  const int q = field_.Size;
  exp_.assign(static_cast<std::size_t>(2 * ZeroLog() + 1), 0);
  log_.assign(static_cast<std::size_t>(q), static_cast<std::int16_t>(ZeroLog()));
  int x = 1;
  for (int i = 0; i < q - 1; ++i) {
    exp_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(x);
    exp_[static_cast<std::size_t>(i + q - 1)] = static_cast<std::uint16_t>(x);
    log_[static_cast<std::size_t>(x)] = static_cast<std::int16_t>(i);
    x = binary_ ? BinaryProduct(x, field_.Alpha, q, field_.Polynomial) : x * field_.Alpha % q;
  }
}

TReedSolomon::~TReedSolomon() = default;

const TReedSolomon& TReedSolomon::DataMatrix() {
  static const TReedSolomon rs(kDataMatrixField);
  return rs;
}

const TReedSolomon& TReedSolomon::MaxiCode() {
  static const TReedSolomon rs(kMaxiCodeField);
  return rs;
}

const TReedSolomon& TReedSolomon::PDF417() {
  static const TReedSolomon rs(kPDF417Field);
  return rs;
}

int TReedSolomon::Add(int a, int b) const { return binary_ ? a ^ b : (a + b) % field_.Size; }

int TReedSolomon::Sub(int a, int b) const { return binary_ ? a ^ b : (a - b + field_.Size) % field_.Size; }

int TReedSolomon::Mul(int a, int b) const {
  if (a == 0 || b == 0) return 0;
  return exp_[static_cast<std::size_t>(log_[static_cast<std::size_t>(a)] + log_[static_cast<std::size_t>(b)])];
}

int TReedSolomon::Power(int exponent) const { return exp_[static_cast<std::size_t>(exponent % (field_.Size - 1))]; }

const TReedSolomon::TGenerator& TReedSolomon::GeneratorData(int n) const {
  TCache& cache = *cache_;
  std::call_once(cache.Once[static_cast<std::size_t>(n)], [this, n, &cache] {
    // Multiply out (x - a^s)...(x - a^(s+n-1)); p[j] is the coefficient of x^j.
    std::vector<int> p(static_cast<std::size_t>(n) + 1, 0);
    p[0] = 1;
    for (int i = 0; i < n; ++i) {
      const int root = Power(field_.FirstRoot + i);
      for (int j = i + 1; j >= 0; --j) p[j] = Sub(j > 0 ? p[j - 1] : 0, Mul(root, p[j]));
    }
    TGenerator& g = cache.Generators[static_cast<std::size_t>(n)];
    g.Coefficients.assign(p.begin(), p.end() - 1);
    g.NegLog.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const int c = Sub(0, p[n - 1 - k]);
      g.NegLog[k] = static_cast<std::int16_t>(c == 0 ? ZeroLog() : log_[static_cast<std::size_t>(c)]);
    }
  });
  return cache.Generators[static_cast<std::size_t>(n)];
}

const std::vector<int>& TReedSolomon::Generator(int n) const {
  static const std::vector<int> none;
  if (n < 1 || n > MaxCheck()) return none;
  return GeneratorData(n).Coefficients;
}

// Shift register division: reg[0] holds the highest term of the remainder. Each data codeword
// feeds t = d + reg[0] back; the register moves up one term and takes t times the negated
// generator. The check codewords are the negated register. A zero generator coefficient has the
// logarithm ZeroLog(), and so has zero, which lands every product in the zero half of exp_.
template <bool Binary, typename T>
void TReedSolomon::Divide(const T* data, int count, int stride, int n, T* check) const {
  if (n < 1 || n > MaxCheck()) return;
  const std::int16_t* h = GeneratorData(n).NegLog.data();
  const std::uint16_t* exp = exp_.data();
  const std::int16_t* log = log_.data();
  const int q = field_.Size;
  int reg[kMaxSize];
  std::fill_n(reg, n, 0);
  for (int i = 0; i < count; ++i) {
    const int d = static_cast<int>(data[static_cast<std::ptrdiff_t>(i) * stride]);
    int t;
    if constexpr (Binary) {
      t = (d & (q - 1)) ^ reg[0];
    } else {
      t = (d + reg[0]) % q;
      if (t < 0) t += q;
    }
    const std::uint16_t* row = exp + log[t];
    if constexpr (Binary) {
      for (int j = 0; j < n - 1; ++j) reg[j] = reg[j + 1] ^ row[h[j]];
    } else {
      for (int j = 0; j < n - 1; ++j) {
        const int v = reg[j + 1] + row[h[j]];
        reg[j] = v >= q ? v - q : v;
      }
    }
    reg[n - 1] = row[h[n - 1]];
  }
  for (int j = 0; j < n; ++j) check[j] = static_cast<T>(Binary || reg[j] == 0 ? reg[j] : q - reg[j]);
}

void TReedSolomon::Encode(const std::uint8_t* data, int count, int stride, int n, std::uint8_t* check) const {
  if (binary_) Divide<true>(data, count, stride, n, check);
  else Divide<false>(data, count, stride, n, check);
}

void TReedSolomon::Encode(const int* data, int count, int stride, int n, int* check) const {
  if (binary_) Divide<true>(data, count, stride, n, check);
  else Divide<false>(data, count, stride, n, check);
}

}  // namespace mc::rs
