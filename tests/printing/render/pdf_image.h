// A rendered PDF looked at the way a person would: its pages turned into grey images
// by pdftoppm (poppler-utils) and compared with stored reference images, and its
// facts read by pdfinfo.
//
// Reference images live in tests/printing/render/reference/. After a deliberate
// change of the drawing, run the test once with MOLVENDA_UPDATE_REFERENCES=1 to write
// them anew, look at them, and commit them.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace printing::render::pdf_testing {

struct GreyImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // 0 black ... 255 white, row by row
};

inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
    ::pclose(p);
  }
  return out;
}

// "Pages", "Page size", ... of pdfinfo; empty when pdfinfo does not take the file.
inline std::string pdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream lines(commandOutput("pdfinfo '" + pdf + "' 2>/dev/null"));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(field + ":")) {
      std::string value = line.substr(field.size() + 1);
      value.erase(0, value.find_first_not_of(' '));
      return value;
    }
  return {};
}

// Page `page` (from 1) at `dpi` dots per inch, through a grey PGM file of pdftoppm.
inline GreyImage pageImage(const std::string& pdf, int page, int dpi, const std::string& scratch) {
  const std::string base = scratch + "/page";
  const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -singlefile '" + pdf + "' '" + base + "'";
  GreyImage image;
  if (std::system(command.c_str()) != 0) return image;
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  in.get();
  if (magic != "P5" || maxValue != 255) return {};
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

inline GreyImage readPng(const std::string& path) {
  GreyImage image;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const unsigned char* p = data + y * stride + 4 * x;  // B G R (A), little-endian
        image.pixels.push_back(static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3));
      }
  }
  cairo_surface_destroy(s);
  return image;
}

inline bool writePng(const GreyImage& image, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      unsigned char* p = data + y * stride + 4 * x;
      p[0] = p[1] = p[2] = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      p[3] = 255;
    }
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// How far two images are apart: the pixels that differ by more than an eighth of the
// grey scale (anti-aliasing at the edges of strokes differs by less).
inline int differingPixels(const GreyImage& a, const GreyImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 32) ++count;
  return count;
}

// Compares page `page` of the PDF with the reference image `name`.png, allowing
// `tolerance` differing pixels; writes the reference instead when asked to.
inline void expectPageLooksLike(const std::string& pdf, int page, const std::string& name, int tolerance,
                                const std::string& scratch) {
  constexpr int dpi = 100;
  const GreyImage rendered = pageImage(pdf, page, dpi, scratch);
  ASSERT_GT(rendered.width, 0) << "pdftoppm could not draw page " << page;
  const std::string reference = std::string(MOLVENDA_SOURCE_DIR) + "/tests/printing/render/reference/" + name + ".png";
  if (const char* update = std::getenv("MOLVENDA_UPDATE_REFERENCES"); update != nullptr && *update == '1') {
    ASSERT_TRUE(writePng(rendered, reference)) << reference;
    return;
  }
  const GreyImage expected = readPng(reference);
  ASSERT_GT(expected.width, 0) << "no reference image " << reference;
  const int differing = differingPixels(rendered, expected);
  EXPECT_GE(differing, 0) << "page " << page << " is " << rendered.width << " x " << rendered.height
                          << ", the reference " << expected.width << " x " << expected.height;
  EXPECT_LE(differing, tolerance) << "page " << page << " differs from " << reference << " in " << differing
                                  << " pixels; the page as drawn: " << scratch << "/page.pgm";
}

}  // namespace printing::render::pdf_testing
