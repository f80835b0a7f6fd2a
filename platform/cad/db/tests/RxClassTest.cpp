#include "platform/cad/db/RxClass.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/cad/db/Arc.h"
#include "platform/cad/db/Line.h"

namespace {

class Protocol : public AcRxObject {
  OV_RX_DECLARE(Protocol)
};
OV_RX_DEFINE(Protocol, AcRxObject, "")

class OtherProtocol : public AcRxObject {
  OV_RX_DECLARE(OtherProtocol)
};
OV_RX_DEFINE(OtherProtocol, AcRxObject, "")

class RxClassTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (AcRxClass* cls : {AcDbCurve::desc(), AcDbLine::desc(), AcDbArc::desc()}) {
      cls->delX(Protocol::desc());
      cls->delX(OtherProtocol::desc());
    }
  }
  Protocol forCurves, forLines;
};

TEST_F(RxClassTest, ExtensionsAreInheritedUntilADerivedClassHasItsOwn) {
  EXPECT_EQ(AcDbCurve::desc()->addX(Protocol::desc(), &forCurves), nullptr);
  AcDbLine line;
  AcDbArc arc;
  EXPECT_EQ(line.x(Protocol::desc()), &forCurves);
  EXPECT_EQ(arc.x(Protocol::desc()), &forCurves);  // two levels down
  EXPECT_EQ(line.x(OtherProtocol::desc()), nullptr);
  EXPECT_EQ(AcDbEntity::desc()->queryX(Protocol::desc()), nullptr);  // never upwards

  AcDbLine::desc()->addX(Protocol::desc(), &forLines);
  EXPECT_EQ(line.x(Protocol::desc()), &forLines);
  EXPECT_EQ(arc.x(Protocol::desc()), &forCurves);

  // Removing the line's own extension uncovers the inherited one again.
  EXPECT_EQ(AcDbLine::desc()->delX(Protocol::desc()), &forLines);
  EXPECT_EQ(AcDbLine::desc()->delX(Protocol::desc()), nullptr);
  EXPECT_EQ(line.x(Protocol::desc()), &forCurves);
}

TEST_F(RxClassTest, AddingAnswersTheReplacedExtensionAndIgnoresNulls) {
  EXPECT_EQ(AcDbLine::desc()->addX(Protocol::desc(), &forCurves), nullptr);
  EXPECT_EQ(AcDbLine::desc()->addX(Protocol::desc(), &forLines), &forCurves);
  EXPECT_EQ(AcDbLine::desc()->addX(Protocol::desc(), nullptr), nullptr);
  EXPECT_EQ(AcDbLine::desc()->addX(nullptr, &forLines), nullptr);
  EXPECT_EQ(AcDbLine::desc()->queryX(Protocol::desc()), &forLines);
  EXPECT_EQ(AcDbLine::desc()->queryX(nullptr), nullptr);
}

TEST_F(RxClassTest, ADeletedClassLeavesTheRegistryWithItsExtensions) {
  // The class lives in storage of its own, so that a class made again in
  // the same place would find an extension left behind.
  alignas(AcRxClass) unsigned char storage[sizeof(AcRxClass)];
  auto* protocol = new (storage) AcRxClass("ModuleSnapInfo", AcRxObject::desc());
  EXPECT_EQ(AcRxClass::byName("ModuleSnapInfo"), protocol);
  AcDbEntity::desc()->addX(protocol, &forCurves);
  AcDbLine line;
  EXPECT_EQ(line.x(protocol), &forCurves);
  protocol->~AcRxClass();
  EXPECT_EQ(AcRxClass::byName("ModuleSnapInfo"), nullptr);
  // The next load registers the name again and finds no extension of old.
  auto* again = new (storage) AcRxClass("ModuleSnapInfo", AcRxObject::desc());
  EXPECT_EQ(AcRxClass::byName("ModuleSnapInfo"), again);
  EXPECT_EQ(line.x(again), nullptr);
  again->~AcRxClass();
}

}  // namespace
