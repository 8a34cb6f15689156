// SPDX-License-Identifier: GPL-2.0-or-later
// Experiment, not part of the build: how fast could other PDF writers put the address job's
// text on pages? The job of merge_bench.py (A4, 3 x 8 labels, five text lines, a number and a
// rectangle per label) written
//   - with libharu (libhpdf), the TrueType font embedded, streams compressed;
//   - by hand: the content operators formatted into a buffer and deflated with zlib, no font
//     file at all (the lower bound of any writer: what is left is glyph lookup and embedding).
// Build: g++ -O2 -std=c++20 pdf_writers.cpp -o pdf_writers -lhpdf -lz
// Run:   ./pdf_writers RECORDS FONT.ttf OUT_DIR
#include <hpdf.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kMm = 72.0 / 25.4;

double Cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::vector<std::string> Lines(int i) {
  char b[5][96];
  std::snprintf(b[0], sizeof b[0], "Member %d Kim", i);
  std::snprintf(b[1], sizeof b[1], "%d Teheran-ro, Gangnam-gu", 100 + i % 900);
  std::snprintf(b[2], sizeof b[2], "Seoul %05d", 6000 + i % 3000);
  std::snprintf(b[3], sizeof b[3], "Republic of Korea");
  std::snprintf(b[4], sizeof b[4], "ID-%d-%d", 100000 + i, i % 97);
  return {b[0], b[1], b[2], b[3], b[4]};
}

void Libharu(int records, const char* font, const std::string& out) {
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  const char* name = HPDF_LoadTTFontFromFile(pdf, font, HPDF_TRUE);
  HPDF_Font f = HPDF_GetFont(pdf, name, "WinAnsiEncoding");
  HPDF_Page page = nullptr;
  for (int i = 0; i < records; ++i) {
    const int slot = i % 24;
    if (slot == 0) {
      page = HPDF_AddPage(pdf);
      HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    }
    const double x = (7 + (slot % 3) * 65.0) * kMm, top = 842 - (15 + (slot / 3) * 33.9) * kMm;
    HPDF_Page_Rectangle(page, x + 1 * kMm, top - 31 * kMm, 62 * kMm, 30 * kMm);
    HPDF_Page_Stroke(page);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, f, 9);
    const std::vector<std::string> lines = Lines(i);
    for (int l = 0; l < 5; ++l) HPDF_Page_TextOut(page, x + 3 * kMm, top - (5 + 4.5 * l) * kMm, lines[l].c_str());
    char number[16];
    std::snprintf(number, sizeof number, "%d", i + 1);
    HPDF_Page_TextOut(page, x + 50 * kMm, top - 5 * kMm, number);
    HPDF_Page_EndText(page);
  }
  HPDF_SaveToFile(pdf, out.c_str());
  HPDF_Free(pdf);
}

// Content streams only: the operators of every page, deflated; the bytes are counted, not kept.
size_t ByHand(int records) {
  std::string content;
  std::vector<unsigned char> packed;
  size_t total = 0;
  auto flush = [&] {
    uLongf n = compressBound(content.size());
    packed.resize(n);
    compress2(packed.data(), &n, reinterpret_cast<const Bytef*>(content.data()), content.size(), Z_DEFAULT_COMPRESSION);
    total += n;
    content.clear();
  };
  char b[256];
  for (int i = 0; i < records; ++i) {
    const int slot = i % 24;
    if (slot == 0 && i > 0) flush();
    const double x = (7 + (slot % 3) * 65.0) * kMm, top = 842 - (15 + (slot / 3) * 33.9) * kMm;
    content += std::string(b, std::snprintf(b, sizeof b, "%.2f %.2f %.2f %.2f re S\nBT /F1 9 Tf\n", x + kMm, top - 31 * kMm,
                                             62 * kMm, 30 * kMm));
    const std::vector<std::string> lines = Lines(i);
    for (int l = 0; l < 5; ++l)
      content += std::string(b, std::snprintf(b, sizeof b, "1 0 0 1 %.2f %.2f Tm (%s) Tj\n", x + 3 * kMm,
                                               top - (5 + 4.5 * l) * kMm, lines[l].c_str()));
    content += std::string(b, std::snprintf(b, sizeof b, "1 0 0 1 %.2f %.2f Tm (%d) Tj ET\n", x + 50 * kMm, top - 5 * kMm, i + 1));
  }
  flush();
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pdf_writers RECORDS FONT.ttf OUT_DIR\n");
    return 2;
  }
  const int records = std::atoi(argv[1]);
  const std::string dir = argv[3];
  double c0 = Cpu();
  Libharu(records, argv[2], dir + "/libharu.pdf");
  std::printf("libharu: %d records %.2f s CPU\n", records, Cpu() - c0);
  c0 = Cpu();
  const size_t bytes = ByHand(records);
  std::printf("content by hand: %d records %.2f s CPU, %zu bytes deflated\n", records, Cpu() - c0, bytes);
  return 0;
}
