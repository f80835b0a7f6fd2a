// The INI text kept in one application's extended data of an entity.
#include "cityplan/IniFileDwg.h"

#include <gtest/gtest.h>

#include "cityplan/tests/CityPlanFixture.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"

namespace ov::cityplan {
namespace {

using test::xdataLines;
using test::xdataStrings;

// Checks the INI record on a single line entity made anew for each test. A record is read when the
// object is constructed from an entity name or a handle, changed in memory by SetValue, and stored
// by WriteXData or, if asked for, by the destructor. The tests compare the stored strings
// themselves, so the order of lines and the enclosing braces count too.
class IniFileDwgTest : public test::CityPlanFixture {
 protected:
  void SetUp() override {
    CityPlanFixture::SetUp();
    const ads_point a = {0, 0, 0};
    const ads_point b = {10, 0, 0};
    test::makeEntity(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0), line_);
  }
  void attach(const ads_name entity, const char* application, const std::vector<std::string>& lines) {
    ResBufPtr list(acdbEntGet(entity));
    // The chain becomes part of the entity's list, which then frees it; release() keeps it from
    // being freed twice.
    rbLast(list.get())->rbnext = xdataLines(application, lines).release();
    ASSERT_EQ(acdbEntMod(list.get()), RTNORM);
  }
  std::string handleOf(const ads_name entity) {
    ResBufPtr list(acdbEntGet(entity));
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
      if (rb->restype == 5) return rb->resval.rstring;
    }
    return "";
  }
  ads_name line_ = {0, 0};
};

TEST_F(IniFileDwgTest, ReadsTheLinesOfItsApplicationAndWritesThemBackStringForString) {
  attach(line_, "AGR_STADTBAU",
         {"Kennung=12", "HANDLE=1F", "Kommentar ohne Gleichheitszeichen", "[Zweite]", "Ort = Köln"});
  // acdbEntMod replaces only the data of applications named in its list, so the first record stays
  // in place.
  attach(line_, "ANDERE", {"x=1"});
  COVAX_IniFileDwg data(line_, "AGR_STADTBAU");
  EXPECT_TRUE(data.ok());
  std::string value;
  // The empty section stands for the lines before the first heading. Section and key names match
  // regardless of case.
  EXPECT_TRUE(data.GetValue("", "KENNUNG", value));
  EXPECT_EQ(value, "12");
  EXPECT_TRUE(data.GetValue("zweite", "Ort", value));
  EXPECT_EQ(value, "Köln");

  data.SetValue("", "Nutzung", "Grünflächen");
  EXPECT_TRUE(data.WriteXData());
  EXPECT_FALSE(data.dirty());
  // The lines are rebuilt from what was parsed: the one without an equals sign returns as an empty
  // string, the blanks around "=" are gone, and the new key ends its own section, ahead of
  // "[Zweite]".
  EXPECT_EQ(xdataStrings(line_, "AGR_STADTBAU"),
            (std::vector<std::string>{"{", "Kennung=12", "HANDLE=1F", "", "Nutzung=Grünflächen", "[Zweite]",
                                      "Ort=Köln", "}"}));
  EXPECT_EQ(xdataStrings(line_, "ANDERE"), (std::vector<std::string>{"{", "x=1", "}"}));
}

TEST_F(IniFileDwgTest, AnEntityWithoutDataReadsEmptyAndGetsItsDataOnTheFirstWrite) {
  COVAX_IniFileDwg usage(line_, "OVAX_SB_NUTZUNG");
  EXPECT_TRUE(usage.ok());
  EXPECT_TRUE(usage.sections().empty());
  EXPECT_FALSE(usage.WriteXData());  // nothing to write
  usage.SetValue("", "Nutzung", "Wald");
  // An empty value is still a value and is stored as "Leer=".
  usage.SetValue("", "Leer", "");
  EXPECT_TRUE(usage.WriteXData());
  EXPECT_EQ(xdataStrings(line_, "OVAX_SB_NUTZUNG"),
            (std::vector<std::string>{"{", "Nutzung=Wald", "Leer=", "}"}));
  EXPECT_EQ(usage.className(), std::string("COVAX_IniFileDwg"));

  // The same record by the entity's handle, and kept through a drawing file.
  const std::string file = home_ / "usage.dxf";
  ASSERT_EQ(document_->database()->saveAs(file.c_str()), Acad::eOk);
  // Entity names hold only while the drawing is open, so the handle, which is saved in the file,
  // is taken before closing.
  const std::string handle = handleOf(line_);
  acDocManager->ovCloseAll();
  std::string error;
  ASSERT_NE(acDocManager->ovOpenDocument(file, &error), nullptr) << error;
  const COVAX_IniFileDwg reread(handle, "OVAX_SB_NUTZUNG");
  std::string value;
  EXPECT_TRUE(reread.GetValue("", "nutzung", value));
  EXPECT_EQ(value, "Wald");
}

TEST_F(IniFileDwgTest, HandlesOfNoEntityOrOfAnErasedOneLeaveItNotOk) {
  const std::string handle = handleOf(line_);
  ASSERT_EQ(acdbEntDel(line_), RTNORM);
  // The handle of the erased line is well formed but must be refused like an unknown or an empty
  // one.
  for (const std::string& h : {handle, std::string("FFFFF"), std::string("")}) {
    COVAX_IniFileDwg data(h, "OVAX_SB_NUTZUNG");
    EXPECT_FALSE(data.ok()) << h;
    // Setting a value does not make the object usable; the write still returns false.
    data.SetValue("", "Nutzung", "x");
    EXPECT_FALSE(data.WriteXData()) << h;
  }
  // An empty application name is refused with an alert.
  const COVAX_IniFileDwg none(line_, "");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(alerts(), (std::vector<std::string>{" * Appid Name fehlt! *"}));
}

TEST_F(IniFileDwgTest, WriteOnCloseStoresAChangedRecord) {
  {
    COVAX_IniFileDwg usage(line_, "OVAX_SB_NUTZUNG");
    usage.setWriteOnClose(true);
    usage.SetValue("Sek", "a", "1");
  }
  // The inner block has ended, so the destructor has stored the record without a call to
  // WriteXData.
  EXPECT_EQ(xdataStrings(line_, "OVAX_SB_NUTZUNG"), (std::vector<std::string>{"{", "[Sek]", "a=1", "}"}));
}

}  // namespace
}  // namespace ov::cityplan
