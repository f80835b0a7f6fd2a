// The roof elements' layers chosen in the product's layer dialog.
#include <gtest/gtest.h>

#include "framework/tests/CoreFixture.h"
#include "platform/cad/ads/ResBuf.h"
#include "roofoptions/TileCraftSettings.h"

namespace {

class TileCraftLayersTest : public ov::test::CoreFixture {
 protected:
  // The layer dialog on an object answers (key, name, flag, chosen, current layer).
  void answerLayer(const char* key, const char* name, short chosen, short current) {
    fake("Ovax_layerDialog", [key, name, chosen, current] {
      ov::ResBufPtr answer(
          acutBuildList(RTSTR, key, RTSTR, name, RTSHORT, 0, RTSHORT, chosen, RTSHORT, current, 0));
      return acedRetList(answer.get());
    });
  }
};

TEST_F(TileCraftLayersTest, APlainDrawingLayerChosenByNameBecomesTheElementsLayer) {
  RoofElement element{"RH_Sunnyside", {}, ""};
  // The element's descriptor on its object, holding a layer of the layer system.
  element.layer.InitByObject("RH_Sunnyside", "TileCraft", home_.path() + "/", "Ovax_TileCraftOptionsC",
                             false);
  element.layer.Record().layerKey = "DACH_LS";
  element.layer.Record().layerName = "Dach-Layersystem";
  answerLayer("", "MEINDACH", 1, 0);
  chooseElementLayer(element);
  EXPECT_EQ(element.chosenName, "MEINDACH");
  // The dialog shows the chosen layer, and the next run keeps it (a name without a key).
  EXPECT_EQ(element.layer.LayerName(), "MEINDACH");
  EXPECT_EQ(element.layer.LayerKey(), "");

  // Cancelled: nothing changes; the current layer: the name is cleared, the layer shown stays.
  answerLayer("", "ANDERS", 0, 0);
  chooseElementLayer(element);
  EXPECT_EQ(element.chosenName, "MEINDACH");
  EXPECT_EQ(element.layer.LayerName(), "MEINDACH");
  answerLayer("", "MEINDACH", 1, 1);
  chooseElementLayer(element);
  EXPECT_EQ(element.chosenName, "");
  EXPECT_EQ(element.layer.LayerName(), "MEINDACH");
}

}  // namespace
