// The surface file: the writer checked field by field by a reader of this
// test's own (offsets as the layout fixes them), the round trip through
// the module's reader, the empty surface, and damaged files that must be
// refused with the section's message while the surface stays as it was.
#include "terrain/exchange/SurfaceFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terrain/exchange/tests/FileSurface.h"

namespace ov::terrain {
namespace {

using test::file_bytes;
using test::make_file_surface;
using test::span_of;

// Independent little-endian field access on the file's bytes.
std::uint32_t u32_at(const std::string& b, std::size_t at) {
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended, which would
  // set the bits of the higher bytes as well. The bytes 75 02 00 00, for example, give 0x275, or
  // 629.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// Joins two 32-bit reads, low word first, and copies the bit pattern into the double. The memcpy
// needs no alignment at the offset and avoids reading the bytes through a pointer of another type.
// The exact comparisons below rely on the bits coming over unchanged.
double f64_at(const std::string& b, std::size_t at) {
  const std::uint64_t bits = u32_at(b, at) | static_cast<std::uint64_t>(u32_at(b, at + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}
std::uint8_t byte_at(const std::string& b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }
// The range is half open: `to` itself is not looked at, so it may be the offset of the next field
// or the size of the string.
bool zero_between(const std::string& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (b[i] != 0) return false;
  return true;
}
// The counterpart of u32_at, used to damage a good file in place. It overwrites four bytes and
// never lengthens the string, so at + 4 must not exceed its size.
void set_u32(std::string& b, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Section offsets of the fixture's file.
constexpr std::size_t kP = 1000, kPData = kP + 12;
// Each section is a 12 byte head (tag, count, data size) followed by its data, so each offset
// follows from the one before. Five points of 56 bytes put the lines at 1012 + 280 = 1292 and
// their data at 1304.
constexpr std::size_t kL = kPData + 5 * 56, kLData = kL + 12;
// A line takes 12 bytes and each of its vertices 16. Two lines with eight vertices in all make 24
// + 128 = 152 bytes, so the triangles start at 1456. A change to the fixture's counts has to be
// carried into these constants.
constexpr std::size_t kT = kLData + 2 * 12 + 8 * 16, kTData = kT + 12;
constexpr std::size_t kB = kTData + 4 * 40, kBData = kB + 12;
constexpr std::size_t kEnd = kBData + 4 * 8;

// The expected values are spelled out here or taken from the fixture, never from the module's
// reader. An error made alike in writer and reader would pass the round trip but fails here.
TEST(SurfaceFile, EveryFieldStandsAtItsOffset) {
  auto surface = make_file_surface();
  TinLog log;
  const std::string b = file_bytes(*surface, &log);
  // An assertion that ends the test, because the reads below use fixed offsets without a bounds
  // check. The expected size is 1672 bytes.
  ASSERT_EQ(b.size(), kEnd);

  // Header.
  EXPECT_EQ(b.substr(0, 20), std::string("RLF3.000\0\0\0\0\0\0\0\0\0\0\0\0", 20));
  EXPECT_EQ(u32_at(b, 20), 629u);
  EXPECT_TRUE(zero_between(b, 24, 40));
  // The header repeats the counts of points, lines and triangles, which also stand in the heads of
  // their sections.
  EXPECT_EQ(u32_at(b, 40), 5u);
  EXPECT_EQ(u32_at(b, 44), 2u);
  EXPECT_EQ(u32_at(b, 48), 4u);
  EXPECT_EQ(b.substr(52, 9), std::string("12/15/26\0", 9));
  EXPECT_TRUE(zero_between(b, 61, 72));
  EXPECT_EQ(b.substr(72, 5), std::string("Hang\0", 5));
  // The name's field runs from 72 to 152, where the layer begins. What a short name leaves over
  // must be zero, so that no stale memory reaches the file.
  EXPECT_TRUE(zero_between(b, 77, 152));
  EXPECT_EQ(b.substr(152, 9), std::string("GELAENDE\0", 9));
  EXPECT_TRUE(zero_between(b, 161, 1000));

  // Points in array order.
  EXPECT_EQ(b[kP], 'P');
  EXPECT_TRUE(zero_between(b, kP + 1, kP + 4));
  EXPECT_EQ(u32_at(b, kP + 4), 5u);
  EXPECT_EQ(u32_at(b, kP + 8), 5u * 56);
  // The kind of point number sits in the two lowest bits of the flags word, with the remaining
  // bits above it. For i = 3 the expected word is 3 | 3000 << 2 = 12003.
  const std::uint32_t kinds[] = {0, 1, 2, 3, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::size_t r = kPData + i * 56;
    const DtmPoint& p = *surface->points->slot(i + 1);
    EXPECT_EQ(f64_at(b, r + 8), p.x);
    EXPECT_EQ(f64_at(b, r + 16), p.y);
    EXPECT_EQ(f64_at(b, r + 24), p.z);
    EXPECT_EQ(u32_at(b, r + 32), kinds[i] | (i * 1000) << 2);
    EXPECT_EQ(u32_at(b, r + 36), 101 + i * 3);
    EXPECT_TRUE(zero_between(b, r + 40, r + 52));
    // Only the first four points, the corners of the ring, are marked as lying on a line. The
    // centre point is not.
    EXPECT_EQ(byte_at(b, r + 52), i < 4 ? 1 : 0);
    EXPECT_TRUE(zero_between(b, r + 53, r + 56));
  }
  // The first eight bytes of a record hold the number in the form its kind asks for: here an
  // integer, then a double for the second point and short text padded with zeros for the third.
  EXPECT_EQ(static_cast<std::int32_t>(u32_at(b, kPData)), 1001);
  EXPECT_EQ(f64_at(b, kPData + 56), 2.5);
  EXPECT_EQ(b.substr(kPData + 112, 8), std::string("A7\0\0\0\0\0\0", 8));
  EXPECT_TRUE(zero_between(b, kPData + 168, kPData + 176));  // a long number leaves zeros

  // Lines: record, then its vertices.
  EXPECT_EQ(b[kL], 'L');
  EXPECT_EQ(u32_at(b, kL + 4), 2u);
  EXPECT_EQ(u32_at(b, kL + 8), 2u * 12 + 8u * 16);
  EXPECT_EQ(byte_at(b, kLData), 1);
  EXPECT_EQ(byte_at(b, kLData + 1), 5);
  EXPECT_EQ(u32_at(b, kLData + 4), 201u);
  EXPECT_EQ(u32_at(b, kLData + 8), 4u);
  // Vertices name their points by position counted from 1, which leaves 0 free for a vertex
  // without a point.
  for (std::uint32_t v = 0; v < 4; ++v) EXPECT_EQ(u32_at(b, kLData + 12 + v * 16), v + 1);
  // Line records vary in length, so the second line is only found by stepping over the first one's
  // four vertices: 1304 + 12 + 64 = 1380.
  const std::size_t second = kLData + 12 + 4 * 16;
  EXPECT_EQ(byte_at(b, second), 0);
  EXPECT_EQ(byte_at(b, second + 1), 1);
  EXPECT_EQ(u32_at(b, second + 4), 202u);
  // Each row is point index, vertex word and the two optional values. An absent option is written
  // as 0, and the third vertex has no point at all, so its index is 0 too.
  const std::uint32_t vertices[][4] = {{1, 7, 0, 0}, {5, 0, 0x12345678u, 0}, {0, 0, 0, 9}, {3, 0, 0, 0}};
  for (std::size_t v = 0; v < 4; ++v) {
    const std::size_t r = second + 12 + v * 16;
    EXPECT_EQ(u32_at(b, r), vertices[v][0]);
    EXPECT_EQ(u32_at(b, r + 4), vertices[v][1]);  // the word, then two zero bytes
    EXPECT_EQ(u32_at(b, r + 8), vertices[v][2]);
    EXPECT_EQ(u32_at(b, r + 12), vertices[v][3]);
  }

  // Triangles with corner and neighbour indices, hull edges 0.
  EXPECT_EQ(b[kT], 'T');
  EXPECT_EQ(u32_at(b, kT + 4), 4u);
  EXPECT_EQ(u32_at(b, kT + 8), 160u);
  // The triangles form a fan around point 5. For k = 0 the corners are 1, 2, 5 and the neighbours
  // 0, 2, 4: the side from 1 to 2 is on the hull, the other two are shared with the next and the
  // previous triangle. The modulo closes the fan, so triangle 4 has corners 4, 1, 5.
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::size_t r = kTData + k * 40;
    EXPECT_EQ(u32_at(b, r), 301 + k);
    EXPECT_EQ(byte_at(b, r + 4), 0);
    EXPECT_EQ(byte_at(b, r + 5), 5);
    EXPECT_EQ(byte_at(b, r + 7), k == 0 ? 1 : 0);
    EXPECT_EQ(u32_at(b, r + 8), k + 1);
    EXPECT_EQ(u32_at(b, r + 12), (k + 1) % 4 + 1);
    EXPECT_EQ(u32_at(b, r + 16), 5u);
    EXPECT_EQ(u32_at(b, r + 20), 0u);
    EXPECT_EQ(u32_at(b, r + 24), (k + 1) % 4 + 1);
    EXPECT_EQ(u32_at(b, r + 28), (k + 3) % 4 + 1);
    EXPECT_TRUE(zero_between(b, r + 32, r + 40));
  }

  // Hull pairs in hull order.
  EXPECT_EQ(b[kB], 'B');
  EXPECT_EQ(u32_at(b, kB + 4), 4u);
  EXPECT_EQ(u32_at(b, kB + 8), 32u);
  // Each pair is a hull point and the triangle on the side that leads to the next hull point. The
  // pair 1, 4 stands for the side from point 1 to point 4, which belongs to triangle 4.
  const std::uint32_t hull[][2] = {{1, 4}, {4, 3}, {3, 2}, {2, 1}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(u32_at(b, kBData + k * 8), hull[k][0]);
    EXPECT_EQ(u32_at(b, kBData + k * 8 + 4), hull[k][1]);
  }
  EXPECT_EQ(log.texts(TinEventKind::Message),
            (std::vector<std::string>{"\nSchreibe Punkte..", "\nSchreibe Bruchlinien..",
                                      "\n2 Lines / 8 Points", "\nSchreibe TIN..", "\nSchreibe Boundary.."}));
}

TEST(SurfaceFile, RoundTripKeepsRecordsAndIdsAndWritesTheSameBytesAgain) {
  auto surface = make_file_surface();
  const std::string first = file_bytes(*surface);
  // Writing changed no id.
  EXPECT_EQ(surface->points->slot(2)->element_id, 104u);
  EXPECT_EQ(surface->triangles->slot(1)->element_id, 301u);

  DtmSurface read;
  TinLog log;
  std::vector<std::uint8_t> header;
  ASSERT_TRUE(read_surface_bytes(read, span_of(first), "hang.rlf", log, &header));
  // The buffer handed back is larger than the file's header, so only its first 1000 bytes are
  // compared with the file.
  ASSERT_EQ(header.size(), 2000u);
  EXPECT_EQ(std::memcmp(header.data(), first.data(), 1000), 0);
  EXPECT_EQ(log.texts(TinEventKind::Message),
            (std::vector<std::string>{"\nVersion:RLF3.000", "\nF-Name:Hang", "\nF-Layer:GELAENDE",
                                      "\nDatei hang.rlf eingelesen.5 Punkte, 4 Dreiecke, 2 Bruchlinien"}));

  ASSERT_EQ(read.points->count(), 5u);
  for (std::size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const DtmPoint& a = *surface->points->slot(i);
    const DtmPoint& b = *read.points->slot(i);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.z, a.z);
    EXPECT_EQ(b.flags, a.flags);
    EXPECT_EQ(b.element_id, a.element_id);
    EXPECT_EQ(b.on_line, a.on_line);
    // The link to a drawing entity is not stored in the file, so a point that was read has none.
    EXPECT_TRUE(b.point_entity.none());
    if (a.number_kind() != PointNumberKind::LongText) {
      EXPECT_EQ(format_point_number(b), format_point_number(a));
    }
  }
  // A long number comes back as a long number without text.
  EXPECT_EQ(read.points->slot(4)->number_kind(), PointNumberKind::LongText);
  EXPECT_EQ(read.points->slot(4)->text_number(), "");

  ASSERT_EQ(read.lines->lines.size(), 2u);
  const DtmLine& ring = *read.lines->lines[0];
  EXPECT_TRUE(ring.closed);
  EXPECT_EQ(ring.kind, kBoundaryLine);
  EXPECT_EQ(ring.element_id, 201u);
  ASSERT_EQ(ring.vertices.size(), 4u);
  // The closed flag has to work as well as be stored: after the last vertex the ring goes on with
  // the first.
  EXPECT_EQ(ring.next_vertex(3), 0u);
  // The vertex must point into the surface just read, not merely to a point with equal values.
  EXPECT_EQ(ring.vertices[2].point, read.points->slot(3));
  const DtmLine& open = *read.lines->lines[1];
  EXPECT_FALSE(open.closed);
  EXPECT_EQ(open.vertices[0].vertex_word, 7);
  EXPECT_EQ(open.vertices[1].option_a->raw, 0x12345678u);
  EXPECT_FALSE(open.vertices[1].option_b);
  EXPECT_EQ(open.vertices[2].point, nullptr);
  EXPECT_EQ(open.vertices[2].option_b->raw, 9u);
  EXPECT_FALSE(read.lines->inside);

  ASSERT_EQ(read.triangles->count(), 4u);
  for (std::size_t k = 1; k <= 4; ++k) {
    const DtmTriangle& a = *surface->triangles->slot(k);
    const DtmTriangle& b = *read.triangles->slot(k);
    EXPECT_EQ(b.element_id, a.element_id);
    EXPECT_EQ(b.codes, a.codes);
    // The two surfaces hold separate objects, so corners and neighbours are compared by id instead
    // of by address. A missing neighbour counts as 0, which no triangle of the fixture has as its
    // id.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(read.points->slot(k)->element_id, surface->points->slot(k)->element_id);
      EXPECT_EQ(b.corners[i]->element_id, a.corners[i]->element_id);
      EXPECT_EQ(b.neighbours[i] ? b.neighbours[i]->element_id : 0u,
                a.neighbours[i] ? a.neighbours[i]->element_id : 0u);
    }
  }
  ASSERT_TRUE(read.hull);
  ASSERT_EQ(read.hull->size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ((*read.hull)[k].point->element_id, (*surface->hull)[k].point->element_id);
    EXPECT_EQ((*read.hull)[k].triangle->element_id, (*surface->hull)[k].triangle->element_id);
  }
  // Name and layer belong to the record, not to what is read.
  read.name = surface->name;
  read.layer = surface->layer;
  EXPECT_EQ(file_bytes(read), first);
}

TEST(SurfaceFile, SurfaceWithoutPointsIsHeaderAndFourEmptySections) {
  DtmSurface surface;
  surface.name = "Leer";
  const std::string b = file_bytes(surface);
  // 1000 bytes of header and four section heads of 12 bytes. Each head is its tag followed by
  // eleven zero bytes, so count and size are both 0.
  ASSERT_EQ(b.size(), 1048u);
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(b[1000 + s * 12], "PLTB"[s]);
    EXPECT_TRUE(zero_between(b, 1001 + s * 12, 1012 + s * 12));
  }
  DtmSurface read;
  TinLog log;
  ASSERT_TRUE(read_surface_bytes(read, span_of(b), "leer.rlf", log));
  EXPECT_EQ(read.points->count(), 0u);
  // Empty sections leave triangles and hull unset, while the point array exists with no entries.
  // Callers have to test these two before using them.
  EXPECT_FALSE(read.triangles);
  EXPECT_FALSE(read.hull);
}

// Both fields hold 80 bytes. A name that fills its field has no terminating zero, so the reader
// must stop at the field's end or the layer would run on into the name.
TEST(SurfaceFile, LongNamesFillTheirFieldsAndReadBackBounded) {
  auto surface = make_file_surface();
  surface->name = std::string(90, 'N');
  surface->layer = std::string(80, 'L');
  const std::string b = file_bytes(*surface);
  EXPECT_EQ(b.substr(72, 80), std::string(80, 'N'));
  EXPECT_EQ(b.substr(152, 80), std::string(80, 'L'));
  const SurfaceFileHeader header = parse_surface_header(span_of(b.substr(0, kSurfaceHeaderPrefix)));
  EXPECT_EQ(header.name, std::string(80, 'N'));
  EXPECT_EQ(header.layer, std::string(80, 'L'));
  EXPECT_EQ(header.magic, "RLF3.000");
  EXPECT_EQ(header.date, "12/15/26");
  EXPECT_EQ(header.points, 5u);
  EXPECT_EQ(header.lines, 2u);
  EXPECT_EQ(header.triangles, 4u);
  DtmSurface read;
  TinLog log;
  ASSERT_TRUE(read_surface_bytes(read, span_of(b), "x", log));
  EXPECT_EQ(log.texts(TinEventKind::Message)[1], "\nF-Name:" + std::string(80, 'N'));
}

TEST(SurfaceFile, DamagedFilesAreRefusedWithTheSectionsMessageAndChangeNothing) {
  const std::string good = file_bytes(*make_file_surface());
  // Rows that start from the unchanged file are damaged below by their index in this array. A row
  // put in among them shifts those indices; new cut files belong at the end.
  struct Case {
    const char* why;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"no hull section", good.substr(0, kB), "\nFehler in Dateiformat: Kein Abschnitt TIN"},
      {"cut in the header", good.substr(0, 500), "\nFehler in Dateiformat: Kein Abschnitt Punkte"},
      {"point count beyond the file", good, "\nFehler in Dateiformat: Abschnitt Punkte beschädigt"},
      {"point size not the count's", good, "\nFehler in Dateiformat: Abschnitt Punkte beschädigt"},
      {"vertex count beyond the section", good, "\nFehler in Dateiformat: Abschnitt Linien beschädigt"},
      {"line section larger than its lines", good, "\nFehler in Dateiformat: Abschnitt Linien beschädigt"},
      {"triangle corner 0", good, "\nFehler in Dateiformat: Abschnitt TIN beschädigt"},
      {"triangle corner beyond the points", good, "\nFehler in Dateiformat: Abschnitt TIN beschädigt"},
      {"hull point beyond the points", good, "\nFehler in Dateiformat: Abschnitt Boundary beschädigt"},
      {"hull triangle 0", good, "\nFehler in Dateiformat: Abschnitt Boundary beschädigt"},
      {"wrong tag", good, "\nFehler in Dateiformat: Kein Abschnitt Linien"},
      {"a triangle twice", good, "\nFehler in Dateiformat: Abschnitt TIN beschädigt"},
      // Files cut inside a section: the section is there but short.
      {"cut in the points", good.substr(0, kPData + 100),
       "\nFehler in Dateiformat: Abschnitt Punkte beschädigt"},
      {"cut in the lines", good.substr(0, kLData + 30),
       "\nFehler in Dateiformat: Abschnitt Linien beschädigt"},
      {"cut in the triangles", good.substr(0, kTData + 50),
       "\nFehler in Dateiformat: Abschnitt TIN beschädigt"},
      {"cut in the hull", good.substr(0, kBData + 4),
       "\nFehler in Dateiformat: Abschnitt Boundary beschädigt"},
  };
  // The size is computed in 32 bits and wraps to 0x80000000. It therefore agrees with the count
  // for anyone multiplying in 32 bits, and the refusal must come from comparing with the bytes
  // really there.
  set_u32(cases[2].bytes, kP + 4, 0x10000000u);
  set_u32(cases[2].bytes, kP + 8, 0x10000000u * 56u);
  set_u32(cases[3].bytes, kP + 8, 5 * 56 - 1);
  set_u32(cases[4].bytes, kLData + 8, 0x7FFFFFFFu);
  // The added 40 bytes still lie within the file, so running off its end cannot be the reason for
  // refusal. What must be noticed is that the two lines do not use up their section.
  set_u32(cases[5].bytes, kL + 8, 2 * 12 + 8 * 16 + 40);
  // Offset 40 + 12 is the second corner of the second triangle. Index 0 is allowed for a neighbour
  // but not for a corner, and 6 in the next case is the first value past the five points.
  set_u32(cases[6].bytes, kTData + 40 + 12, 0);
  set_u32(cases[7].bytes, kTData + 40 + 12, 6);
  set_u32(cases[8].bytes, kBData + 8, 6);
  set_u32(cases[9].bytes, kBData + 12, 0);
  cases[10].bytes[kL] = 'X';
  cases[11].bytes.replace(kTData + 40, 40, good.substr(kTData, 40));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case reads into a filled surface of its own, so a partly done read would show up as a
    // difference afterwards.
    auto surface = make_file_surface();
    const std::string before = file_bytes(*surface);
    const DtmPoint* first = surface->points->slot(1);
    TinLog log;
    EXPECT_FALSE(read_surface_bytes(*surface, span_of(c.bytes), "bad.rlf", log));
    EXPECT_EQ(log.texts(TinEventKind::Message).back(), c.message);
    // True only for the file whose second triangle is a copy of the first. The size is tested
    // first because compare throws when its start lies past the end of a cut file.
    if (c.bytes.size() > kTData + 80 && c.bytes.compare(kTData + 40, 40, good, kTData, 40) == 0) {
      const std::vector<std::string> messages = log.texts(TinEventKind::Message);
      EXPECT_EQ(messages.at(messages.size() - 2), "\n1 Dreiecke liegen doppelt, das erste ist Dreieck 2.");
    }
    // Equal bytes alone would not reveal points replaced by equal copies. The unchanged address
    // shows that pointers held elsewhere stay valid.
    EXPECT_EQ(surface->points->slot(1), first);
    EXPECT_EQ(file_bytes(*surface), before);
  }
}

TEST(SurfaceFile, TextListingNamesPointsLinesAndTriangles) {
  auto surface = make_file_surface();
  surface->lines->lines.resize(1);
  surface->triangles = std::make_unique<DtmTriangleArray>(1);
  surface->triangles->slot(1)->corners = {surface->points->slot(1), surface->points->slot(2),
                                          surface->points->slot(5)};
  // The hull's entries point at triangles of the array just replaced, so the hull has to go with
  // it.
  surface->hull.reset();
  EXPECT_EQ(surface_text(*surface, 3),
            "SRF Hang\n"
            "PNT\n"
            "1001 0.000 0.000 10.500 0\n"
            "2.5 10.000 0.000 11.250 1\n"
            "A7 10.000 10.000 12.000 2\n"
            "Grenzstein 0.000 10.000 13.000 3\n"
            "-5 5.000 5.000 14.125 0\n"
            "ENDPNT\n"
            "LIN 5\n1001\n2.5\nA7\nGrenzstein\nENDLIN\n"
            "TIN\n1001 2.5 -5\nENDTIN\n"
            "ENDSRF Hang\n");
}

}  // namespace
}  // namespace ov::terrain
