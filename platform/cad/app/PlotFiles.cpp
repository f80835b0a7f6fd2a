/*
 * Draws lines into an RGB pixel buffer and turns such a buffer into PNG, TIFF or JPEG bytes, or a
 * list of strokes into Encapsulated PostScript. Each writer builds its whole file in memory and
 * only then hands it to writeFileAtomically. The raster writers read the canvas as packed rows of
 * three bytes a pixel, with no padding between rows. Colours are passed around as 0xRRGGBB.
 */
#include "platform/cad/app/PlotFiles.h"

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/win/FileSystem.h"

namespace ov::plot {

namespace {

void put32be(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
void put16le(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so 0x12345678 comes out as 78 56 34 12.
void put32le(std::string& out, std::uint32_t v) {
  put16le(out, v & 0xFFFF);
  put16le(out, v >> 16);
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// The type must have four characters.
void pngChunk(std::string& out, const char* type, const std::string& data) {
  put32be(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32be(out, static_cast<std::uint32_t>(
                   crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3, 0xFF) {}

Canvas::Canvas(int width, int height, std::vector<std::uint8_t> rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {
  // Whatever size the picture came with, the buffer ends up at exactly width * height * 3 bytes:
  // missing ones become white, surplus ones are cut. The writers index by width and height and
  // rely on this.
  rgb_.resize(static_cast<std::size_t>(width) * height * 3, 255);
}

void Canvas::set(int x, int y, std::uint32_t rgb) {
  // line() clips one pixel wider than the canvas and leaves the last decision to this check.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
  rgb_[at] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
  rgb_[at + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
  rgb_[at + 2] = static_cast<std::uint8_t>(rgb & 0xFF);
}

// Unlike set(), this does not check its arguments: x and y must lie on the canvas.
std::uint32_t Canvas::pixel(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return (static_cast<std::uint32_t>(rgb_[at]) << 16) | (rgb_[at + 1] << 8) | rgb_[at + 2];
}

void Canvas::line(double x0, double y0, double x1, double y1, std::uint32_t rgb) {
  // Clipped to the canvas first (Liang-Barsky), so a line far outside costs nothing.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  // The clip window runs from -1 to width and from -1 to height, because a point slightly outside,
  // such as -0.4, still rounds onto the canvas.
  const double q[4] = {x0 + 1, width_ - x0, y0 + 1, height_ - y0};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge: it is wholly outside or the edge does not limit it, and
    // dividing by p would be a division by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p means the line enters across this edge, positive that it leaves. With width 100,
    // a level line from x -11 to 89 has p -100 and q -10 at the left edge, so t0 becomes 0.1 and
    // drawing starts at x = -1.
    if (p[i] < 0) t0 = std::max(t0, t);
    if (p[i] > 0) t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  // One step per pixel along the longer axis leaves no gaps: (0,0) to (4,2) takes 4 steps.
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(bx - ax), std::abs(by - ay))));
  for (int i = 0; i <= steps; ++i) {
    // A line without length has no steps; t is then 0, which avoids 0 / 0 and still draws one dot.
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    set(static_cast<int>(std::lround(ax + (bx - ax) * t)), static_cast<int>(std::lround(ay + (by - ay) * t)),
        rgb);
  }
}

bool writePng(const Canvas& canvas, const std::string& path) {
  std::string rows;
  rows.reserve(static_cast<std::size_t>(canvas.height()) * (canvas.width() * 3 + 1));
  const auto& rgb = canvas.bytes();
  for (int y = 0; y < canvas.height(); ++y) {
    // PNG wants a filter byte ahead of each row, so a 2 x 2 canvas gives 2 * (1 + 6) = 14 bytes.
    rows += '\0';  // no filter
    rows.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * canvas.width() * 3,
                static_cast<std::size_t>(canvas.width()) * 3);
  }
  // compressBound gives the worst case; compress2 then puts the real length into packedSize, and
  // the string is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                Z_BEST_SPEED) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string header;
  put32be(header, static_cast<std::uint32_t>(canvas.width()));
  put32be(header, static_cast<std::uint32_t>(canvas.height()));
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\0\0\0", 5);  // 8 bits, RGB
  std::string out("\x89PNG\r\n\x1A\n", 8);
  pngChunk(out, "IHDR", header);
  pngChunk(out, "IDAT", packed);
  pngChunk(out, "IEND", "");
  return writeFileAtomically(path, out);
}

bool writeTiff(const Canvas& canvas, const std::string& path) {
  // Little-endian, one strip of uncompressed RGB after the directory.
  const std::uint32_t w = static_cast<std::uint32_t>(canvas.width()),
                      h = static_cast<std::uint32_t>(canvas.height());
  constexpr int kEntries = 10;
  // All offsets are fixed beforehand: the directory takes 2 + 120 + 4 bytes from 8, so the sample
  // sizes lie at 134 and the pixels at 140. Adding an entry means changing kEntries too.
  const std::uint32_t directory = 8, bitsAt = directory + 2 + kEntries * 12 + 4, dataAt = bitsAt + 6;
  std::string out("II*\0", 4);
  put32le(out, directory);
  put16le(out, kEntries);
  const auto entry = [&out](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    put16le(out, tag);
    put16le(out, type);
    put32le(out, count);
    put32le(out, value);
  };
  // TIFF requires the entries in ascending tag order.
  entry(256, 4, 1, w);          // width
  entry(257, 4, 1, h);          // height
  // Three 16-bit values do not fit the entry's four-byte value field, so it holds their offset
  // instead.
  entry(258, 3, 3, bitsAt);     // 8 bits per sample, three samples
  entry(259, 3, 1, 1);          // no compression
  entry(262, 3, 1, 2);          // RGB
  entry(273, 4, 1, dataAt);     // the strip
  entry(277, 3, 1, 3);          // samples per pixel
  entry(278, 4, 1, h);          // rows per strip
  entry(279, 4, 1, w * h * 3);  // strip bytes
  entry(284, 3, 1, 1);          // chunky
  put32le(out, 0);              // no further directory
  // The six bytes at bitsAt; the pixels must follow directly, at dataAt.
  put16le(out, 8), put16le(out, 8), put16le(out, 8);
  out.append(reinterpret_cast<const char*>(canvas.bytes().data()), canvas.bytes().size());
  return writeFileAtomically(path, out);
}

bool writeJpeg(const Canvas& canvas, const std::string& path) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one itself and leaves it to the caller to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(canvas.width());
  info.image_height = static_cast<JDIMENSION>(canvas.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before; the quality comes after, or the
  // defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(canvas.bytes().data() +
                                     static_cast<std::size_t>(info.next_scanline) * canvas.width() * 3);
    // This advances next_scanline, which ends the loop.
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // buffer and size are final only after jpeg_finish_compress.
  const std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return writeFileAtomically(path, out);
}

bool writeEps(const std::vector<Stroke>& strokes, double widthPoints, double heightPoints,
              const std::string& path) {
  std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n";
  char line[160];
  // snprintf turns "%%%%" into the "%%" the file needs; the texts appended directly are written as
  // they are. The box is rounded up so that it covers the page: 595.28 becomes 596.
  std::snprintf(line, sizeof line, "%%%%BoundingBox: 0 0 %d %d\n", static_cast<int>(std::ceil(widthPoints)),
                static_cast<int>(std::ceil(heightPoints)));
  out += line;
  out += "%%EndComments\n1 setlinewidth 1 setlinecap 1 setlinejoin\n";
  for (const Stroke& s : strokes) {
    // A path needs a moveto and at least one lineto to show a line.
    if (s.points.size() < 2) continue;
    // PostScript takes colour parts from 0 to 1: 0xFF8000 becomes "1.000 0.502 0.000".
    std::snprintf(line, sizeof line, "%.3f %.3f %.3f setrgbcolor newpath\n", ((s.rgb >> 16) & 0xFF) / 255.0,
                  ((s.rgb >> 8) & 0xFF) / 255.0, (s.rgb & 0xFF) / 255.0);
    out += line;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      std::snprintf(line, sizeof line, "%.3f %.3f %s\n", s.points[i].first, s.points[i].second,
                    i == 0 ? "moveto" : "lineto");
      out += line;
    }
    out += "stroke\n";
  }
  out += "showpage\n%%EOF\n";
  return writeFileAtomically(path, out);
}

}  // namespace ov::plot
