// The layout a frame action draws on: found by its name, the model tab
// also by its name in the product's language, made when the drawing has
// none of that name, and the layout active before made current again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frames/core/FrameLayout.h"
#include "framework/tests/DrawingFixture.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/ed/Layouts.h"

namespace {

class FrameLayoutTest : public ov::test::DrawingFixture {
 protected:
  static std::string active() {
    std::string name;
    acedLayoutManager()->getActiveLayoutName(name, true);
    return name;
  }
  static void makeCurrent(const std::string& name) {
    ASSERT_EQ(acedLayoutManager()->setCurrentLayout(name.c_str()), Acad::eOk) << name;
  }
  // The names of the drawing's layouts, sorted.
  std::vector<std::string> layouts() {
    std::vector<std::string> names;
    AcDbDictionary* dict = nullptr;
    if (db()->getLayoutDictionary(dict, AcDb::kForRead) != Acad::eOk) return names;
    std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
    dict->close();
    for (; !it->done(); it->next()) names.push_back(it->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FrameLayoutTest, TheTemplatesLayoutIsCurrentWhileTheSwitchLastsAndTheActiveOneAfterwards) {
  const struct {
    const char* name;
    const char* before;  // active when the switch begins, and again after it
    const char* during;  // current after Enter
  } cases[] = {
      {"Layout1", "Model", "Layout1"},
      {" layout1\t", "Model", "Layout1"},  // outer blanks and letter case do not count
      // The model tab by its name in the product's language: no paper
      // layout "Modell" is made for it.
      {"Modell", "Layout1", "Model"},
      {"Model", "Layout1", "Model"},
      {"", "Layout1", "Layout1"},  // no name: nothing to switch to
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeCurrent(c.before);
    {
      CFrameLayoutSwitch layout(c.name);
      EXPECT_EQ(active(), c.before);  // found or made, not yet current
      layout.Enter();
      EXPECT_EQ(active(), c.during);
    }
    EXPECT_EQ(active(), c.before);
  }
  EXPECT_EQ(layouts(), (std::vector<std::string>{"Layout1", "Model"}));
}

TEST_F(FrameLayoutTest, AMissingLayoutIsMadeAndKeptAndALayoutNamedModellWinsOverTheModelTab) {
  makeCurrent("Model");
  {
    CFrameLayoutSwitch layout("Blatt");
    layout.Enter();
    EXPECT_EQ(active(), "Blatt");
  }
  EXPECT_EQ(active(), "Model");
  EXPECT_EQ(layouts(), (std::vector<std::string>{"Blatt", "Layout1", "Model"}));

  // A drawing with a paper layout of that very name draws there.
  AcDbObjectId layoutId, blockId;
  ASSERT_EQ(acedLayoutManager()->createLayout("Modell", layoutId, blockId), Acad::eOk);
  {
    CFrameLayoutSwitch layout("Modell");
    EXPECT_EQ(layout.Target(), layoutId);
    layout.Enter();
    EXPECT_EQ(active(), "Modell");
  }
  EXPECT_EQ(active(), "Model");
}

}  // namespace
