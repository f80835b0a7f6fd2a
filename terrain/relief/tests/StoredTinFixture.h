// The stored-TIN tests' fixture: the relief module started in a drawing
// read and written as DXF, a surface on a plane over a jittered grid with
// its TIN drawn as faces, and what the tests ask of it.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/cad/ads/EntityList.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/LispRuntime.h"
#include "terrain/commands/LocationCommands.h"
#include "terrain/commands/TinCommands.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/HostUtilities.h"
#include "terrain/host/LayerLock.h"
#include "terrain/host/RegistrySettings.h"
#include "terrain/relief/ReliefShell.h"
#include "terrain/store/DtmData.h"
#include "terrain/store/SurfaceStorage.h"
#include "terrain/store/tests/SurfaceFixture.h"

namespace ov::terrain::test {

inline constexpr const char* kLayer = "GELAENDE";
inline constexpr int kGrid = 6;           // points per side
inline constexpr double kSpacing = 10.0;  // between grid points

inline double plane(double x, double y) { return 100.0 + 0.5 * x + 0.25 * y; }

// What a user's ERASE and relief-regen leave: nothing in memory, the
// surface read again and made current.
inline void regen() {
  switch_drawing_context();  // as the dispatcher finds it for the next call
  cmd_regen();
  ensure_surfaces_read();
  working_surfaces().current = find_surface_by_layer(kLayer);
  transcript().clear();
}

// The entities of the type with DTM0001 data.
inline std::vector<DtmEntityName> entities(const char* type) {
  std::vector<DtmEntityName> names;
  ads_name ent;
  ads_name next;
  for (int status = acdbEntNext(nullptr, next); status == RTNORM; status = acdbEntNext(ent, next)) {
    ent[0] = next[0];
    ent[1] = next[1];
    ResBufPtr list = entget_dtm(ent);
    const resbuf* kind = rb_find(0, list.get());
    if (kind && std::string(kind->resval.rstring) == type && has_dtm_data(list.get()))
      names.push_back(from_name(ent));
  }
  return names;
}

// The survey point nearest the plan position.
inline DtmEntityName point_near(double x, double y) {
  DtmEntityName best;
  double distance = 1e300;
  for (const DtmEntityName& name : entities("POINT")) {
    ResBufPtr list = entget_dtm(name);
    const resbuf* at = rb_find(10, list.get());
    const double d = std::hypot(at->resval.rpoint[0] - x, at->resval.rpoint[1] - y);
    if (d < distance) {
      distance = d;
      best = name;
    }
  }
  return best;
}

inline void erase(const DtmEntityName& name) {
  unlock_layer(kLayer);
  ads_name ent;
  to_name(name, ent);
  ASSERT_EQ(acdbEntDel(ent), RTNORM);
}

inline std::string output() {
  std::string all;
  for (const std::string& text : transcript().texts(TranscriptKind::Output)) all += text;
  return all;
}

// relief-itp's LISP form at (x, y): the height answered, or NAN outside.
inline double height_at(double x, double y) {
  char call[96];
  std::snprintf(call, sizeof call, "(ovt-itp '(%.6f %.6f -1.0))", x, y);
  const lisp::Value value = evaluateLisp(call);
  if (value.kind != lisp::Value::Kind::List || value.items().size() != 3) return NAN;
  const double z = value.items()[2].number();
  return z == -1.0 ? NAN : z;
}

class StoredTinFixture : public SurfaceFixture {
 protected:
  void SetUp() override {
    initHost();
    SurfaceFixture::SetUp();
    registry_settings() = RegistrySettings{};
    relief_entry_point(AcRx::kLoadDwgMsg, nullptr);
    // relief-itp's name belongs to its command row: its LISP form is
    // reached here by a name of its own.
    registerLispBuiltin("ovt-itp", [] {
      LispCallScope call;
      return lisp_project_point();
    });
  }
  void TearDown() override {
    unregisterLispBuiltin("ovt-itp");
    SurfaceFixture::TearDown();
  }

  // A surface on the plane over a grid whose points are moved a little
  // (the same way for one seed), its TIN drawn as faces.
  void add_grid_surface(unsigned seed = 1) {
    DtmSurface* surface = new_surface(kLayer, "Hang");
    ASSERT_NE(surface, nullptr);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-2.0, 2.0);
    DtmPointArray points;
    std::uint32_t id = 0;
    for (int row = 0; row < kGrid; ++row) {
      for (int column = 0; column < kGrid; ++column) {
        DtmPoint& p = points.add();
        p.x = column * kSpacing + jitter(rng);
        p.y = row * kSpacing + jitter(rng);
        p.z = plane(p.x, p.y);
        p.element_id = ++id;
        p.set_integer_number(static_cast<std::int32_t>(id));
      }
    }
    write_points(points, surface->layer, true);
    surface_id(*surface, id);
    working_surfaces().current = surface;
    driver_->enter();  // draw the TIN as faces
    cmd_triangulate();
    ASSERT_TRUE(surface->triangles);
  }
};

}  // namespace ov::terrain::test
