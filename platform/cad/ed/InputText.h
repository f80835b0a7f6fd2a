// How the host reads typed answers: numbers, distances, angles, points
// (absolute "x,y[,z]", relative "@dx,dy[,dz]", polar "d<a" and "@d<a"),
// entity picks written as "#HANDLE" or "#HANDLE@x,y[,z]", and "^C" for
// Escape. Distances and angles are read in the drawing's current units.
#pragma once

#include <optional>
#include <string>

namespace ov {
struct InputAnswer;
}

namespace ov::input {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// A point from the three reals of an ads point, and back.
inline Point3 toPoint3(const double p[3]) { return {p[0], p[1], p[2]}; }
inline void storePoint(const Point3& p, double out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// A whole-text integer, or nullopt. Range checks are the caller's.
std::optional<long> parseInteger(const std::string& text);
// A whole-text decimal real ("1", "-2.5", ".5", "1e3"), or nullopt.
std::optional<double> parseReal(const std::string& text);
// A distance in the current linear units, or nullopt.
std::optional<double> parseDistance(const std::string& text);
// An angle in the current angular units, in radians as typed (no base angle
// or direction applied), or nullopt.
std::optional<double> parseAngle(const std::string& text);

// A point. `last` is the last point (for '@'); a point typed with two
// coordinates takes `elevation` as its z.
std::optional<Point3> parsePoint(const std::string& text, const Point3& last, double elevation);

// "#1A" or "#1A@10,20[,0]": the handle (upper-case hex) and, when given, the
// pick point.
struct EntityToken {
  std::string handle;
  bool hasPoint = false;
  Point3 point;
};
std::optional<EntityToken> parseEntityToken(const std::string& text);

// "^C", as the host's menu macros write Escape.
bool isCancelToken(const std::string& text);
// Whether an answer cancels its prompt: Escape, or "^C" typed.
bool isCancel(const InputAnswer& answer);

// "x,y,z" with up to 6 decimals, trailing zeros dropped, for transcripts.
std::string formatPoint(const Point3& p);
std::string formatPoint(const double p[3]);
// A real with up to 6 decimals, trailing zeros dropped ("2.5", "10").
std::string formatReal(double v);

}  // namespace ov::input
