#include "platform/cad/ed/Input.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>

#include "platform/base/ScriptedDriver.h"
#include "platform/cad/ads/EntityList.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/HostVars.h"
#include "platform/cad/ed/InputText.h"
#include "platform/cad/ed/Keywords.h"
#include "platform/cad/ed/PointInput.h"

namespace ov {

namespace {

InitGetState g_initGet;
std::string g_lastInput;
// The block name the entity lists had completed when g_lastInput was set:
// a block definition completed since (ENDBLK answered RTKWORD) makes its
// name the host's last keyword input.
std::string g_blockAtLastInput;

double normalizeAngle(double a) {
  a = std::fmod(a, 2 * std::numbers::pi);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

// What a handler makes of one answer.
struct Verdict {
  enum Kind { Accept, Invalid, Reject } kind;
  int rc = RTNORM;
  std::string message;  // Invalid, Reject: printed before asking again
  static Verdict accept(int rc = RTNORM) { return {Accept, rc, {}}; }
  // Not an answer of the wanted kind: with RSG_OTHER it becomes arbitrary input.
  static Verdict invalid(std::string m) { return {Invalid, 0, std::move(m)}; }
  // The right kind but refused by a restriction bit: always asked again.
  static Verdict reject(std::string m) { return {Reject, 0, std::move(m)}; }
};

using Handler = std::function<Verdict(const InputAnswer&, int flags)>;

// The host's prompt loop shared by the numeric, point and keyword inputs.
// `otherAnswersKword`: arbitrary input under RSG_OTHER answers RTKWORD (the
// get functions) or RTNORM with the text (acedGetKword).
int ask(InputKind kind, const char* prompt, const InitGetState& st, const Handler& handle,
        bool otherAnswersKword = true) {
  const KeywordList keywords(st.keywords);
  for (;;) {
    InputRequest request{kind, prompt ? prompt : "", st.keywords, st.flags};
    const InputAnswer a = CommandLineInput::instance().next(request);
    if (input::isCancel(a)) {
      CommandLineInput::instance().clearPending();
      recordHostMessage("*Cancel*");
      return RTCAN;
    }
    const bool typed = a.kind == InputAnswer::Kind::Text;
    if (typed && a.text.empty()) {
      if (!(st.flags & RSG_NONULL)) return RTNONE;
      if (st.flags & RSG_OTHER) {
        setLastInput("");
        return RTSTR;
      }
      continue;
    }
    if (typed) {
      if (const auto global = keywords.match(a.text)) {
        setLastInput(*global);
        return RTKWORD;
      }
    }
    const Verdict v = handle(a, st.flags);
    if (v.kind == Verdict::Accept) return v.rc;
    if (v.kind == Verdict::Invalid && typed && (st.flags & RSG_OTHER)) {
      setLastInput(a.text);
      return otherAnswersKword ? RTKWORD : RTNORM;
    }
    if (!v.message.empty()) recordHostMessage(v.message);
  }
}

std::optional<std::string> checkSign(double v, int flags, bool allowNegCheck) {
  const bool noZero = flags & RSG_NOZERO;
  const bool noNeg = allowNegCheck && (flags & RSG_NONEG);
  if (noZero && noNeg && v <= 0) return std::string("Value must be positive and nonzero.");
  if (noZero && v == 0) return std::string("Value must be nonzero.");
  if (noNeg && v < 0) return std::string("Value must be positive.");
  return std::nullopt;
}

// The point an answer at a point prompt gives, or nullopt when it is none.
std::optional<input::Point3> pointOf(const InputAnswer& a, int flags) {
  const input::Point3 last = hostvars::point("LASTPOINT");
  if (a.kind == InputAnswer::Kind::Text) {
    if (const auto e = input::parseEntityToken(a.text)) {
      if (!e->hasPoint) return std::nullopt;
      return pointinput::resolve(InputAnswer::pick(e->point.x, e->point.y, e->point.z), flags);
    }
    if (const auto p = input::parsePoint(a.text, last, hostvars::real("ELEVATION", 0.0))) return p;
    return pointinput::snapOverride(a.text, flags).point;
  }
  return pointinput::resolve(a, flags);
}

std::string pointMessage(const InitGetState& st) {
  return st.keywords.empty() ? "Invalid point." : "Point or option keyword required.";
}

// A second point for a distance or angle given by two points.
int askSecondPoint(const input::Point3& first, const InitGetState& st, input::Point3& second) {
  ads_point base, out;
  input::storePoint(first, base);
  InitGetState again;
  again.flags = st.flags & ~RSG_OTHER;
  g_initGet = again;
  const int rc = acedGetPoint(base, "Specify second point: ", out);
  if (rc == RTNORM) second = input::toPoint3(out);
  return rc;
}

int copyOut(const std::string& text, char* out, std::size_t bufLen) {
  if (!out || bufLen == 0) return RTERROR;
  const std::size_t n = std::min(text.size(), bufLen - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n < text.size() ? RTINPUTTRUNCATED : RTNORM;
}

int getPointImpl(InputKind kind, const ads_point base, const char* prompt, ads_point result) {
  const InitGetState st = takeInitGet();
  input::Point3 got;
  const int rc = ask(kind, prompt, st, [&](const InputAnswer& a, int flags) {
    const auto p = pointOf(a, flags);
    if (!p) return Verdict::invalid(pointMessage(st));
    got = *p;
    return Verdict::accept();
  });
  if (rc == RTNORM) {
    input::storePoint(got, result);
    hostvars::setPoint("LASTPOINT", got);
  }
  (void)base;
  return rc;
}

enum class AngleKind { Angle, Orient };

int getAngleImpl(AngleKind which, const ads_point base, const char* prompt, ads_real* result) {
  const InitGetState st = takeInitGet();
  const double angBase = hostvars::real("ANGBASE", 0.0);
  const bool clockwise = hostvars::integer("ANGDIR", 0) == 1;
  double direction = 0;
  bool needSecond = false;
  input::Point3 first;
  const InputKind kind = which == AngleKind::Angle ? InputKind::Angle : InputKind::Orient;
  int rc = ask(kind, prompt, st, [&](const InputAnswer& a, int flags) {
    if (a.kind == InputAnswer::Kind::Text) {
      if (const auto t = input::parseAngle(a.text)) {
        if (const auto m = checkSign(*t, flags, false)) return Verdict::reject(*m);
        direction = angBase + (clockwise ? -*t : *t);
        return Verdict::accept();
      }
    }
    const auto p = pointOf(a, flags);
    if (!p) return Verdict::invalid("Requires valid numeric angle or second point.");
    if (!base) {
      first = *p;
      needSecond = true;
      return Verdict::accept();
    }
    direction = std::atan2(p->y - base[1], p->x - base[0]);
    return Verdict::accept();
  });
  if (rc == RTNORM && needSecond) {
    input::Point3 second;
    rc = askSecondPoint(first, st, second);
    if (rc != RTNORM) return rc;
    direction = std::atan2(second.y - first.y, second.x - first.x);
  }
  if (rc != RTNORM) return rc;
  *result = which == AngleKind::Orient ? normalizeAngle(direction) : normalizeAngle(direction - angBase);
  return RTNORM;
}

}  // namespace

InitGetState takeInitGet() {
  InitGetState st = std::move(g_initGet);
  g_initGet = {};
  return st;
}

void setLastInput(const std::string& text) {
  g_lastInput = text;
  g_blockAtLastInput = lastMadeBlockName();
}

}  // namespace ov

using namespace ov;

int acedInitGet(int val, const char* kwl) {
  g_initGet.flags = val;
  g_initGet.keywords = kwl ? kwl : "";
  return RTNORM;
}

int acedGetPoint(const ads_point pt, const char* prompt, ads_point result) {
  if (!result) return RTERROR;
  return getPointImpl(InputKind::Point, pt, prompt, result);
}

int acedGetCorner(const ads_point pt, const char* prompt, ads_point result) {
  if (!pt || !result) return RTERROR;
  return getPointImpl(InputKind::Corner, pt, prompt, result);
}

int acedGetDist(const ads_point pt, const char* prompt, ads_real* result) {
  if (!result) return RTERROR;
  const InitGetState st = takeInitGet();
  double dist = 0;
  bool needSecond = false;
  input::Point3 first;
  auto measure = [&](const input::Point3& a, const input::Point3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = (st.flags & RSG_2D) ? 0.0 : b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  int rc = ask(InputKind::Distance, prompt, st, [&](const InputAnswer& a, int flags) {
    if (a.kind == InputAnswer::Kind::Text) {
      if (const auto d = input::parseDistance(a.text)) {
        if (const auto m = checkSign(*d, flags, true)) return Verdict::reject(*m);
        dist = *d;
        return Verdict::accept();
      }
    }
    const auto p = pointOf(a, flags);
    if (!p) return Verdict::invalid("Requires numeric distance or two points.");
    if (!pt) {
      first = *p;
      needSecond = true;
      return Verdict::accept();
    }
    dist = measure(input::toPoint3(pt), *p);
    if (const auto m = checkSign(dist, flags, true)) return Verdict::reject(*m);
    return Verdict::accept();
  });
  if (rc == RTNORM && needSecond) {
    input::Point3 second;
    rc = askSecondPoint(first, st, second);
    if (rc != RTNORM) return rc;
    dist = measure(first, second);
  }
  if (rc == RTNORM) *result = dist;
  return rc;
}

int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return getAngleImpl(AngleKind::Angle, pt, prompt, result);
}

int acedGetOrient(const ads_point pt, const char* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return getAngleImpl(AngleKind::Orient, pt, prompt, result);
}

int acedGetReal(const char* prompt, ads_real* result) {
  if (!result) return RTERROR;
  const InitGetState st = takeInitGet();
  double value = 0;
  const int rc = ask(InputKind::Real, prompt, st, [&](const InputAnswer& a, int flags) {
    const auto v = a.kind == InputAnswer::Kind::Text ? input::parseReal(a.text) : std::nullopt;
    if (!v) return Verdict::invalid("Requires numeric value.");
    if (const auto m = checkSign(*v, flags, true)) return Verdict::reject(*m);
    value = *v;
    return Verdict::accept();
  });
  if (rc == RTNORM) *result = value;
  return rc;
}

int acedGetInt(const char* prompt, int* result) {
  if (!result) return RTERROR;
  const InitGetState st = takeInitGet();
  int value = 0;
  const int rc = ask(InputKind::Integer, prompt, st, [&](const InputAnswer& a, int flags) {
    const auto v = a.kind == InputAnswer::Kind::Text ? input::parseInteger(a.text) : std::nullopt;
    if (!v) return Verdict::invalid("Requires an integer value.");
    if (*v < -32768 || *v > 32767) return Verdict::reject("Requires an integer between -32768 and 32767.");
    if (const auto m = checkSign(static_cast<double>(*v), flags, true)) return Verdict::reject(*m);
    value = static_cast<int>(*v);
    return Verdict::accept();
  });
  if (rc == RTNORM) *result = value;
  return rc;
}

int acedGetString(int cronly, const char* prompt, char* result) {
  return acedGetString(cronly, prompt, result, kAdsMaxInput + 1);
}

int acedGetString(int cronly, const char* prompt, char* result, std::size_t bufLen) {
  if (!result || bufLen == 0) return RTERROR;
  takeInitGet();  // acedGetString takes no restrictions but uses them up
  InputRequest request{InputKind::String, prompt ? prompt : "", {}, 0};
  const InputAnswer a = CommandLineInput::instance().next(request, cronly != 0);
  if (input::isCancel(a)) {
    CommandLineInput::instance().clearPending();
    recordHostMessage("*Cancel*");
    return RTCAN;
  }
  std::string text = a.text;
  if (a.kind == InputAnswer::Kind::Point) text = input::formatPoint(a.point);
  return copyOut(text, result, bufLen);
}

int acedGetKword(const char* prompt, char* result) { return acedGetKword(prompt, result, kAdsMaxInput + 1); }

int acedGetKword(const char* prompt, char* result, std::size_t bufLen) {
  if (!result || bufLen == 0) return RTERROR;
  const InitGetState st = takeInitGet();
  result[0] = '\0';
  const int rc = ask(
      InputKind::Keyword, prompt, st,
      [&](const InputAnswer&, int) { return Verdict::invalid("Invalid option keyword."); },
      /*otherAnswersKword=*/false);
  if (rc == RTKWORD) return copyOut(g_lastInput, result, bufLen);
  if (rc == RTNORM) return copyOut(g_lastInput, result, bufLen);  // arbitrary input under RSG_OTHER
  if (rc == RTSTR) return copyOut("", result, bufLen);
  return rc;
}

int acedGetInput(char* str) { return acedGetInput(str, kAdsMaxInput + 1); }

int acedGetInput(char* str, std::size_t bufLen) {
  if (!str) return RTERROR;
  if (lastMadeBlockName() != g_blockAtLastInput) setLastInput(lastMadeBlockName());
  return copyOut(g_lastInput, str, bufLen);
}

int acedUsrBrk() {
  auto* scripted = dynamic_cast<ScriptedDriver*>(&driver());
  if (!scripted || !scripted->front()) return 0;
  const ScriptItem& front = *scripted->front();
  if (front.kind != ScriptItem::Kind::Input) return 0;
  if (!input::isCancel(front.input)) return 0;
  driver().input({InputKind::Command, "user break", {}, 0});
  recordHostMessage("*Cancel*");
  return 1;
}
