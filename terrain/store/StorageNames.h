// The names a surface stored in the drawing goes by: the application name of
// its extended data and the block of its definition insert.
#pragma once

namespace ov::terrain {

inline constexpr const char* kDtmApp = "DTM0001";
inline constexpr const char* kDefinitionBlock = "DTM_BLK";
// The first 1070 item of a TEXT that is a point number.
inline constexpr int kPointNumberMark = 177;
inline constexpr double kErrorMarkerRadius = 10.0;

}  // namespace ov::terrain
