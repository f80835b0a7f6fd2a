// Reading REB files into the import's data, resolving and linking, and the
// export read back: the same points, lines and triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "terrain/exchange/reb/RebExport.h"
#include "terrain/exchange/reb/RebImport.h"
#include "terrain/tin/TinBuilder.h"
#include "terrain/tin/TinLog.h"

namespace ov::terrain {
namespace {

// Points 1 (0,0), 2 (10,0), 3 (0,10), 4 (10,10), 5 (20,5); a line over 1-2-4
// in two records, a line started by line number 0 with the same points as a
// record before it, a paired triangle record and a padded single one.
// Lines end in CR LF; the record 99 hides what follows it.
const char* const kCombined =
    "00                  REB Ausgabe Fläche Test\r\n"
    "45      1          0         0      1000        2      10000         0      2000\r\n"
    "45      3          0     10000      3000        4      10000     10000      4000\r\n"
    "45      5      20000      5000      5000\r\n"
    "49 7  3 1  1       1         2\r\n"
    "49 7    1  2       4\r\n"
    "49 0  2 1  1       4         5\r\n"
    "49 0  2 1  1       5         3\r\n"
    "49 4  2-1  1       5         3\r\n"
    "58      1          1         1         2         3         4\r\n"
    "58      1          2         4         2         5          \r\n"
    "58      0          3         4         2         5\r\n"
    "99\r\n"
    "45      9      90000     90000      9000\r\n";

// The stored corners are indexes into the point array, so they are turned back into point numbers
// here. std::stoul throws on a number that does not start with digits, so this helper suits only
// files whose points carry integer numbers.
std::vector<std::uint32_t> corner_ids(const DtmPointArray& points, const RebTriangle& t) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t c : t.corners) ids.push_back(std::stoul(format_point_number(*points.points()[c])));
  return ids;
}

// Follows one file through the whole chain: read the records into texts, resolve the point numbers
// to indexes, link the triangles, then copy one horizon into surface parts. Each stage builds on
// the one before, so the ASSERT checks stop the test where later checks would index into missing
// data.
TEST(RebImport, CombinedFileGivesPointsLinesAndLinkedTriangles) {
  RebImportData data;
  TinLog log;
  ASSERT_TRUE(read_reb_records(data, kCombined, "a.reb", kReb45 | kReb49 | kReb58, log));
  // Five and not six: point 9 stands behind the record 99 and must not be read.
  ASSERT_EQ(data.points.count(), 5u);
  // The file holds millimetres: the field 4000 of point 4 becomes 4.0 metres.
  EXPECT_DOUBLE_EQ(data.points.points()[3]->z, 4.0);
  // Line 7 continued; two lines of number 0; the line of horizon -1 dropped.
  ASSERT_EQ(data.lines[1].size(), 3u);
  EXPECT_EQ(data.lines[1][0].numbers.size(), 3u);
  EXPECT_EQ(data.line_count(), 3u);
  const auto messages = log.texts(TinEventKind::Message);
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "\nDatei:a.reb Zeile:9 DA49  Horizont -1 ungültig, Linie ignoriert."),
            messages.end());
  // Two from the paired record, one from the padded record; horizon 0 none.
  EXPECT_EQ(data.triangle_text_count(), 3u);

  // An empty text means success; otherwise the text names the error. Linking works on the resolved
  // corners, so this has to come first.
  ASSERT_EQ(resolve_reb_numbers(data, log), "");
  link_reb_triangles(data, log);
  const auto& triangles = data.triangles[1];
  ASSERT_EQ(triangles.size(), 3u);
  // Twice the signed area must be positive, that is, the corners run counter-clockwise. Triangle
  // 2-3-4 stands clockwise in the file: (0-10)*(10-0) - (10-0)*(10-10) = -100, so it must have
  // been turned by now.
  for (const RebTriangle& t : triangles) {
    const auto p = data.points.points();
    const DtmPoint &a = *p[t.corners[0]], &b = *p[t.corners[1]], &c = *p[t.corners[2]];
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0);
  }
  // (1,2,3) and (2,3,4) share 2-3; (2,3,4) and (4,2,5) share 2-4; every link both ways.
  int links = 0;
  // A neighbour is an index into the same horizon's triangles, and a negative one means a border
  // edge. For each link the triangle at the other end must name this one in turn.
  for (std::size_t i = 0; i < triangles.size(); ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      const std::int64_t n = triangles[i].neighbours[j];
      if (n < 0) continue;
      ++links;
      const auto& back = triangles[static_cast<std::size_t>(n)].neighbours;
      EXPECT_NE(std::find(back.begin(), back.end(), static_cast<std::int64_t>(i)), back.end());
    }
  // Two shared edges, each seen from both sides, give 4. The other 5 of the 9 triangle sides lie
  // on the border.
  EXPECT_EQ(links, 4);
  // Triangle 4-2-5 is counter-clockwise as written, so its first corner stays 4.
  EXPECT_EQ(corner_ids(data.points, triangles[2])[0], 4u);

  // Takes horizon 1 out of the data as separate points, lines and triangles.
  RebSurfaceParts parts = reb_surface_parts(data, 1, true, true);
  ASSERT_EQ(parts.lines.size(), 3u);
  // List order: the last line read first, its points from last to first.
  const DtmLine& first_read = parts.lines.back();
  ASSERT_EQ(first_read.vertices.size(), 3u);
  EXPECT_EQ(format_point_number(*first_read.vertices[0].point), "4");
  EXPECT_EQ(format_point_number(*first_read.vertices[2].point), "1");
  EXPECT_EQ(parts.triangles->count(), 3u);
  // The parts hold points of their own and not the objects of the import data.
  EXPECT_NE(parts.points->points()[0], data.points.points()[0]);
}

TEST(RebImport, EveryLineEndReadsAlike) {
  // The combined file with LF alone: what CR LF, CR alone, LF CR and a mix
  // of all of them must give too.
  std::string lf = kCombined;
  // Erasing the CR leaves the LF at the same position, so the search can go on from there without
  // stepping forward.
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  // Reads the text into fresh data each time, hands the three counts out through the references
  // and returns the messages, which carry the line numbers.
  const auto read = [](const std::string& text, std::size_t& points, std::size_t& lines, std::size_t& texts) {
    RebImportData data;
    TinLog log;
    read_reb_records(data, text, "a.reb", kReb45 | kReb49 | kReb58, log);
    points = data.points.count();
    lines = data.line_count();
    texts = data.triangle_text_count();
    return log.texts(TinEventKind::Message);
  };
  std::size_t points = 0, lines = 0, texts = 0;
  const auto expected_messages = read(lf, points, lines, texts);
  ASSERT_EQ(points, 5u);
  ASSERT_EQ(lines, 3u);
  ASSERT_EQ(texts, 3u);
  const char* const ends[] = {"\r\n", "\r", "\n\r"};
  // Rounds 0 to 2 use one line end throughout, round 3 takes them in turn. The combined file has
  // no empty line, so two line ends never touch and the mixed text can be split in only one way.
  for (int mixed = 0; mixed <= 3; ++mixed) {
    std::string text;
    int line = 0;
    for (char ch : lf) {
      if (ch != '\n') {
        text += ch;
        continue;
      }
      text += mixed < 3 ? ends[mixed] : ends[line % 3];  // mixed: each line its own end
      ++line;
    }
    std::size_t p = 0, l = 0, t = 0;
    // The same line numbers in the messages: no line is split or joined.
    EXPECT_EQ(read(text, p, l, t), expected_messages) << mixed;
    EXPECT_EQ(p, points) << mixed;
    EXPECT_EQ(l, lines) << mixed;
    EXPECT_EQ(t, texts) << mixed;
  }
}

// Texts such as nan, -inf and infinity are accepted as numbers by the usual C parsing functions,
// so a reader needs a check of its own to keep them out of the points.
TEST(RebImport, CoordinatesThatAreNoNumbersAreRefusedNamingTheLine) {
  const std::string text =
      "45      1          0         0      1000        2      10000         0      2000\n"
      "45      3        nan     10000      3000        4      10000     10000      4000\n"
      "45      5      20000      -inf      5000\n"
      "45      6      20000     10000  infinity\n"
      "45      7      20000     20000      5000\n";
  RebImportData data;
  TinLog log;
  read_reb_records(data, text, "b.reb", kReb45, log);
  std::vector<std::string> numbers;
  for (const DtmPoint* p : data.points.points()) {
    numbers.push_back(format_point_number(*p));
    EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z));
  }
  // Only the bad point is lost, not its record: 3 is refused but 4, the second point of the same
  // line, stays. Reading also goes on after the bad lines, as 7 shows.
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "4", "7"}));
  const auto messages = log.texts(TinEventKind::Message);
  for (int line : {2, 3, 4})
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "\nDatei:b.reb Zeile:" + std::to_string(line) +
                            " DA45  Koordinate nan oder inf, Punkt übergangen."),
              messages.end())
        << line;
}

TEST(RebImport, TrianglesWithoutAreaAndRepeatedOnesAreDroppedAndCounted) {
  // 1 (0,0), 2 (10,0), 3 (0,10), 6 (20,0) on the line through 1 and 2, and
  // 7 at the place of 3.
  const std::string text =
      "45      1          0         0      1000        2      10000         0      2000\n"
      "45      3          0     10000      3000        6      20000         0      2000\n"
      "45      7          0     10000      3000\n"
      "58      1          1         1         2         3\n"
      "58      1          2         3         1         2\n"   // the same corners turned
      "58      1          3         2         1         3\n"   // and in the other sense
      "58      1          4         1         2         6\n"   // on one line
      "58      1          5         1         1         3\n"   // a corner twice
      "58      1          6         3         1         7\n"   // two corners at one place
      "58      2          7         3         2         1\n";  // another horizon: kept
  RebImportData data;
  TinLog log;
  read_reb_records(data, text, "c.reb", kReb45 | kReb58, log);
  // Resolving is the step that drops these triangles: the counts and messages are checked before
  // anything is linked.
  ASSERT_EQ(resolve_reb_numbers(data, log), "");
  // Of 1-2-3 and its two repeats the first stays. Repeats are recognised by their corners,
  // whatever the order or sense of rotation.
  ASSERT_EQ(data.triangles[1].size(), 1u);
  // Repeats count only within one horizon, so the same three corners in horizon 2 are kept.
  EXPECT_EQ(data.triangles[2].size(), 1u);
  const auto messages = log.texts(TinEventKind::Message);
  // The three are 1-2-6 on one line, 1-1-3 with a corner given twice, and 3-1-7, whose points 3
  // and 7 have different numbers but the same place.
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "\n3 Dreiecke ohne Fläche (Eckpunkte auf einer Geraden) wurden übergangen."),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "\n2 doppelt angegebene Dreiecke wurden übergangen."),
            messages.end());
  // What is left links into a TIN whose every edge borders at most two triangles.
  link_reb_triangles(data, log);
  EXPECT_EQ(data.triangles[1][0].neighbours, (std::array<std::int64_t, 3>{-1, -1, -1}));
}

// Separates three outcomes of resolving: a blank corner stops it with an error text, a well-formed
// number without a point only costs the triangles that use it, and a gap between the points of a
// line stops it again.
TEST(RebImport, CornerThatDoesNotParseStopsAndUnknownCornerDropsTheTriangle) {
  const std::string points =
      "45      1          0         0      1000        2      10000         0      2000\n"
      "45      3          0     10000      3000\n";
  {
    RebImportData data;
    TinLog log;
    // The twelve blanks bring the record to 52 characters. Without them it would be under the 50
    // that a record 58 needs and would be skipped, and the blank third corner would never be
    // looked at.
    read_reb_records(data, points + "58      1          1         1         2" + std::string(12, ' ') + "\n",
                     "x", 7, log);
    EXPECT_EQ(resolve_reb_numbers(data, log), "Fehler REB58-7");
  }
  {
    RebImportData data;
    TinLog log;
    // A paired record with one unknown point: 1-2-8 and 2-8-3 both use point 8, so both triangles
    // go and the count in the message is 2.
    read_reb_records(data, points + "58      1          1         1         2         8         3\n", "x", 7,
                     log);
    ASSERT_EQ(resolve_reb_numbers(data, log), "");
    EXPECT_EQ(data.triangles[1].size(), 0u);
    const auto messages = log.texts(TinEventKind::Message);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "\nPnr:      8 nicht zugeordnet:PNR:8  Typ:0"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "\n2 Dreiecke mit nicht zugeordnetem Eckpunkt wurden übergangen."),
              messages.end());
  }
  {
    RebImportData data;
    TinLog log;
    read_reb_records(data, points + "49 1  2 1  1       1                   3\n", "x", 7, log);
    EXPECT_EQ(resolve_reb_numbers(data, log), "Fehler REB49-4");
  }
}

TEST(RebImport, LongLinesAreOneRecordAndTypesOutsideThePassAreSkipped) {
  RebImportData data;
  TinLog log;
  // The text of a record 58 follows after 300 blanks on the same line. If the reader cut long
  // lines into pieces, it could appear as a record of its own.
  const std::string long_line =
      "45      1          0         0      1000        2      10000         0      2000" +
      std::string(300, ' ') + "58      1          1         1         2         3";
  // Only records 45 are asked for, so the good record 49 on the next line must leave no line
  // behind.
  read_reb_records(data, long_line + "\n49 1  2 1  1       1         2\n", "x", kReb45, log);
  EXPECT_EQ(data.points.count(), 2u);
  EXPECT_EQ(data.triangle_text_count(), 0u);
  EXPECT_EQ(data.line_count(), 0u);
  // A break between lines ends the pass.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "45      1          0         0      1000\n";
  RebImportData broken;
  // The last argument is asked during the pass whether to break off; here it says yes at once, and
  // the result must be false.
  EXPECT_FALSE(read_reb_records(broken, many, "x", kReb45, log, [] { return true; }));
}

DtmLineVertex vertex_at(DtmPoint* point) {
  DtmLineVertex vertex;
  vertex.point = point;
  return vertex;
}

// A hillside of 6 x 5 points with integer and text numbers and a closed
// breakline, triangulated, exported in each form, and read again.
struct Hillside {
  // The line vertices and the triangle corners point at points owned by this surface, so they are
  // valid only as long as it lives.
  DtmSurface surface;
  Hillside() {
    surface.name = "Hang";
    surface.points = std::make_unique<DtmPointArray>();
    int n = 0;
    // The shift of 0.3 in x for each row makes the grid cells slanted parallelograms, whose four
    // corners lie on no common circle. All coordinates have at most three decimals, so writing
    // them in millimetres loses nothing.
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 6; ++i) {
        DtmPoint& p = surface.points->add();
        p.x = 1000.0 + 10.0 * i + 0.3 * j;
        p.y = 2000.0 + 10.0 * j;
        p.z = 100.0 + 0.123 * i * i - 0.5 * j;
        ++n;
        // Points 7, 14, 21 and 28 become T7, T14, T21 and T28, so integer and text numbers both
        // take the way through the files.
        if (n % 7 == 0)
          p.set_text_number("T" + std::to_string(n));
        else
          p.set_integer_number(n);
      }
    surface.lines = std::make_unique<DtmLineSet>();
    auto line = std::make_unique<DtmLine>();
    line->kind = kBreakline;
    line->closed = true;
    // Indexes, not numbers: the points 8, 9, 15 and T14, which bound one grid cell. The line is
    // closed by its flag and the first point is not repeated.
    for (int k : {7, 8, 14, 13})
      line->vertices.push_back(vertex_at(surface.points->points()[static_cast<std::size_t>(k)]));
    surface.lines->lines.push_back(std::move(line));
    TinLog log;
    TinBuild build = build_tin(surface.points.get(), surface.lines.get(), {true, false}, log);
    // EXPECT and not ASSERT, because the fatal checks of GoogleTest return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(build.ok);
    adopt_tin(surface, std::move(build));
  }
};

// Describes triangles by point numbers in nested sets, so two surfaces compare equal whatever the
// order of triangles, the starting corner or the addresses of the points. Equal triangles fall
// together here, so a repeated one would not show.
std::set<std::set<std::string>> triangle_numbers(const DtmTriangleArray& triangles) {
  std::set<std::set<std::string>> out;
  for (const DtmTriangle& t : triangles.triangles())
    out.insert({format_point_number(*t.corners[0]), format_point_number(*t.corners[1]),
                format_point_number(*t.corners[2])});
  return out;
}

TEST(RebImport, ExportedSurfaceReadsBackWithTheSameTrianglesInEveryForm) {
  Hillside hill;
  for (int form = 0; form < 4; ++form) {
    // Form 0 leaves all three options off; each other form switches on exactly one.
    const RebExportOptions options{form == 1, form == 2, form == 3};
    std::string f45, f58;
    // Form 0 one combined file, the others a separate 58 file.
    const RebExportFiles files{&f45, &f45, form == 0 ? &f45 : &f58};
    TinLog log;
    const RebExportResult result = write_reb_export(hill.surface, options, files, log);
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(result.cut_numbers, 0);
    RebImportData data;
    read_reb_records(data, f45, "a", form == 0 ? 7u : 3u, log);
    // The second read adds to the same data, so triangles from a file of their own find the points
    // read before. Resolving must therefore wait until both files are in.
    read_reb_records(data, f58, "b", kReb58, log);
    ASSERT_EQ(data.points.count(), 30u) << form;
    ASSERT_EQ(resolve_reb_numbers(data, log), "");
    link_reb_triangles(data, log);
    RebSurfaceParts parts = reb_surface_parts(data, 1, true, true);
    ASSERT_TRUE(parts.triangles) << form;
    EXPECT_EQ(triangle_numbers(*parts.triangles), triangle_numbers(*hill.surface.triangles)) << form;
    // Every inner edge is linked both ways.
    std::size_t links = 0;
    // Counts the links from both sides. Equal triangles with fewer links than in the original
    // would mean that edges were missed while linking.
    for (const DtmTriangle& t : parts.triangles->triangles())
      for (const DtmTriangle* n : t.neighbours) links += n != nullptr;
    std::size_t hill_links = 0;
    for (const DtmTriangle& t : hill.surface.triangles->triangles())
      for (const DtmTriangle* n : t.neighbours) hill_links += n != nullptr;
    EXPECT_EQ(links, hill_links) << form;
    if (form == 2) continue;  // single segments come back as lines of two points
    ASSERT_EQ(parts.lines.size(), 1u) << form;
    // The ring comes back as the closed flag with four vertices, not as five vertices with the
    // first one repeated.
    EXPECT_TRUE(parts.lines[0].closed);
    EXPECT_EQ(parts.lines[0].vertices.size(), 4u);
  }
}

// A line of 150 points needs more than one line in the file. The export is read back to see where
// it was divided, then one coordinate is made too wide to see the export refuse it.
TEST(RebImport, ExportSplitsLongLinesAndStopsOnACoordinateThatDoesNotFit) {
  DtmSurface surface;
  surface.points = std::make_unique<DtmPointArray>();
  surface.lines = std::make_unique<DtmLineSet>();
  auto line = std::make_unique<DtmLine>();
  for (int i = 1; i <= 150; ++i) {
    DtmPoint& p = surface.points->add();
    p.set_integer_number(i);
    p.x = i;
    // The address is kept while more points are added, so this relies on add() leaving the earlier
    // points where they are.
    line->vertices.push_back(vertex_at(&p));
  }
  surface.lines->lines.push_back(std::move(line));
  auto second = std::make_unique<DtmLine>();
  second->vertices = {vertex_at(surface.points->points()[0]), vertex_at(surface.points->points()[1])};
  surface.lines->lines.push_back(std::move(second));
  std::string f45, f49;
  TinLog log;
  const RebExportResult result = write_reb_export(surface, {}, {&f45, &f49, &f45}, log);
  // Counts the lines that had to be divided, not the pieces: the line of two points does not
  // count.
  EXPECT_EQ(result.divided_lines, 1);
  // The file of lines ends with its own end record 99.
  EXPECT_EQ(f49.rfind("99\n"), f49.size() - 3);
  RebImportData data;
  read_reb_records(data, f45, "a", kReb45, log);
  read_reb_records(data, f49, "b", kReb49, log);
  ASSERT_EQ(resolve_reb_numbers(data, log), "");
  ASSERT_EQ(data.lines[1].size(), 3u);
  // 99 and 52 points make 151 for a line of 150, because the point at the cut belongs to both
  // pieces. Without it the segment from point 99 to point 100 would be lost.
  EXPECT_EQ(data.lines[1][0].points.size(), 99u);
  EXPECT_EQ(data.lines[1][1].points.size(), 52u);
  EXPECT_EQ(data.lines[1][1].points.front(), 98);  // starts again with the 99th point
  EXPECT_EQ(data.lines[1][2].points.size(), 2u);

  // Index 77 is point 78. In millimetres the value is -2000000000, which takes 11 characters where
  // the field has 10.
  surface.points->points()[77]->y = -2.0e6;
  std::string g45, g49;
  TinLog refused;
  EXPECT_FALSE(write_reb_export(surface, {}, {&g45, &g49, &g45}, refused).complete);
  const auto messages = refused.texts(TinEventKind::Message);
  EXPECT_EQ(messages.back(), "\nDie Koordinaten von Punkt 78 passen nicht in die REB-Felder. Abbruch.");
}

}  // namespace
}  // namespace ov::terrain
