/*
 * Turns picture files into RGBA layers and writes layers back out as picture files. Raster input
 * is routed by its leading bytes, and each decoder works on the whole file in memory and returns
 * nothing for input it does not take. PostScript is read line by line and drawn on a plot canvas,
 * whose painted pixels become the layer. On the way out, compositing on white gives the packed RGB
 * picture that the flat formats store and that a layered document carries after its layers. No
 * state is kept between calls.
 */
#include "platform/peers/photoshop/PhotoshopImages.h"

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/cad/app/PlotFiles.h"
#include "platform/win/FileSystem.h"

namespace ov::photoshop {

namespace {

// Pictures larger than this a side are refused: a damaged header must not
// ask for gigabytes.
constexpr int kMostPixelsASide = 20000;

// Takes 64-bit values so that an unsigned header field is judged before it is narrowed: a width of
// 0xFFFFFFFF arrives as 4294967295 and is refused. With both sides at the limit an RGBA layer
// takes 1.6 billion bytes.
bool sensibleSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMostPixelsASide && height <= kMostPixelsASide;
}

// The casts through an unsigned byte matter where char is signed: 0x89 would otherwise widen to a
// negative number and fill the upper bits with ones. There is no bounds check, so the caller has
// to know that four bytes remain at the position.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}
// Returns 32 bits although only 16 are used, so that le32 can shift the upper half into place
// without losing it. The caller checks the bounds.
std::uint32_t le16(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8);
}
std::uint32_t le32(const std::string& s, std::size_t at) { return le16(s, at) | (le16(s, at + 2) << 16); }

// Writes the low 16 bits and drops the rest, so a caller that passes a negative or larger number
// gets it cut to two bytes.
void putBe16(std::string& out, unsigned v) {
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}
// High half first: 0x01020304 becomes the bytes 1, 2, 3, 4.
void putBe32(std::string& out, std::uint32_t v) {
  putBe16(out, v >> 16);
  putBe16(out, v & 0xFFFF);
}
void putLe16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
// Low half first: 0x01020304 becomes the bytes 4, 3, 2, 1.
void putLe32(std::string& out, std::uint32_t v) {
  putLe16(out, v & 0xFFFF);
  putLe16(out, v >> 16);
}

// The input must be packed rows of three bytes a pixel without row padding. The layer starts with
// all four bytes at 255, so copying three of them leaves the alpha opaque.
Layer opaqueLayer(int width, int height, const std::uint8_t* rgb) {
  Layer layer("", width, height, 0xFFFFFFFFu);
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
    std::memcpy(&layer.rgba[i * 4], rgb + i * 3, 3);
  return layer;
}

// Collects the compressed data of all IDAT chunks, inflates it in one go and then undoes the row
// filters. The caller has already matched the eight signature bytes, which is why reading starts
// at offset 8.
std::optional<Layer> readPng(const std::string& bytes) {
  std::size_t at = 8;
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  std::string packed;
  // Twelve bytes frame each chunk: four for the length, four for the type and four for the
  // checksum that follows the data.
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = be32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    // The loop condition guarantees that the subtraction does not go below zero. Comparing in this
    // form also avoids adding a length from the file to the position before it is known to fit.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR" && length >= 13) {
      width = be32(data, 0);
      height = be32(data, 4);
      if (data[8] != 8 || data[12] != 0) return std::nullopt;  // 8 bits, not interlaced
      // Colour type 2 is RGB and 6 is RGBA. Palette and grey pictures leave zero here and are
      // refused after the loop.
      channels = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
    } else if (type == "IDAT") {
      // The chunks are pieces of a single zlib stream that may be cut at any byte, so they have to
      // be joined before inflating.
      packed += data;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // Zero channels also covers a file without a usable IHDR. The size is checked here, before the
  // buffers below are allocated from it.
  if (!channels || !sensibleSize(width, height)) return std::nullopt;
  const std::size_t stride = std::size_t(width) * channels;
  // Each row is preceded by one filter byte: an RGB picture 3 pixels wide has a stride of 9 and
  // takes 10 bytes a row.
  std::string rows((stride + 1) * height, '\0');
  uLongf size = static_cast<uLongf>(rows.size());
  // The size goes in as the room available and comes back as the bytes produced. Too much data
  // makes the call fail, and too little is caught by comparing the two sizes.
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != rows.size())
    return std::nullopt;
  std::vector<std::uint8_t> pixels(stride * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const int filter = std::uint8_t(rows[y * (stride + 1)]);
    const auto* in = reinterpret_cast<const std::uint8_t*>(rows.data()) + y * (stride + 1) + 1;
    std::uint8_t* out = pixels.data() + y * stride;
    // The first row has no row above it; the filters then count those bytes as zero.
    const std::uint8_t* up = y ? out - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel of the pixel to the left, b the one above and c the one above left.
      // They come from rows already restored, not from the filtered input, so the loops must run
      // top to bottom and left to right.
      const int a = i >= std::size_t(channels) ? out[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= std::size_t(channels) ? up[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4: {
          // The Paeth filter picks the neighbour closest to a + b - c, with ties going to a, then
          // b. With a = 10, b = 20 and c = 12, p is 18, the distances are 8, 2 and 6, and b is
          // taken.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          return std::nullopt;
      }
      // The sum wraps at 256 as the format requires: 250 plus a prediction of 10 gives 4.
      out[i] = std::uint8_t(in[i] + predicted);
    }
  }
  if (channels == 3) return opaqueLayer(int(width), int(height), pixels.data());
  // Four-channel rows already have the layout of a layer, so the decoded vector simply replaces
  // the blank pixels, which have the same size.
  Layer layer("", int(width), int(height), 0);
  layer.rgba = std::move(pixels);
  return layer;
}

// Uncompressed chunky RGB in strips, either byte order.
std::optional<Layer> readTiff(const std::string& bytes) {
  // The explicit length keeps the zero byte in the compared text; a plain literal would end after
  // the asterisk.
  if (bytes.size() < 8 || bytes.compare(0, 4, std::string("II*\0", 4)) != 0) return std::nullopt;
  std::uint32_t directory = le32(bytes, 4);
  if (directory + 2 > bytes.size()) return std::nullopt;
  const std::uint32_t entries = le16(bytes, directory);
  // Compression and samples start at 1, the defaults of the format, so a file that does not state
  // three samples a pixel is refused below.
  std::uint32_t width = 0, height = 0, compression = 1, samples = 1, stripAt = 0, stripCount = 0;
  for (std::uint32_t i = 0; i < entries; ++i) {
    // A directory starts with a two-byte entry count, followed by entries of 12 bytes: tag, type,
    // count and a four-byte value field.
    const std::size_t e = directory + 2 + i * 12;
    if (e + 12 > bytes.size()) return std::nullopt;
    const std::uint32_t tag = le16(bytes, e), type = le16(bytes, e + 2), count = le32(bytes, e + 4);
    // Type 3 is a 16-bit number that sits in the first two bytes of the value field, so the other
    // two are not read.
    const std::uint32_t value = type == 3 ? le16(bytes, e + 8) : le32(bytes, e + 8);
    if (tag == 256) width = value;
    if (tag == 257) height = value;
    if (tag == 259) compression = value;
    if (tag == 277) samples = value;
    // With a count of one the field holds the strip's offset itself. With more it would point to a
    // list of offsets, and such files are refused below.
    if (tag == 273) stripAt = le32(bytes, e + 8), stripCount = count;
  }
  if (compression != 1 || samples != 3 || stripCount != 1 || !sensibleSize(width, height))
    return std::nullopt;
  const std::size_t size = std::size_t(width) * height * 3;
  // The offset is compared first so that the subtraction in the second test cannot wrap.
  if (stripAt > bytes.size() || size > bytes.size() - stripAt) return std::nullopt;
  return opaqueLayer(int(width), int(height), reinterpret_cast<const std::uint8_t*>(bytes.data()) + stripAt);
}

// The manager must stay the first member: the error handler gets a pointer to it and casts that to
// the whole struct to reach the jump buffer.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

std::optional<Layer> readJpeg(const std::string& bytes) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  // The library's own handler ends the process. This one must not return either, so it jumps back
  // into readJpeg.
  errors.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
  };
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  // The direct call yields 0 and goes on; an error raised by the library comes back here with 1,
  // and the file counts as unreadable.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Must come after the header is read, which sets a default colour space, and before
  // decompression starts. The buffer below counts on three bytes a pixel.
  info.out_color_space = JCS_RGB;
  if (!sensibleSize(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return std::nullopt;
  }
  jpeg_start_decompress(&info);
  // The output size is set by starting the decompression, so it is read only now.
  width = int(info.output_width);
  height = int(info.output_height);
  pixels.resize(std::size_t(width) * height * 3);
  // The library advances output_scanline as it delivers rows, so the row pointer is worked out
  // afresh for each call.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return opaqueLayer(width, height, pixels.data());
}

}  // namespace

// The fill has red in its top byte and alpha in its lowest: 0xFF0000FF is opaque red, and 0 is
// black and fully transparent.
Layer::Layer(std::string name_, int width_, int height_, std::uint32_t fillRgba)
    : name(std::move(name_)), width(width_), height(height_), rgba(std::size_t(width_) * height_ * 4) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = std::uint8_t(fillRgba >> 24);
    rgba[i + 1] = std::uint8_t(fillRgba >> 16);
    rgba[i + 2] = std::uint8_t(fillRgba >> 8);
    rgba[i + 3] = std::uint8_t(fillRgba);
  }
}

// The kind is decided by content, so a wrong file extension does not matter. The layer comes back
// without a name; the caller gives it one.
std::optional<Layer> readRasterFile(const std::string& path) {
  const std::optional<std::string> read = readWholeFile(path);
  if (!read) return std::nullopt;
  const std::string& bytes = *read;
  if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0) return readPng(bytes);
  if (bytes.size() > 4 && bytes.compare(0, 4, std::string("II*\0", 4)) == 0) return readTiff(bytes);
  if (bytes.size() > 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8)
    return readJpeg(bytes);
  return std::nullopt;
}

// Understands just the bounding box, setrgbcolor and operators that follow two numbers, one to a
// line. Lines before the bounding box are skipped, because neither the canvas size nor the origin
// is known until then.
std::optional<Layer> readPostScriptFile(const std::string& path, double pixelsPerInch) {
  const std::optional<std::string> read = readWholeFile(path);
  if (!read || read->compare(0, 4, "%!PS") != 0) return std::nullopt;
  const std::string& bytes = *read;
  // Written as a negated comparison so that a resolution that is not a number is refused as well.
  if (!(pixelsPerInch > 0.0) || pixelsPerInch > 10000.0) return std::nullopt;
  // PostScript units are 1/72 inch. At 144 pixels per inch the scale is 2, and a box of 100 by 50
  // units becomes 200 by 100 pixels.
  const double scale = pixelsPerInch / 72.0;
  std::istringstream lines(bytes);
  std::string line;
  double llx = 0, lly = 0, urx = 0, ury = 0;
  bool bounded = false;
  std::optional<ov::plot::Canvas> canvas;
  std::uint32_t colour = 0;
  double lastX = 0, lastY = 0;
  while (std::getline(lines, line)) {
    if (!bounded) {
      // Two percent signs in the format stand for one in the text, so four match the two that open
      // the comment line.
      if (std::sscanf(line.c_str(), "%%%%BoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx, &ury) == 4) {
        const double w = std::ceil((urx - llx) * scale), h = std::ceil((ury - lly) * scale);
        if (!sensibleSize(static_cast<long long>(w), static_cast<long long>(h))) return std::nullopt;
        canvas.emplace(int(w), int(h));
        bounded = true;
      }
      continue;
    }
    double a = 0, b = 0, c = 0;
    char word[32] = {};
    // This form has to be tried before the one with two numbers: "1 0 0 setrgbcolor" would also
    // match that one, with "0" as the word, and move the current point.
    if (std::sscanf(line.c_str(), "%lf %lf %lf %31s", &a, &b, &c, word) == 4 &&
        std::strcmp(word, "setrgbcolor") == 0) {
      // Channels run from 0 to 1 in the file and are rounded to bytes, so 0.5 becomes 128.
      colour = (std::uint32_t(std::lround(a * 255)) << 16) | (std::uint32_t(std::lround(b * 255)) << 8) |
               std::uint32_t(std::lround(c * 255));
    } else if (std::sscanf(line.c_str(), "%lf %lf %31s", &a, &b, word) == 3) {
      // PostScript counts y upwards and the canvas downwards. With the lower left corner at (10,
      // 20), a scale of 2 and a height of 100, the point (15, 30) lands at x = 10, y = 80.
      const double x = (a - llx) * scale, y = canvas->height() - (b - lly) * scale;
      // Any word after two numbers moves the current point, and lineto draws from the old point
      // first, so moveto needs no branch of its own.
      if (std::strcmp(word, "lineto") == 0) canvas->line(lastX, lastY, x, y, colour);
      lastX = x;
      lastY = y;
    }
  }
  if (!canvas) return std::nullopt;
  // What the PostScript left unpainted stays transparent.
  Layer layer("", canvas->width(), canvas->height(), 0);
  for (int y = 0; y < canvas->height(); ++y)
    for (int x = 0; x < canvas->width(); ++x) {
      const std::uint32_t rgb = canvas->pixel(x, y);
      // White counts as unpainted, so a stroke drawn in pure white ends up transparent too.
      if (rgb == 0xFFFFFF) continue;
      std::uint8_t* p = layer.at(x, y);
      p[0] = std::uint8_t(rgb >> 16), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb), p[3] = 255;
    }
  return layer;
}

// Reads the layout that writePsd produces and takes the layers alone, not the flattened picture
// after them. The width and height are assigned before the layers are parsed, so they can change
// even when nothing is returned.
std::optional<std::vector<Layer>> readPsdFile(const std::string& path, int& width, int& height) {
  const std::optional<std::string> read = readWholeFile(path);
  // 34 bytes cover the 26-byte header and the length fields of two empty sections, so the fixed
  // offsets below lie inside the file.
  if (!read || read->size() < 34 || read->compare(0, 4, "8BPS") != 0) return std::nullopt;
  const std::string& b = *read;
  auto be16 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
  };
  height = int(be32(b, 14));
  width = int(be32(b, 18));
  if (!sensibleSize(width, height)) return std::nullopt;
  std::size_t at = 26;
  for (int skip = 0; skip < 2; ++skip) {  // colour-mode data, image resources
    if (at + 4 > b.size()) return std::nullopt;
    at += 4 + be32(b, at);
  }
  if (at + 10 > b.size()) return std::nullopt;
  at += 8;  // section and layer-info lengths
  const std::uint32_t count = be16(at);
  at += 2;
  struct Record {
    Layer layer;
    std::vector<std::pair<int, std::uint32_t>> channels;
  };
  std::vector<Record> records;
  // A record describes a layer without its pixels; those follow after the last record, in the same
  // order. This loop therefore only collects sizes, channel lists and names.
  for (std::uint32_t n = 0; n < count; ++n) {
    if (at + 18 > b.size()) return std::nullopt;
    // The rectangle is stored as top, left, bottom, right. The subtraction is done in 64 bits so
    // that a bottom above the top gives a negative height, which is refused. The position itself
    // is not kept.
    const long long h = be32(b, at + 8) - std::int64_t(be32(b, at)),
                    w = be32(b, at + 12) - std::int64_t(be32(b, at + 4));
    if (!sensibleSize(w, h)) return std::nullopt;
    const std::uint32_t channelCount = be16(at + 16);
    at += 18;
    Record r{Layer("", int(w), int(h), 0), {}};
    for (std::uint32_t c = 0; c < channelCount; ++c) {
      if (at + 6 > b.size()) return std::nullopt;
      // The id is signed: 0xFFFF becomes -1, the transparency channel.
      r.channels.emplace_back(std::int16_t(be16(at)), be32(b, at + 2));
      at += 6;
    }
    if (at + 16 > b.size()) return std::nullopt;
    // Sixteen bytes follow the channel list: signature, blend mode, opacity, clipping, flags, a
    // filler and the length of the extra data. writePsd marks the background in the lowest bit of
    // the flags.
    r.layer.background = b[at + 10] & 1;
    const std::uint32_t extra = be32(b, at + 12);
    at += 16;
    // Nine bytes are the least that hold an empty mask, empty blending ranges and the length byte
    // of the name. The name is looked for right behind the two empty lengths.
    if (extra < 9 || at + extra > b.size()) return std::nullopt;
    const std::size_t nameAt = at + 8;
    // The first byte gives the length of the name, so the padding after it is left out.
    r.layer.name = b.substr(nameAt + 1, std::uint8_t(b[nameAt]));
    at += extra;
    records.push_back(std::move(r));
  }
  std::vector<Layer> layers;
  for (Record& r : records) {
    const std::size_t plane = std::size_t(r.layer.width) * r.layer.height;
    for (const auto& [id, length] : r.channels) {
      // Each length includes the two-byte compression code, which must be 0 for raw data, so a
      // layer of 10 by 10 pixels needs exactly 102. The bounds test comes first because the code
      // is read from that position.
      if (at + length > b.size() || length != plane + 2 || be16(at) != 0) return std::nullopt;
      // Transparency goes to the fourth byte of a pixel. Ids that map outside the four bytes are
      // not stored, but their data is still stepped over.
      const int channel = id == -1 ? 3 : id;
      if (channel >= 0 && channel < 4)
        for (std::size_t i = 0; i < plane; ++i) r.layer.rgba[i * 4 + channel] = std::uint8_t(b[at + 2 + i]);
      at += length;
    }
    layers.push_back(std::move(r.layer));
  }
  return layers;
}

// Layers are aligned at the top left corner. One larger than the picture is cut off, and a smaller
// one leaves what lies below it visible.
std::vector<std::uint8_t> flattenToRgb(const std::vector<Layer>& layers, int width, int height) {
  std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3, 255);
  for (const Layer& layer : layers) {
    for (int y = 0; y < std::min(height, layer.height); ++y)
      for (int x = 0; x < std::min(width, layer.width); ++x) {
        const std::uint8_t* p = layer.at(x, y);
        std::uint8_t* q = &rgb[(std::size_t(y) * width + x) * 3];
        // Adding 127 before the division rounds to the nearest value. Black with alpha 128 over
        // white gives (0 + 255 * 127 + 127) / 255 = 127.
        for (int k = 0; k < 3; ++k) q[k] = std::uint8_t((p[k] * p[3] + q[k] * (255 - p[3]) + 127) / 255);
      }
  }
  return rgb;
}

// Builds the whole file in memory, since each section is preceded by its length. Records and pixel
// data grow in separate strings because the format wants all records before the first pixel plane.
bool writePsd(const std::vector<Layer>& layers, int width, int height, const std::string& path) {
  std::string out = "8BPS";
  putBe16(out, 1);
  out.append(6, '\0');
  putBe16(out, 3);  // channels of the flattened picture
  putBe32(out, std::uint32_t(height));
  putBe32(out, std::uint32_t(width));
  putBe16(out, 8);
  putBe16(out, 3);  // RGB
  putBe32(out, 0);  // no colour-mode data
  putBe32(out, 0);  // no image resources

  std::string records, channels;
  for (const Layer& layer : layers) {
    // Top and left are zero, so bottom and right equal the height and width.
    putBe32(records, 0);
    putBe32(records, 0);
    putBe32(records, std::uint32_t(layer.height));
    putBe32(records, std::uint32_t(layer.width));
    putBe16(records, 4);
    const std::uint32_t plane = std::uint32_t(layer.width) * std::uint32_t(layer.height);
    // This order must match the order of the planes written below, where index 3 is the
    // transparency that has the id -1 here.
    for (int id : {-1, 0, 1, 2}) {
      putBe16(records, static_cast<unsigned>(id) & 0xFFFF);
      putBe32(records, plane + 2);
    }
    records += "8BIMnorm";
    records += char(255);                       // opacity
    records += '\0';                            // clipping
    records += char(layer.background ? 1 : 0);  // transparency protected
    records += '\0';
    // The length of the name is stored in one byte, so longer names are cut.
    std::string name = layer.name.substr(0, 255);
    std::string extra;
    putBe32(extra, 0);  // no mask
    putBe32(extra, 0);  // no blending ranges
    // The name is padded until the extra data is a multiple of four: 8 + 1 + 10 bytes for
    // "Background" make 19, padded to 20. The length byte counts the name alone.
    extra += char(name.size());
    extra += name;
    while (extra.size() % 4 != 0) extra += '\0';
    putBe32(records, std::uint32_t(extra.size()));
    records += extra;
    for (int channel : {3, 0, 1, 2}) {
      putBe16(channels, 0);  // raw
      for (std::size_t i = 0; i < plane; ++i) channels += char(layer.rgba[i * 4 + channel]);
    }
  }
  std::string info;
  putBe16(info, static_cast<unsigned>(layers.size()));
  info += records + channels;
  // Padded to an even length before the length is taken, so the padding is counted in it.
  if (info.size() % 2) info += '\0';
  std::string section;
  putBe32(section, std::uint32_t(info.size()));
  section += info;
  putBe32(section, 0);  // no global layer mask
  putBe32(out, std::uint32_t(section.size()));
  out += section;

  putBe16(out, 0);  // the flattened picture, raw and planar
  const std::vector<std::uint8_t> rgb = flattenToRgb(layers, width, height);
  for (int channel = 0; channel < 3; ++channel)
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) out += char(rgb[i * 3 + channel]);
  return writeFileAtomically(path, out);
}

// Expects packed RGB rows from the top down, as flattenToRgb returns them. Three formats go
// through the plot canvas, while BMP and Targa are assembled here.
bool writeFlat(FlatFormat format, const std::vector<std::uint8_t>& rgb, int width, int height,
               const std::string& path) {
  switch (format) {
    case FlatFormat::Tiff:
      return ov::plot::writeTiff(ov::plot::Canvas(width, height, rgb), path);
    case FlatFormat::Jpeg:
      return ov::plot::writeJpeg(ov::plot::Canvas(width, height, rgb), path);
    case FlatFormat::Png:
      return ov::plot::writePng(ov::plot::Canvas(width, height, rgb), path);
    case FlatFormat::Bmp: {
      // 24 bits, rows bottom up, each padded to four bytes.
      const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
      // The pixels start after 14 bytes of file header and 40 of picture header, hence 54. A row 5
      // pixels wide has 15 bytes and is stored as 16.
      std::string out = "BM";
      putLe32(out, 54 + stride * std::uint32_t(height));
      putLe32(out, 0);
      putLe32(out, 54);
      putLe32(out, 40);
      putLe32(out, std::uint32_t(width));
      putLe32(out, std::uint32_t(height));
      putLe16(out, 1);
      putLe16(out, 24);
      putLe32(out, 0);
      putLe32(out, stride * std::uint32_t(height));
      putLe32(out, 2835), putLe32(out, 2835), putLe32(out, 0), putLe32(out, 0);
      for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
          // Both BMP and Targa store blue first.
          out += char(p[2]), out += char(p[1]), out += char(p[0]);
        }
        out.append(stride - std::size_t(width) * 3, '\0');
      }
      return writeFileAtomically(path, out);
    }
    case FlatFormat::Targa: {
      // Uncompressed true colour, rows top down.
      std::string out(18, '\0');
      out[2] = 2;
      out[12] = char(width & 0xFF), out[13] = char((width >> 8) & 0xFF);
      out[14] = char(height & 0xFF), out[15] = char((height >> 8) & 0xFF);
      out[16] = 24;
      // This bit puts the origin at the top left; without it readers would take the first row as
      // the bottom one.
      out[17] = 0x20;
      for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
        out += char(rgb[i * 3 + 2]), out += char(rgb[i * 3 + 1]), out += char(rgb[i * 3]);
      return writeFileAtomically(path, out);
    }
  }
  return false;
}

}  // namespace ov::photoshop
