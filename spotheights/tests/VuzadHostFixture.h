// The stage of the spot-height module's console-host tests: ovhost run on a
// script, the saved drawing read back, and what stands in it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/tests/TestSupport.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/Arc.h"
#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Dictionary.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/Polyline.h"
#include "platform/cad/db/Polyline2d.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Text.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/win/CodePage.h"

namespace ov::test {
namespace {

// The script of one pick run of the command: the CREATE page (the palette
// opens on the page it was left on), the input dialog off, the palette's
// options set, the picks (one input a line, an empty line ends the run),
// then the palette closed by a button.
std::string pickRun(const std::string& picks, const std::string& options = "", const char* close = "Cancel") {
  return "OVAX_3Dfall\n@select 3311 Create\n@set 1011 off\n" + options + "@click 1009\n" + picks + "@click " +
         close + "\n";
}

// Opens each object an iterator walks (a polyline's vertices, a block
// reference's attributes) for read, shows it to visit and closes it; then
// deletes the iterator.
template <class T, class Visit>
void forEachOpened(AcDbObjectIterator* it, Visit visit) {
  for (; !it->done(); it->step()) {
    T* object = nullptr;
    if (acdbOpenObject(object, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    visit(object);
    object->close();
  }
  delete it;
}

class VuzadHostTest : public ::testing::Test {
 protected:
  // Runs ovhost with the module on drawing in, saving to out (options such
  // as "--calls " go before the drawing). Every drawing a run saves, in
  // every flow of these tests, names each point once.
  ProgramRun ovhost(const std::string& script, const std::string& in, const std::string& out,
                    const std::string& options = "") {
    writeBytes(home_ / "run.scr", script);
    ProgramRun run =
        runProgram(std::string(OVHOST_PATH) + " --home " + home_ / "home" + " --load Vuzad --script " +
                   home_ / "run.scr" + " -o " + out + " " + options + in);
    // Exit status 0: the run saved the drawing.
    if (run.status == 0) {
      auto db = std::make_unique<AcDbDatabase>(false, true);
      DxfReadReport report;
      if (readDxf(out, *db, report)) expectNamesOnce(*db, out);
    }
    return run;
  }

  // A saved drawing opens again in a session of its own (and the drawing
  // that session saves names each point once).
  void reopens(const std::string& drawing) {
    const ProgramRun again = ovhost("", drawing, home_ / "reopened.dxf");
    EXPECT_EQ(again.status, 0) << again.output;
  }

  // The first run of most tests: points 100 and 101 joined by a line, saved as first.dxf.
  ProgramRun firstRun() {
    return ovhost(pickRun("0,0,10\n10,0,9\n\n", "@set 1017 100\n"), home_ / "new.dxf", home_ / "first.dxf");
  }

  // The handle of the point block at a position in a saved drawing.
  std::string pointAt(const std::string& drawing, const AcGePoint3d& at) {
    auto db = load(drawing);
    return handleOf<AcDbBlockReference>(*db,
                                        [&](AcDbBlockReference* r) { return r->position().isEqualTo(at); });
  }

  // The saved drawing, read back as the next session would: without repairs,
  // and (whatever flow made it) with every point name once.
  std::unique_ptr<AcDbDatabase> load(const std::string& path) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    DxfReadReport report;
    EXPECT_TRUE(readDxf(path, *db, report)) << report.error;
    EXPECT_EQ(report.notes.repairs(), 0u)
        << path << ": " << (report.notes.list().empty() ? "" : report.notes.list().front().text);
    expectNamesOnce(*db, path);
    return db;
  }

  // Every point block of the module in a drawing holds a name no other holds
  // (unless the test's settings make every new point take the same number).
  void expectNamesOnce(AcDbDatabase& db, const std::string& path) {
    if (sameNamesAllowed_) return;
    std::map<std::string, int> names;
    for (AcDbBlockReference* reference : all<AcDbBlockReference>(db)) {
      if (hasModuleData(reference))
        forEachOpened<AcDbAttribute>(reference->attributeIterator(), [&](AcDbAttribute* a) {
          if (ov::utf8EqualNoCase(a->tag(), "name")) ++names[a->textString()];
        });
      reference->close();
    }
    for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << path << ": point name " << name;
  }

  // Where every model-space entity stands, by handle: its class and the
  // numbers that place and size it (texts and attributes with their words).
  std::map<std::string, std::string> places(AcDbDatabase& db) {
    std::map<std::string, std::string> found;
    for (AcDbEntity* e : all<AcDbEntity>(db, false)) {
      found[e->objectId().handle().text()] = describe(e);
      e->close();
    }
    return found;
  }

  static std::string describe(AcDbEntity* e) {
    std::string text = e->isA()->name();
    const auto put = [&](const AcGePoint3d& p) {
      char buffer[96];
      std::snprintf(buffer, sizeof buffer, " (%.9g,%.9g,%.9g)", p.x, p.y, p.z);
      text += buffer;
    };
    const auto number = [&](double v) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, " %.9g", v);
      text += buffer;
    };
    if (auto* line = AcDbLine::cast(e)) {
      put(line->startPoint());
      put(line->endPoint());
    } else if (auto* arc = AcDbArc::cast(e)) {
      put(arc->center());
      number(arc->radius());
      number(arc->startAngle());
      number(arc->endAngle());
    } else if (auto* arrow = AcDbPolyline::cast(e)) {
      for (unsigned i = 0; i < arrow->numVerts(); ++i) {
        AcGePoint3d p;
        arrow->getPointAt(i, p);
        put(p);
      }
    } else if (auto* curve = AcDb3dPolyline::cast(e)) {
      forEachOpened<AcDb3dPolylineVertex>(curve->vertexIterator(),
                                          [&](AcDb3dPolylineVertex* v) { put(v->position()); });
    } else if (auto* t = AcDbText::cast(e)) {
      text += " " + t->textString();
      put(t->position());
      put(t->alignmentPoint());
      number(t->rotation());
      number(t->height());
    } else if (auto* reference = AcDbBlockReference::cast(e)) {
      put(reference->position());
      forEachOpened<AcDbAttribute>(reference->attributeIterator(), [&](AcDbAttribute* a) {
        text += " " + a->textString();
        put(a->position());
        number(a->height());
      });
    }
    return text;
  }

  // The entries in which two sets of places differ, one a line; empty when they agree.
  static std::string differences(const std::map<std::string, std::string>& got,
                                 const std::map<std::string, std::string>& want) {
    std::string lines;
    for (const auto& [handle, place] : want)
      if (auto it = got.find(handle); it == got.end() || it->second != place)
        lines += handle + ": " + (it == got.end() ? "missing" : it->second) + "\n   wanted " + place + "\n";
    for (const auto& [handle, place] : got)
      if (!want.count(handle)) lines += handle + ": " + place + "\n   not wanted\n";
    return lines;
  }

  // The handle of the first model-space entity of a class that passes the test.
  template <class T>
  std::string handleOf(AcDbDatabase& db, const std::function<bool(T*)>& wanted) {
    std::string handle;
    for (T* entity : all<T>(db)) {
      if (handle.empty() && wanted(entity)) handle = entity->objectId().handle().text();
      entity->close();
    }
    return handle;
  }

  // The model-space entities of a class.
  template <class T>
  std::vector<T*> all(AcDbDatabase& db, bool exactClass = true) {
    std::vector<T*> found;
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      if (T* typed = T::cast(entity); typed && (!exactClass || entity->isA() == T::desc()))
        found.push_back(typed);
      else
        entity->close();
    }
    delete it;
    space->close();
    return found;
  }
  template <class T>
  void closeAll(const std::vector<T*>& objects) {
    for (T* o : objects) o->close();
  }

  std::vector<std::string> attributes(AcDbBlockReference* reference) {
    std::vector<std::string> texts;
    forEachOpened<AcDbAttribute>(reference->attributeIterator(),
                                 [&](AcDbAttribute* a) { texts.push_back(a->textString()); });
    return texts;
  }

  // The point blocks: position and attributes (height, name), in drawing order.
  std::vector<std::pair<AcGePoint3d, std::vector<std::string>>> pointBlocks(AcDbDatabase& db) {
    std::vector<std::pair<AcGePoint3d, std::vector<std::string>>> found;
    for (AcDbBlockReference* reference : all<AcDbBlockReference>(db)) {
      found.emplace_back(reference->position(), attributes(reference));
      reference->close();
    }
    return found;
  }

  static bool hasModuleData(AcDbObject* object) {
    ResBufPtr data(object->xData(nullptr));
    for (const resbuf* rb = data.get(); rb; rb = rb->rbnext)
      if (rb->restype == 1001 && std::string(rb->resval.rstring).rfind("Ovax_Slo_", 0) == 0) return true;
    return false;
  }

  std::vector<std::string> groupNames(AcDbDatabase& db) {
    std::vector<std::string> names;
    AcDbRegAppTable* table = nullptr;
    db.getRegAppTable(table, AcDb::kForRead);
    AcDbRegAppTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getRecordId(id);
      const std::string name = AcDbDatabase::ovRecordName(id);
      if (name.rfind("Ovax_Slo_", 0) == 0) names.push_back(name);
    }
    delete it;
    table->close();
    return names;
  }

  std::int32_t startPointNumber(AcDbDatabase& db) {
    AcDbDictionary* nod = nullptr;
    db.getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbObjectId dictId;
    nod->getAt("OVAX_3DFALL_DICT", dictId);
    nod->close();
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return -1;
    AcDbObjectId recordId;
    dict->getAt("STARTPOINTNUMBER", recordId);
    dict->close();
    AcDbXrecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return -1;
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    record->close();
    ResBufPtr owned(chain);
    return chain && chain->restype == 90 ? static_cast<std::int32_t>(chain->resval.rlong) : -1;
  }

  ScratchFolder home_;
  // Set by a test whose settings turn off counting up the point numbers:
  // then every new point of a run takes the starting number.
  bool sameNamesAllowed_ = false;
};

}  // namespace
}  // namespace ov::test
