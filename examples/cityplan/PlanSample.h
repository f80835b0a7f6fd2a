// Urban-planning drawings in the style of the other application, made in the
// working drawing: symbol block references and hatches with "AGR_STADTBAU"
// extended data, boundary polylines their data names, and hatches of the old
// kind (anonymous "*X" blocks with the host's "HATCH" data). The sample plan
// of the examples, the fixtures of the tests and the plans of the benchmark.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan::sample {

// The other application's lines of data ("Kennung=WA", "HANDLE=2F", ...).
using DataLines = std::vector<std::string>;

// A block "name" holding a circle, unless the drawing has one.
void defineSymbolBlock(const std::string& name);
// An INSERT of the block at x,y on the layer, with the data when given.
bool insert(const std::string& block, const std::string& layer, double x, double y, const DataLines& data,
            ads_name result);
// A closed rectangle (LWPOLYLINE) with the data when given.
bool outline(const std::string& layer, double x, double y, double w, double h, const DataLines& data,
             ads_name result);
// A HATCH of the pattern ("SOLID" solid) over the rectangle, with the data.
bool hatch(const std::string& pattern, const std::string& layer, double x, double y, double w, double h,
           const DataLines& data, ads_name result);
// An old-style hatch: a new anonymous block "*X<n>" of lines, and its INSERT
// with the host's "HATCH" data (pattern, scale, angle).
bool oldStyleHatch(const std::string& pattern, const std::string& layer, double scale, double angle, double x,
                   double y, ads_name result);
// Replaces (or adds) one application's data lines on an entity.
bool setData(const ads_name entity, const char* application, const DataLines& lines);
std::string handleOf(const ads_name entity);

// The demonstration plan. What the legend conversion must find in it.
struct DemoPlan {
  int expectedMarks = 0;                     // with both filters on
  int expectedMarksSolid = 0;                // with the solid-hatch filter off
  std::vector<std::string> mappedSymbols;    // handles of INSERTs that get a mark of their own
  std::vector<std::string> kennungSymbols;   // mapped INSERTs whose data has a Kennung
  std::vector<std::string> oldStyleHatches;  // the two identical old-style hatch INSERTs
  std::string solidHatch;                    // the SOLID hatch with a mapped Kennung
  std::string residentialOutline;            // HANDLE of the residential area (WA)
  std::string residentialParcel;             // its HANDLE1
  std::string residentialNote;               // its HANDLE2
  std::string erasedHandle;                  // the HANDLE of the road area, erased
  std::string roadParcel;                    // the road area's HANDLE1
  std::string unconvertedOutline;            // the outline of an area with an unmapped Kennung
};
DemoPlan makeDemoPlan();

// Both plans go with the mapping and legend texts of the shipped library.

// A plan for measuring: symbol INSERTs (every seventh with a Kennung), hatches
// (three of four ANSI31, one SOLID) each naming one outline, and old-style
// hatches in groups of identical ones.
void makeLargePlan(int symbols, int hatches, int oldStyleHatches);

}  // namespace ov::cityplan::sample
