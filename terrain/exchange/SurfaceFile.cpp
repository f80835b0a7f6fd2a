/*
 * Stores a surface as a binary file, reads it back and prints it as text. The binary form is a
 * fixed header and four tagged sections in the order P, L, T, B. Lines and triangles name points
 * by index and hull nodes name triangles too, so each section can be resolved while it is read.
 * Reading collects everything in a ReadSurface and changes the caller's surface only when all
 * sections are in order; a failure is logged and leaves it as it was.
 */
#include "terrain/exchange/SurfaceFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "terrain/exchange/ByteStream.h"
#include "terrain/tin/TinValidity.h"

namespace ov::terrain {
namespace {

// ---- writing ----------------------------------------------------------------------------

// 1-based indices of the records the sections refer to; 0 for none. The
// records themselves keep their element ids.
class RecordIndex {
 public:
  // The map gives each point its position in points(), counted from 1, which is the order in which
  // write_surface_stream writes the records. The index keeps pointers into the surface, so the
  // surface must not change while it is in use.
  explicit RecordIndex(const DtmSurface& surface) : triangles_(surface.triangles.get()) {
    if (!surface.points) return;
    const auto points = surface.points->points();
    points_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      points_.emplace(points[i], static_cast<std::uint32_t>(i + 1));
  }
  std::uint32_t point(const DtmPoint* point) const {
    auto it = point ? points_.find(point) : points_.end();
    return it == points_.end() ? 0 : it->second;
  }
  std::uint32_t triangle(const DtmTriangle* triangle) const {
    // holds() comes first so that slot_of is asked only about triangles of this array; a pointer
    // to any other is written as none.
    if (!triangle || !triangles_ || !triangles_->holds(triangle)) return 0;
    return static_cast<std::uint32_t>(triangles_->slot_of(triangle));
  }

 private:
  std::unordered_map<const DtmPoint*, std::uint32_t> points_;
  const DtmTriangleArray* triangles_;
};

// Byte 0 is the tag, 4 to 7 the number of records, 8 to 11 their size in bytes without this
// header; the rest stays zero. read_section checks count and size against each other, so both must
// match what is written next.
void write_section_header(ByteWriter& out, char tag, std::uint64_t count, std::uint64_t size) {
  std::uint8_t header[kSectionHeaderSize] = {};
  header[0] = static_cast<std::uint8_t>(tag);
  put_le_u32(header + 4, static_cast<std::uint32_t>(count));
  put_le_u32(header + 8, static_cast<std::uint32_t>(size));
  out.write(header, sizeof header);
}

// Longer text is cut and no NUL is added. The target must be zeroed before, and text of full width
// ends where the field does, which field_text allows for.
void put_text(std::uint8_t* at, const std::string& text, std::size_t width) {
  std::memcpy(at, text.data(), std::min(text.size(), width));
}

// The word an option block leaves in the file: its first 32 bits.
std::uint32_t option_word(const std::optional<DtmOptionValue>& option) {
  if (!option) return 0;
  if (option->form != 2) return option->raw;
  std::uint8_t bytes[8];
  // The low half of the double comes first: 0.1 has the bits 3FB999999999999A, so the word is
  // 9999999A.
  put_le_f64(bytes, option->pair[0]);
  return le_u32(bytes);
}

void write_point(ByteWriter& out, const DtmPoint& point) {
  std::uint8_t record[kPointRecordSize] = {};
  // A long number has no room in the 8 number bytes: they stay zero.
  if (point.number_kind() != PointNumberKind::LongText) std::memcpy(record, point.number.data(), 8);
  put_le_f64(record + 8, point.x);
  put_le_f64(record + 16, point.y);
  put_le_f64(record + 24, point.z);
  put_le_u32(record + 32, point.flags & 0xFFFFu);
  put_le_u32(record + 36, point.element_id);
  record[52] = point.on_line ? 1 : 0;
  out.write(record, sizeof record);
}

// The vertices follow their line record at once. Their number at byte 8 is what tells the reader
// where the next line starts.
void write_line(ByteWriter& out, const DtmLine& line, const RecordIndex& index) {
  std::uint8_t record[kLineRecordSize] = {};
  record[0] = line.closed ? 1 : 0;
  record[1] = line.kind;
  put_le_u32(record + 4, line.element_id);
  put_le_u32(record + 8, static_cast<std::uint32_t>(line.vertices.size()));
  out.write(record, sizeof record);
  for (const DtmLineVertex& vertex : line.vertices) {
    std::uint8_t v[kVertexRecordSize] = {};
    put_le_u32(v, index.point(vertex.point));
    put_le_u16(v + 4, vertex.vertex_word);
    put_le_u32(v + 8, option_word(vertex.option_a));
    put_le_u32(v + 12, option_word(vertex.option_b));
    out.write(v, sizeof v);
  }
}

// Bytes 5 to 7 hold the codes, 8 to 19 the corners and 20 to 31 the neighbours, 4 bytes for each
// index: corners[1] is at 12, neighbours[2] at 28. A side without a neighbour gets 0.
void write_triangle(ByteWriter& out, const DtmTriangle& triangle, const RecordIndex& index) {
  std::uint8_t record[kTriangleRecordSize] = {};
  put_le_u32(record, triangle.element_id);
  for (int i = 0; i < 3; ++i) {
    record[5 + i] = triangle.codes[static_cast<std::size_t>(i)];
    put_le_u32(record + 8 + 4 * i, index.point(triangle.corners[static_cast<std::size_t>(i)]));
    put_le_u32(record + 20 + 4 * i, index.triangle(triangle.neighbours[static_cast<std::size_t>(i)]));
  }
  out.write(record, sizeof record);
}

// ---- reading ----------------------------------------------------------------------------

constexpr const char* kNoPoints = "\nFehler in Dateiformat: Kein Abschnitt Punkte";
constexpr const char* kNoLines = "\nFehler in Dateiformat: Kein Abschnitt Linien";
constexpr const char* kNoTin = "\nFehler in Dateiformat: Kein Abschnitt TIN ";
constexpr const char* kNoHull = "\nFehler in Dateiformat: Kein Abschnitt TIN";
// A section that is there but does not hold what its header says (a cut
// file, a count that is not the size's).
constexpr const char* kDamagedPoints = "\nFehler in Dateiformat: Abschnitt Punkte beschädigt";
constexpr const char* kDamagedLines = "\nFehler in Dateiformat: Abschnitt Linien beschädigt";
constexpr const char* kDamagedTin = "\nFehler in Dateiformat: Abschnitt TIN beschädigt";
constexpr const char* kDamagedHull = "\nFehler in Dateiformat: Abschnitt Boundary beschädigt";

// strnlen stops at the first NUL or at the width, so a field filled to its end needs no
// terminator. A field that starts past the bytes is empty, and one cut off by them gives what is
// there.
std::string field_text(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
  if (offset >= bytes.size()) return {};
  width = std::min(width, bytes.size() - offset);
  const auto* start = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(start, strnlen(start, width));
}

enum class Section { Missing, Damaged, Read };

// A section header with its tag (else Missing) whose records fit the bytes
// left (else Damaged); the count and the byte size. Sections of fixed
// record size must agree exactly; the line section is checked record by
// record.
Section read_section(ByteReader& in, char tag, std::uint64_t record_size, std::uint32_t& count,
                     std::uint32_t& size) {
  std::uint8_t header[kSectionHeaderSize];
  if (!in.read(header, sizeof header) || header[0] != static_cast<std::uint8_t>(tag)) return Section::Missing;
  count = le_u32(header + 4);
  size = le_u32(header + 8);
  // The product is formed in 64 bits, so a huge count cannot wrap round to a size that seems to
  // fit. As the size must also fit the bytes left, the callers can reserve by the count. For lines
  // the count gives only a lower bound, since the vertices come on top.
  const bool fits =
      size <= in.left() && (record_size != 0 ? static_cast<std::uint64_t>(count) * record_size == size
                                             : static_cast<std::uint64_t>(count) * kLineRecordSize <= size);
  return fits ? Section::Read : Section::Damaged;
}

// The section's message when it could not be read: Missing or Damaged.
const char* section_error(Section section, const char* missing, const char* damaged) {
  // Section::Read comes here too, when the header was in order but the records after it were not;
  // that counts as damaged.
  return section == Section::Missing ? missing : damaged;
}

void read_point(const std::uint8_t* record, DtmPoint& point) {
  // The flags go first because number_kind() is asked next, and nothing else read from the record
  // could tell it the kind.
  point.flags = le_u32(record + 32) & 0xFFFFu;
  // A long number's bytes are no text: the point keeps a missing one.
  if (point.number_kind() != PointNumberKind::LongText) std::memcpy(point.number.data(), record, 8);
  // The 8 bytes come from the file and may hold no NUL; at most 7 characters are kept.
  if (point.number_kind() == PointNumberKind::ShortText) point.number[7] = 0;
  point.x = le_f64(record + 8);
  point.y = le_f64(record + 16);
  point.z = le_f64(record + 24);
  point.element_id = le_u32(record + 36);
  point.on_line = record[52] != 0;
}

// Undoes option_word as far as one word allows: 0 is none, and any other word becomes form 1, also
// where a pair of form 2 was written.
std::optional<DtmOptionValue> option_of(std::uint32_t word) {
  if (word == 0) return std::nullopt;
  DtmOptionValue option;
  option.form = 1;
  option.raw = word;
  return option;
}

// What was read, handed to the surface only when all of it was.
struct ReadSurface {
  std::unique_ptr<DtmPointArray> points = std::make_unique<DtmPointArray>();
  std::unique_ptr<DtmLineSet> lines = std::make_unique<DtmLineSet>();
  std::unique_ptr<DtmTriangleArray> triangles;
  DtmHull hull;
};

// Slots count from 1 as in the file. 0 and an index past the last point give null, and the caller
// decides whether that is an error.
DtmPoint* point_at(const DtmPointArray& points, std::uint32_t index) {
  return index >= 1 && index <= points.count() ? points.slot(index) : nullptr;
}

// left follows the bytes of this section alone, apart from what the stream still holds, so that no
// line can reach into the section after it.
bool read_lines(ByteReader& in, std::uint32_t count, std::uint32_t size, ReadSurface& read) {
  std::uint64_t left = size;
  read.lines->lines.reserve(count);
  for (std::uint32_t l = 0; l < count; ++l) {
    std::uint8_t record[kLineRecordSize];
    if (left < kLineRecordSize || !in.read(record, sizeof record)) return false;
    left -= kLineRecordSize;
    const std::uint32_t vertices = le_u32(record + 8);
    // Checked before the resize, so the number of vertices made is limited by the bytes the
    // section has left.
    if (static_cast<std::uint64_t>(vertices) * kVertexRecordSize > left) return false;
    left -= static_cast<std::uint64_t>(vertices) * kVertexRecordSize;
    auto line = std::make_unique<DtmLine>();
    line->closed = record[0] != 0;
    line->kind = record[1];
    line->element_id = le_u32(record + 4);
    line->vertices.resize(vertices);
    for (DtmLineVertex& vertex : line->vertices) {
      std::uint8_t v[kVertexRecordSize];
      if (!in.read(v, sizeof v)) return false;
      // A vertex without a valid index keeps a null point and the line is still taken; for
      // triangles and hull nodes the same is an error.
      vertex.point = point_at(*read.points, le_u32(v));
      vertex.vertex_word = le_u16(v + 4);
      vertex.option_a = option_of(le_u32(v + 8));
      vertex.option_b = option_of(le_u32(v + 12));
    }
    read.lines->lines.push_back(std::move(line));
  }
  // Bytes left over mean that count and size do not belong together.
  return left == 0;
}

bool read_triangles(ByteReader& in, std::uint32_t count, ReadSurface& read) {
  // All triangles are made before the first is filled, so a neighbour that comes later in the file
  // already has its address: triangle 1 can point to triangle 5 at once. The array must therefore
  // not grow during the loop.
  read.triangles = std::make_unique<DtmTriangleArray>(count);
  std::uint8_t record[kTriangleRecordSize];
  for (DtmTriangle& triangle : read.triangles->triangles()) {
    if (!in.read(record, sizeof record)) return false;
    triangle.element_id = le_u32(record);
    for (std::size_t i = 0; i < 3; ++i) {
      triangle.codes[i] = record[5 + i];
      triangle.corners[i] = point_at(*read.points, le_u32(record + 8 + 4 * i));
      if (!triangle.corners[i]) return false;  // a triangle without a corner is no triangle
      const std::uint32_t neighbour = le_u32(record + 20 + 4 * i);
      triangle.neighbours[i] =
          neighbour >= 1 && neighbour <= count ? read.triangles->slot(neighbour) : nullptr;
    }
  }
  return true;
}

bool read_hull(ByteReader& in, std::uint32_t count, ReadSurface& read) {
  read.hull.reserve(count);
  const std::size_t triangles = read.triangles ? read.triangles->count() : 0;
  std::uint8_t record[kHullRecordSize];
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!in.read(record, sizeof record)) return false;
    DtmHullNode node;
    node.point = point_at(*read.points, le_u32(record));
    const std::uint32_t triangle = le_u32(record + 4);
    // With an empty TIN section triangles is 0 and no index passes, so hull nodes can only be read
    // along with triangles.
    if (!node.point || triangle < 1 || triangle > triangles) return false;
    node.triangle = read.triangles->slot(triangle);
    read.hull.push_back(node);
  }
  return true;
}

bool read_surface(DtmSurface& surface, ByteReader& in, const char* path, TinLog& log,
                  std::vector<std::uint8_t>* header_out) {
  // The buffer is zeroed, so a file shorter than the header gives empty or cut texts below instead
  // of an error. The header is logged, not compared: it is the tag P after it that decides whether
  // reading goes on.
  std::vector<std::uint8_t> header(2 * kSurfaceHeaderSize, 0);
  in.read_some(header.data(), kSurfaceHeaderSize);
  log.message("\nVersion:" + field_text(header, kHeaderMagic, kHeaderMark));
  log.message("\nF-Name:" + field_text(header, kHeaderName, kHeaderTextWidth));
  log.message("\nF-Layer:" + field_text(header, kHeaderLayer, kHeaderTextWidth));

  ReadSurface read;
  std::uint32_t count = 0, size = 0;
  Section section = read_section(in, 'P', kPointRecordSize, count, size);
  if (section != Section::Read) {
    log.message(section_error(section, kNoPoints, kDamagedPoints));
    return false;
  }
  read.points->order().reserve(static_cast<std::size_t>(count) + 100);
  std::uint8_t record[kPointRecordSize];
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!in.read(record, sizeof record)) {
      log.message("\nFehler 2");
      return false;
    }
    read_point(record, read.points->add());
  }
  section = read_section(in, 'L', 0, count, size);
  if (section != Section::Read || !read_lines(in, count, size, read)) {
    log.message(section_error(section, kNoLines, kDamagedLines));
    return false;
  }
  section = read_section(in, 'T', kTriangleRecordSize, count, size);
  if (section != Section::Read || !read_triangles(in, count, read)) {
    log.message(section_error(section, kNoTin, kDamagedTin));
    return false;
  }
  // Triangles that lie twice would count their areas twice.
  if (const std::vector<std::size_t> repeated = repeated_triangles(read.triangles->triangles());
      !repeated.empty()) {
    log.message(format_text("\n%zu Dreiecke liegen doppelt, das erste ist Dreieck %zu.", repeated.size(),
                            repeated.front() + 1));
    log.message(kDamagedTin);
    return false;
  }
  section = read_section(in, 'B', kHullRecordSize, count, size);
  if (section != Section::Read || !read_hull(in, count, read)) {
    log.message(section_error(section, kNoHull, kDamagedHull));
    return false;
  }

  // The old parts go in this order because hull nodes point to triangles and points, and triangles
  // and lines point to points. Replacing the points first would leave those pointers hanging.
  surface.hull.reset();
  surface.triangles.reset();
  surface.lines.reset();
  surface.points = std::move(read.points);
  surface.lines = std::move(read.lines);
  const std::size_t triangles = read.triangles->count();
  // An empty section leaves the member empty: the surface then has no triangle array at all rather
  // than one of length 0. The count for the message is taken above, before the array moves.
  if (triangles > 0) surface.triangles = std::move(read.triangles);
  if (!read.hull.empty()) surface.hull = std::move(read.hull);
  log.message(format_text("\nDatei %s eingelesen.%d Punkte, %d Dreiecke, %d Bruchlinien", path,
                          static_cast<int>(surface.points->count()), static_cast<int>(triangles),
                          static_cast<int>(surface.lines->lines.size())));
  if (header_out) *header_out = std::move(header);
  return true;
}

}  // namespace

SurfaceFileHeader parse_surface_header(std::span<const std::uint8_t> bytes) {
  SurfaceFileHeader header;
  header.magic = field_text(bytes, kHeaderMagic, kHeaderMark);
  header.date = field_text(bytes, kHeaderDate, kHeaderName - kHeaderDate);
  header.name = field_text(bytes, kHeaderName, kHeaderTextWidth);
  header.layer = field_text(bytes, kHeaderLayer, kHeaderTextWidth);
  // The counts are read only when the bytes reach past the triangle count; a shorter piece leaves
  // them untouched.
  if (bytes.size() >= kHeaderTriangleCount + 4) {
    header.points = le_u32(bytes.data() + kHeaderPointCount);
    header.lines = le_u32(bytes.data() + kHeaderLineCount);
    header.triangles = le_u32(bytes.data() + kHeaderTriangleCount);
  }
  return header;
}

// Writes from the file's current position and leaves the file open. date must not be null; at most
// 8 characters of it are kept. A write error shows only in the result, which comes from the flush
// at the end.
bool write_surface_stream(const DtmSurface& surface, std::FILE* file, const char* date, TinLog& log) {
  ByteWriter out(file);
  const std::size_t points = surface.points ? surface.points->count() : 0;
  // Without points nothing else can be written: the counts say what the file holds.
  const std::size_t lines = points > 0 && surface.lines ? surface.lines->lines.size() : 0;
  const std::size_t triangles = points > 0 && surface.triangles ? surface.triangles->count() : 0;

  std::array<std::uint8_t, kSurfaceHeaderSize> header{};
  put_text(header.data() + kHeaderMagic, kSurfaceFileMagic, kHeaderMark);
  put_le_u32(header.data() + kHeaderMark, kSurfaceFileMark);
  put_le_u32(header.data() + kHeaderPointCount, static_cast<std::uint32_t>(points));
  put_le_u32(header.data() + kHeaderLineCount, static_cast<std::uint32_t>(lines));
  put_le_u32(header.data() + kHeaderTriangleCount, static_cast<std::uint32_t>(triangles));
  put_text(header.data() + kHeaderDate, date, 8);
  put_text(header.data() + kHeaderName, surface.name, kHeaderTextWidth);
  put_text(header.data() + kHeaderLayer, surface.layer, kHeaderTextWidth);
  out.write(header.data(), header.size());

  if (points == 0) {
    // The reader insists on all four section headers, so a surface without points still gets them.
    for (char tag : {'P', 'L', 'T', 'B'}) write_section_header(out, tag, 0, 0);
    return out.flush();
  }
  log.message("\nSchreibe Punkte..");
  write_section_header(out, 'P', points, points * kPointRecordSize);
  for (const DtmPoint* point : surface.points->points()) write_point(out, *point);

  const RecordIndex index(surface);
  if (lines > 0) {
    log.message("\nSchreibe Bruchlinien..");
    // The section header stands before the records, so the vertices are counted first. Two lines
    // with 5 and 3 vertices give the size of 2 line records and 8 vertex records, which read_lines
    // counts down to 0.
    std::size_t vertices = 0;
    for (const auto& line : surface.lines->lines) vertices += line->vertices.size();
    log.message(format_text("\n%d Lines / %d Points", static_cast<int>(lines), static_cast<int>(vertices)));
    write_section_header(out, 'L', lines, lines * kLineRecordSize + vertices * kVertexRecordSize);
    for (const auto& line : surface.lines->lines) write_line(out, *line, index);
  } else {
    write_section_header(out, 'L', 0, 0);
  }
  if (triangles > 0) {
    log.message("\nSchreibe TIN..");
    write_section_header(out, 'T', triangles, triangles * kTriangleRecordSize);
    for (const DtmTriangle& triangle : surface.triangles->triangles()) write_triangle(out, triangle, index);
  } else {
    write_section_header(out, 'T', 0, 0);
  }
  if (surface.hull && !surface.hull->empty()) {
    log.message("\nSchreibe Boundary..");
    write_section_header(out, 'B', surface.hull->size(), surface.hull->size() * kHullRecordSize);
    for (const DtmHullNode& node : *surface.hull) {
      std::uint8_t record[kHullRecordSize];
      put_le_u32(record, index.point(node.point));
      put_le_u32(record + 4, index.triangle(node.triangle));
      out.write(record, sizeof record);
    }
  } else {
    write_section_header(out, 'B', 0, 0);
  }
  return out.flush();
}

bool read_surface_stream(DtmSurface& surface, std::FILE* file, const char* path, TinLog& log,
                         std::vector<std::uint8_t>* header) {
  ByteReader in(file);
  return read_surface(surface, in, path, log, header);
}

bool read_surface_bytes(DtmSurface& surface, std::span<const std::uint8_t> bytes, const char* path,
                        TinLog& log, std::vector<std::uint8_t>* header) {
  ByteReader in(bytes);
  return read_surface(surface, in, path, log, header);
}

// The blocks PNT, LIN and TIN stand between SRF and ENDSRF. Lines and triangles name their points
// by point number here, not by index, and an empty part writes no block.
std::string surface_text(const DtmSurface& surface, int decimals) {
  decimals = std::clamp(decimals, 0, 8);
  char format[64];
  // The format is put together at run time: 3 decimals give "%s %.3lf %.3lf %.3lf %d" and a line
  // end. The clamp to 0 to 8 keeps it well within the 64 characters.
  std::snprintf(format, sizeof format, "%%s %%.%dlf %%.%dlf %%.%dlf %%d\n", decimals, decimals, decimals);
  std::string text = format_text("SRF %s\n", surface.name.c_str());
  if (surface.points && surface.points->count() > 0) {
    text += "PNT\n";
    char line[512];
    for (const DtmPoint* p : surface.points->points()) {
      std::snprintf(line, sizeof line, format, format_point_number(*p).c_str(), p->x, p->y, p->z,
                    static_cast<int>(p->number_kind()));
      text += line;
    }
    text += "ENDPNT\n";
  }
  if (surface.lines) {
    for (const auto& l : surface.lines->lines) {
      text += format_text("LIN %d\n", l->kind);
      for (const DtmLineVertex& vertex : l->vertices)
        if (vertex.point) text += format_point_number(*vertex.point) + "\n";
      text += "ENDLIN\n";
    }
  }
  if (has_triangles(surface)) {
    text += "TIN\n";
    for (const DtmTriangle& t : surface.triangles->triangles()) {
      for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) text += ' ';
        if (t.corners[i]) text += format_point_number(*t.corners[i]);
      }
      text += "\n";
    }
    text += "ENDTIN\n";
  }
  text += format_text("ENDSRF %s\n", surface.name.c_str());
  return text;
}

}  // namespace ov::terrain
