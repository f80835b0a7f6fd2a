// The tile's name and position, its samples with the voids filled, and the
// zipped tile's first entry taken only when whole.
#include <gtest/gtest.h>

#include "terrain/exchange/srtm/SrtmTile.h"
#include "terrain/exchange/srtm/SrtmZip.h"
#include "terrain/exchange/srtm/tests/TileFixture.h"

namespace ov::terrain {
namespace {

TEST(SrtmTile, NamesAndPositions) {
  // Latitude takes two digits and longitude three; zero counts as north and east.
  EXPECT_EQ(srtm_tile_name(51, 14), "N51E014");
  EXPECT_EQ(srtm_tile_name(-3, -70), "S03W070");
  EXPECT_EQ(srtm_tile_name(0, 0), "N00E000");

  struct Case {
    const char* path;
    int lat, lon, known;
  };
  // Letters match in either case and both kinds of slash work. A bare name with no directory
  // before it is not recognised, and an unknown position stays at 0, 0.
  for (const Case& c : {Case{"/data/N47E011.hgt", 47, 11, 1}, Case{"C:\\SRTM\\S03W070.hgt.zip", -3, -70, 1},
                        Case{"/data/n47e011.hgt", 47, 11, 1}, Case{"/data/s03w070.hgt", -3, -70, 1},
                        Case{"/data/N00e000.HGT", 0, 0, 1}, Case{"/data/n75E010.hgt", 75, 10, 1},
                        Case{"/data/gelaende.hgt", 0, 0, 0}, Case{"N47E011.hgt", 0, 0, 0},
                        Case{"/data/N47X011.hgt", 0, 0, 0}, Case{"/data/N4", 0, 0, 0}}) {
    SrtmTile tile;
    srtm_position_from_path(tile, c.path);
    EXPECT_EQ(tile.lat, c.lat) << c.path;
    EXPECT_EQ(tile.lon, c.lon) << c.path;
    EXPECT_EQ(tile.positionKnown, c.known) << c.path;
  }
}

// A void first, a run of voids, the band's ends and one beyond each.
std::string tile_with_voids() {
  return test::tile_bytes([](int r, int c) {
    // The other rows run from 501 to 1700, so the lowest and highest heights must come from row 0.
    if (r != 0) return 500 + r;
    switch (c) {
      case 0:
        return -32768;
      case 1:
        return 7;
      case 2:
      case 3:
      case 4:
        return -32768;
      case 5:
        return -100;
      case 6:
        return 10000;
      case 7:
        return -101;
      case 8:
        return 10001;
      default:
        return 300;
    }
  });
}

TEST(SrtmTile, VoidsTakeTheSampleBeforeThemAndTheBandsEndsStay) {
  SrtmTile tile;
  // Starts at a value that is no percentage, so a callback that is never called fails the check
  // for 100.
  int last_progress = -1;
  tile.progress = [&](int p) { last_progress = p; };
  ASSERT_TRUE(srtm_take_tile_bytes(tile, tile_with_voids()));
  EXPECT_EQ(last_progress, 100);
  // Column 0 has no sample before it and becomes 0; columns 2 to 4 repeat the 7. The values -101
  // and 10001 lie outside the band and are filled like voids, both with the 10000 of column 6.
  const int expected[] = {0, 7, 7, 7, 7, -100, 10000, 10000, 10000, 300};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(tile.sample(0, c), expected[c]) << c;
  EXPECT_EQ(tile.sample(1200, 0), 1700);  // the southern row last
  // The values just beyond the band do not count towards the extremes.
  EXPECT_EQ(tile.minHeight, -100);
  EXPECT_EQ(tile.maxHeight, 10000);
  EXPECT_EQ(tile.length, 2 * 1201 * 1201);
}

TEST(SrtmTile, OnlyTheBytesOfOneTileAreTaken) {
  const std::string bytes = test::tile_bytes([](int r, int c) { return r + c; });
  SrtmTile tile;
  // A single missing byte is enough to refuse the tile, and no partial heights remain.
  EXPECT_FALSE(srtm_take_tile_bytes(tile, std::string_view(bytes).substr(0, bytes.size() - 1)));
  EXPECT_TRUE(tile.heights.empty());
  EXPECT_FALSE(tile.has_heights());
  EXPECT_EQ(tile.status, kSrtmNotSrtm3);
  // Longer data is no tile of this kind either: an SRTM-1 tile (3601 x 3601)
  // re-wrapped into rows of 1201 would draw a wrong terrain.
  EXPECT_FALSE(srtm_take_tile_bytes(tile, bytes + std::string(5000, '\x7f')));
  EXPECT_FALSE(srtm_take_tile_bytes(tile, std::string(2u * 3601 * 3601, '\0')));
  EXPECT_FALSE(tile.has_heights());
  SrtmTile whole;
  EXPECT_TRUE(srtm_take_tile_bytes(whole, bytes));
  EXPECT_EQ(whole.heights.size(), 1201u * 1201u);
  // The last sample, 1200 + 1200, shows that the data was read to its end.
  EXPECT_EQ(whole.sample(1200, 1200), 2400);
}

TEST(SrtmZip, TheFirstEntryIsTakenOnlyWhenWhole) {
  const std::string tile = test::tile_bytes([](int r, int c) { return (r * 7 + c) % 3000; });
  const std::string good = test::zip_bytes({{"N51E014.hgt", tile}, {"readme.txt", "second"}});
  ASSERT_TRUE(zip_holds_tile(good));
  // The limit of 1 << 26 is 67108864 bytes, far above the 2884802 of a tile, so it does not decide
  // this case.
  EXPECT_EQ(zip_read_first_entry(good, 1 << 26), tile);
  // The same tile stored instead of deflated.
  EXPECT_TRUE(zip_holds_tile(test::zip_bytes({{"N51E014.hgt", tile, false}})));

  // Cut short, its sizes lying, its CRC broken, or not a tile: never a tile.
  const std::string cut = good.substr(0, good.size() / 2);
  // The zip directory stands at the end of an archive, so the front half alone cannot be opened.
  EXPECT_FALSE(zip_read_first_entry(cut, 1 << 26));
  EXPECT_FALSE(zip_holds_tile(cut));
  // Four bytes declared as 2884802: the size check of zip_holds_tile passes, and the read fails
  // when the data runs out.
  const std::string lying = test::zip_bytes({{"N51E014.hgt", "tiny"}}, 2 * 1201 * 1201);
  EXPECT_FALSE(zip_holds_tile(lying));
  EXPECT_FALSE(zip_read_first_entry(lying, 1 << 26));
  // 0x7fffffff is above the limit, so the entry is refused before a buffer is made.
  EXPECT_FALSE(zip_read_first_entry(test::zip_bytes({{"huge.hgt", "x"}}, 0x7fffffff), 1 << 26));
  std::string crc = test::zip_bytes({{"N51E014.hgt", tile, false}});
  // The local header takes 30 bytes and the name 11, so byte 200 lies in the tile's data. The
  // entry is stored, so no inflate step can notice the change and only the CRC reveals it.
  crc[200] = static_cast<char>(crc[200] ^ 0x55);
  EXPECT_FALSE(zip_holds_tile(crc));
  EXPECT_FALSE(zip_read_first_entry(crc, 1 << 26));
  const std::string text = test::zip_bytes({{"liesmich.txt", "keine Kachel"}});
  EXPECT_FALSE(zip_holds_tile(text));
  // The plain reader does not ask for a tile: any whole entry within the limit is returned.
  EXPECT_EQ(zip_read_first_entry(text, 1 << 26), "keine Kachel");
  // An archive without entries and an entry without bytes both give none, not an empty string.
  EXPECT_FALSE(zip_read_first_entry(test::zip_bytes({}), 1 << 26));
  EXPECT_FALSE(zip_read_first_entry(test::zip_bytes({{"leer.hgt", ""}}), 1 << 26));
  EXPECT_FALSE(zip_read_first_entry("PK\x03\x04 not really", 1 << 26));
}

}  // namespace
}  // namespace ov::terrain
