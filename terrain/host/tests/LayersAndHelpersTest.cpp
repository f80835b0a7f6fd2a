// Layer locking, layers like the current one, table lists, colour indices,
// and the error log with its viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/win/Registry.h"
#include "terrain/host/ErrorLog.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/host/SystemCalls.h"
#include "terrain/host/TerrainHelpers.h"
#include "terrain/host/tests/ShellFixture.h"

namespace ov::terrain {
namespace {

using test::u8s;

class LayersTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    set_layer_locking(false);
  }
  void TearDown() override {
    set_layer_locking(false);
    ShellFixture::TearDown();
  }
  // A layer made the way a drawing gets one, then given its flags and colour.
  static void makeLayer(const char* name, short flags, short colour) {
    const double at[3] = {0, 0, 0};
    ResBufPtr point(acutBuildList(RTDXF0, "POINT", 8, name, 10, at, 0));
    ASSERT_EQ(ads_entmake(point.get()), RTNORM);
    ads_name record;
    ASSERT_EQ(ads_tblobjname("LAYER", name, record), RTNORM);
    ResBufPtr list(ads_entget(record));
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype == 70) rb->resval.rint = flags;
      if (rb->restype == 62) rb->resval.rint = colour;
    }
    ASSERT_EQ(ads_entmod(list.get()), RTNORM);
  }
  static int group(const char* layer, int code) {
    ResBufPtr list(ads_tblsearch("LAYER", layer, 0));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype == code) return rb->resval.rint;
    }
    return -9999;
  }
};

TEST_F(LayersTest, LockingFollowsTheSwitch) {
  makeLayer("Gelände", 0, 3);
  lock_layer("Gelände");
  EXPECT_EQ(group("Gelände", 70) & 4, 0);  // switched off: nothing happens
  set_layer_locking(true);
  lock_layer("GELÄNDE");
  EXPECT_EQ(group("Gelände", 70) & 4, 4);
  lock_layer("fehlt");
  unlock_layer("Gelände");
  EXPECT_EQ(group("Gelände", 70) & 4, 0);
  // A layer the user locked while locking is off: only the module's own
  // edit opens it, and only for the edit.
  lock_layer("Gelände");
  set_layer_locking(false);
  unlock_layer("Gelände");
  EXPECT_EQ(group("Gelände", 70) & 4, 4);
  {
    LayerEditScope edit("Gelände");
    EXPECT_EQ(group("Gelände", 70) & 4, 0);
  }
  EXPECT_EQ(group("Gelände", 70) & 4, 4);
}

// The edit scope opens a locked layer and leaves it as it found it, whatever
// the switch says.
TEST_F(LayersTest, AnEditScopeRestoresTheLockItFound) {
  const struct {
    bool locking;
    short flags;
    int inside;
    int after;
  } cases[] = {{false, 0, 0, 0}, {false, 4, 0, 4}, {true, 0, 0, 0}, {true, 4, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locking << " " << c.flags);
    set_layer_locking(false);
    makeLayer("Fläche", c.flags, 7);
    set_layer_locking(c.locking);
    {
      LayerEditScope edit("Fläche");
      EXPECT_EQ(group("Fläche", 70) & 4, c.inside);
    }
    EXPECT_EQ(group("Fläche", 70) & 4, c.after);
  }
}

TEST_F(LayersTest, ReliefLayerSwitchesAndStoresTheFlag) {
  // Off: N keeps it off, Return switches it on; on: J switches it off.
  driver_->type("N").enter().type("j");
  cmd_layer_lock();
  EXPECT_FALSE(layer_locking());
  cmd_layer_lock();
  EXPECT_TRUE(layer_locking());
  EXPECT_TRUE(transcript().contains(TranscriptKind::Prompt, "Layersperre aktivieren ? <J>/N;"));
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, (std::string(kRegistryBase) + "Setup").c_str(), 0, KEY_READ, &k),
            ERROR_SUCCESS);
  EXPECT_EQ(reg_query_text(k, "locklayers"), std::optional<std::string>("1"));
  cmd_layer_lock();
  EXPECT_FALSE(layer_locking());
  EXPECT_EQ(reg_query_text(k, "locklayers"), std::optional<std::string>("0"));
  RegCloseKey(k);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Output, "\nLayereinstellung:"));
}

TEST_F(LayersTest, NewLayersCopyTheCurrentOneThawedAndUnlocked) {
  // The current layer: locked, off, in colour 5 with a linetype of its own.
  ResBufPtr linetype(acutBuildList(RTDXF0, "LTYPE", 2, "Strich", 70, 0, 3, "- - -", 72, 65, 73, 2, 40, 1.5,
                                   49, 1.0, 74, 0, 49, -0.5, 74, 0, 0));
  ASSERT_EQ(ads_entmake(linetype.get()), RTNORM);
  makeLayer("Vorlage", 4, -5);
  ads_name record;
  ASSERT_EQ(ads_tblobjname("LAYER", "Vorlage", record), RTNORM);
  ResBufPtr list(ads_entget(record));
  for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 6) rbSetString(rb, "Strich");
  }
  ASSERT_EQ(ads_entmod(list.get()), RTNORM);
  ResBufPtr current(acutBuildList(RTSTR, "Vorlage", 0));
  ASSERT_EQ(ads_setvar("CLAYER", current.get()), RTNORM);
  // The host makes no frozen layer current, but a drawing may hold one.
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, record), Acad::eOk);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
  layer->setIsFrozen(true);
  layer->close();
  ASSERT_EQ(group("Vorlage", 70) & (1 | 4), 1 | 4);

  make_layer_like_current("H\xF6henlinien");
  EXPECT_TRUE(layer_exists("H\xD6HENLINIEN"));
  EXPECT_EQ(group("H\xF6henlinien", 70) & (1 | 4), 0);
  EXPECT_EQ(group("H\xF6henlinien", 62), 5);
  ResBufPtr made(ads_tblsearch("LAYER", "H\xF6henlinien", 0));
  std::string made_linetype;
  for (const resbuf* rb = made.get(); rb; rb = rb->rbnext) {
    if (rb->restype == 2) {
      EXPECT_STREQ(rb->resval.rstring, "H\xF6henlinien");
    }
    if (rb->restype == 6) made_linetype = rb->resval.rstring;
  }
  EXPECT_EQ(made_linetype, "Strich");
  // The current layer stays as it was.
  EXPECT_EQ(group("Vorlage", 70) & (1 | 4), 1 | 4);
  EXPECT_EQ(group("Vorlage", 62), -5);
  // A second call finds the name taken and changes nothing.
  make_layer_like_current("H\xF6henlinien");
  EXPECT_EQ(tbl_name_list("LAYER")->count(), 3);
  // Invalid names make nothing.
  new_layer_like_current("Was?");
  EXPECT_FALSE(layer_exists("Was?"));
  make_layer_like_current(nullptr);
  EXPECT_EQ(tbl_name_list("LAYER")->count(), 3);
}

// The colour a layer draws in, as the layer table states it: an off layer
// keeps its colour negated, a missing layer has none.
TEST_F(LayersTest, LayerColourReadsTheTableWithoutTheOffSign) {
  makeLayer("Wiese", 0, 3);
  makeLayer("Hecke", 0, -30);
  EXPECT_EQ(layer_colour_entry("Wiese"), std::optional<int>(3));
  EXPECT_EQ(layer_colour_entry("HECKE"), std::optional<int>(-30));
  EXPECT_EQ(layer_colour_entry("fehlt"), std::nullopt);
  EXPECT_EQ(layer_colour("Wiese"), 3);
  EXPECT_EQ(layer_colour("Hecke"), 30);
  EXPECT_EQ(layer_colour("fehlt"), 7);
}

TEST_F(LayersTest, TableListsHoldEveryEntryNewestFirst) {
  makeLayer("Äste", 0, 1);
  makeLayer("Wege", 0, 2);
  auto list = tbl_name_list("LAYER");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_STREQ(list->entries[0]->rbnext->resval.rstring, "Wege");
  EXPECT_STREQ(list->entries[1]->rbnext->resval.rstring, "\xC4ste");
  EXPECT_STREQ(list->entries[2]->rbnext->resval.rstring, "0");
  EXPECT_EQ(tbl_name_list(nullptr), nullptr);
  EXPECT_EQ(tbl_name_list("UCS"), nullptr);
}

TEST(TerrainHelpers, ColourIndicesGiveTheirRgb) {
  struct Case {
    int index;
    double r, g, b;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 0, 0}, Case{4, 0, 1, 1}, Case{8, 1, 1, 1},
                        Case{10, 1, 0, 0}, Case{11, 1, 0.5, 0.5}, Case{20, 1, 0.25, 0}, Case{12, 0.65, 0, 0},
                        Case{19, 0.15, 0.075, 0.075}, Case{130, 0, 1, 1}, Case{250, 0.33, 0.33, 0.33},
                        Case{255, 1, 1, 1}, Case{256, 0, 0, 0}, Case{-1, 0, 0, 0}}) {
    double rgb[3];
    aci_to_rgb(c.index, rgb);
    EXPECT_NEAR(rgb[0], c.r, 1e-12) << c.index;
    EXPECT_NEAR(rgb[1], c.g, 1e-12) << c.index;
    EXPECT_NEAR(rgb[2], c.b, 1e-12) << c.index;
  }
}

TEST(TerrainHelpers, ValidNames) {
  EXPECT_TRUE(valid_name("Böschung 2"));
  // The host's rule: what it refuses when a layer is made is refused here.
  for (const char* bad : {"a<b", "a>b", "c:d", "e?", "f|g", "h,i", "j=k", "l/m", "n\\o", "p\"q", "GEL*",
                          "GEL;X", "GEL`X", " GEL", "GEL ", "", "a\tb"}) {
    EXPECT_FALSE(valid_name(bad)) << bad;
  }
  EXPECT_TRUE(valid_name(std::string(255, 'x').c_str()));
  EXPECT_FALSE(valid_name(std::string(256, 'x').c_str()));
  EXPECT_FALSE(valid_name(nullptr));
}

class ErrorLogTest : public test::ShellFixture {
 protected:
  void TearDown() override {
    close_log();
    ShellFixture::TearDown();
  }
};

TEST_F(ErrorLogTest, TheLogLiesBesideTheDrawingAndTheViewerShowsItsLines) {
  EXPECT_EQ(log_path(), home_ / "Plan.LOG");
  EXPECT_FALSE(log_message("\nverloren"));  // no log open: dropped
  ASSERT_TRUE(open_log("wt"));
  EXPECT_TRUE(log_message("Linie %d kreuzt Linie %d\n", 3, 7));
  EXPECT_TRUE(log_message("Höhe fehlt\n"));
  EXPECT_TRUE(close_log());
  EXPECT_FALSE(close_log());
  EXPECT_EQ(test::readBytes(home_ / "Plan.LOG"), "Linie 3 kreuzt Linie 7\r\nH\xF6he fehlt\r\n");

  // A session closes the log on any way out, an exception's included.
  try {
    ErrorLogSession session("at");
    ASSERT_TRUE(session.open());
    EXPECT_TRUE(log_message("Abbruch\n"));
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(log_message("verloren"));
  EXPECT_EQ(test::readBytes(home_ / "Plan.LOG"), "Linie 3 kreuzt Linie 7\r\nH\xF6he fehlt\r\nAbbruch\r\n");
  ASSERT_TRUE(open_log("wt"));
  ASSERT_TRUE(log_message("Linie 3 kreuzt Linie 7\nH\xF6he fehlt\n"));
  close_log();

  driver_->expect("dialog", "Altivex Fehlerlog").click("Cancel");
  EXPECT_EQ(show_log(), 2);
  EXPECT_TRUE(transcript().contains(TranscriptKind::Dialog, "open dialog 169 \"Altivex Fehlerlog\""));
  // The list holds the lines without their line ends.
  CLogFileView view;
  driver_->select("1473", u8s(u8"Höhe fehlt")).click("OK");
  EXPECT_EQ(view.DoModal(), 1);
}

TEST_F(ErrorLogTest, ADrawingNamedLikeALogKeepsItsLogApart) {
  for (const char* name : {"Protokoll.LOG", "notes.log", "a.LoG"}) {
    SCOPED_TRACE(name);
    const std::string drawing = home_ / name;
    test::writeBytes(drawing, "0\nEOF\n");
    AcApDocument* document = acDocManager->ovNewDocument(drawing);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(acDocManager->setCurDocument(document), Acad::eOk);
    EXPECT_EQ(log_path(), drawing + ".LOG");
    ASSERT_TRUE(open_log("wt"));
    EXPECT_TRUE(log_message("Linie %d kreuzt Linie %d\n", 3, 7));
    EXPECT_TRUE(close_log());
    EXPECT_EQ(test::readBytes(drawing), "0\nEOF\n");
    EXPECT_EQ(test::readBytes(drawing + ".LOG"), "Linie 3 kreuzt Linie 7\r\n");
  }
}

}  // namespace
}  // namespace ov::terrain
