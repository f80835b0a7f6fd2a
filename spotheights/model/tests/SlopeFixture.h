// A drawing with the product core, the spot-height settings at their
// defaults (read from a file that does not exist) and the drawing's model
// current: the state the module's command works in.
#pragma once

#include <string>
#include <vector>

#include "framework/tests/CoreFixture.h"
#include "platform/cad/db/Entity.h"
#include "spotheights/model/DocData.h"
#include "spotheights/model/PickSession.h"
#include "spotheights/model/Reactors.h"
#include "spotheights/model/SlopeApp.h"
#include "spotheights/model/SlopeConnection.h"
#include "spotheights/model/SlopePoint.h"
#include "spotheights/model/SlopeSettings.h"

namespace ov::test {

class SlopeFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    g_settings.userIniFolder = home_.path() + "/";
    readSettings((home_ / "none.INI").c_str());
    buildAttributeLayerTable();
    g_settings.pointBlockId = g_settings.fixedPointBlockId = AcDbObjectId();
    getDocData(document_);
  }
  void TearDown() override {
    g_docDataList.clear();
    detachReactors(nullptr, true);
    CoreFixture::TearDown();
  }

  CSlopeModel& model() { return g_currentDocData->model; }
  ScopedScriptedDriver driver_;

  // A new point of the model at p, drawn.
  CSlopePoint* addPoint(const AcGePoint3d& p, const std::string& number) {
    auto* point = new CSlopePoint;
    point->setPosition(p);
    point->setAnnotationText(1, number);
    model().m_points.push_back(point);
    point->updateBlockReference(nullptr);
    return point;
  }

  // A drawn connection from a to b (an arc through middle when given).
  CSlopeConnection* connect(CSlopePoint* a, CSlopePoint* b, const AcGePoint3d* middle = nullptr) {
    CSlopeConnection* made = nullptr;
    const int connect = g_settings.ConnectPointsWithLines;
    g_settings.ConnectPointsWithLines = 1;
    connectPoints(b, a, nullptr, made, middle);
    g_settings.ConnectPointsWithLines = connect;
    return made;
  }
};

}  // namespace ov::test
