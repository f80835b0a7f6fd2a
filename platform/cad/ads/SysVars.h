// System variables: the host's named settings with their types, defaults,
// read-only flags and where each lives (drawing header, session, user
// profile), one table of values per document, and acedGetVar/acedSetVar on
// the current document's table.
#pragma once

#include "platform/cad/ads/ResBuf.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

enum class SysVarType { Short, Int32, Real, String, Point2d, Point3d };

// Where a variable's value is kept: saved in the drawing header, kept for the
// session only, or kept per user (shared by every document's table).
enum class SysVarScope { Drawing, Session, User };

struct SysVarValue {
  std::int32_t integer = 0;       // Short and Int32
  double real = 0;                // Real
  std::string text;               // String
  std::array<double, 3> point{};  // Point2d (z = 0) and Point3d
};

struct SysVarDef {
  const char* name;  // upper case
  SysVarType type;
  SysVarScope scope;
  bool readOnly;
  SysVarValue defaultValue;
  // Accepted range of a number; a value outside it is refused with RTREJ.
  double minimum;
  double maximum;
  bool minimumExclusive = false;  // e.g. a text size must be above 0
};

// The definition of a variable (name in any letter case), nullptr if unknown.
const SysVarDef* findSysVarDef(std::string_view name);
// Every variable's definition, in alphabetical order of the names.
const std::vector<SysVarDef>& sysVarDefs();
// The result-buffer type of a variable type (RTSHORT, RTLONG, RTREAL, RTSTR,
// RTPOINT, RT3DPOINT).
int sysVarResultType(SysVarType type);

class SysVarTable {
 public:
  using Listener = std::function<void(const SysVarDef&, const SysVarValue&)>;
  // Answers RTNORM to accept a value, or the code to refuse it with.
  using Validator = std::function<int(const SysVarValue&)>;
  using Provider = std::function<SysVarValue()>;

  SysVarTable();

  // The value of a variable; nothing for an unknown name.
  std::optional<SysVarValue> value(std::string_view name) const;
  // Short, Int32 or Real variables as a number; fallback when unknown.
  double number(std::string_view name, double fallback = 0) const;

  // The value into result (type and value; a string is malloc'ed and owned by
  // the caller). RTERROR for an unknown name.
  int get(std::string_view name, resbuf* result) const;
  // Sets a variable as a user or a module does: RTERROR for an unknown name,
  // a read-only variable or a value of the wrong type; RTREJ for a value out
  // of range or refused by the validator. Shorts, longs and reals convert
  // into each other where no information is lost (a real only into an integer
  // variable when it is whole).
  int set(std::string_view name, const resbuf* value);
  // Sets a variable as the host itself does (read-only ones too: the drawing
  // name after a save, the view after a zoom); type and range still checked.
  int assign(std::string_view name, const resbuf* value);
  int assign(std::string_view name, const SysVarValue& value);

  // Called after every successful set or assign, with the new value.
  int addListener(Listener listener);
  void removeListener(int id);
  // Checks values a set brings (an existing layer for CLAYER ...).
  void setValidator(std::string_view name, Validator validator);
  // Supplies a variable's value when it is read (live values owned elsewhere).
  void setProvider(std::string_view name, Provider provider);

  // Every value back to its default (user-scope values are shared and stay).
  void resetToDefaults();

 private:
  int store(const SysVarDef& def, const resbuf* value, bool checkReadOnly);
  std::size_t indexOf(const SysVarDef& def) const;
  void applyRuntimeDefaults();

  std::vector<SysVarValue> values_;
  std::vector<Validator> validators_;
  std::vector<Provider> providers_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

// The table of the current document (by default one process-wide table).
SysVarTable& currentSysVars();
// Makes another table current; nullptr returns to the process-wide table.
void setCurrentSysVars(SysVarTable* table);
// Puts the user-scope values (shared by all tables) back to their defaults.
void resetUserSysVars();

}  // namespace ov

int acedGetVar(const char* name, resbuf* result);
int acedSetVar(const char* name, const resbuf* value);
// The names of the host's system variables that match the wild-card pattern
// (letter case ignored), in the host's order, as a chain of RTSTR result
// buffers the caller releases with acutRelRb; nullptr when none matches.
resbuf* acedGetSysvarList(const char* pattern);

class AcDbDatabase;
// Sets the drawing's modification flag (DBMOD) and answers the old value.
int acdbSetDbmod(AcDbDatabase* db, int newValue);
