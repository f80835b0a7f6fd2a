// The host side of LISP: each document's function table and variables,
// calling functions by name, built-in C++ functions, and evaluating the
// LISP a script types at the command line.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/app/LispReader.h"

class AcApDocument;

namespace ov {

class Module;

struct LispFunction {
  std::string name;  // as defined
  Module* owner;     // null for functions the host defines itself
  int code;
};

// One document's LISP: its defined functions, bound C++ functions and
// variables.
// A C++ function that takes its arguments as LISP values instead of
// result buffers (it may use them up) and sets its answer; it answers
// RTNORM, or RTERROR when it fails. A script's call hands it the values as
// evaluated, so a long quoted list never becomes a chain of buffers first.
using LispValueFunction = int (*)(std::vector<lisp::Value>&& args, lisp::Value& answer);

struct LispContext {
  std::map<std::string, LispFunction> functions;  // key: upper-case name
  std::map<std::pair<const Module*, int>, int (*)()> bound;
  std::map<std::pair<const Module*, int>, LispValueFunction> boundToValues;
  std::map<std::string, lisp::Value> variables;     // key: upper-case name
  std::map<std::string, lisp::Definition> defined;  // DEFUN's; key: upper-case name
};

// The context of a document (null: the one used while no drawing is open).
LispContext& lispContext(const AcApDocument* doc);
void dropLispContext(const AcApDocument* doc);
// The document acedDefun defines into.
const AcApDocument* lispTargetDocument();

// Makes acedDefun define into doc while it lives (drawing messages).
class LispTargetScope {
 public:
  explicit LispTargetScope(const AcApDocument* doc);
  ~LispTargetScope();
  LispTargetScope(const LispTargetScope&) = delete;
  LispTargetScope& operator=(const LispTargetScope&) = delete;

 private:
  const AcApDocument* previous_;
  bool hadTarget_;
};

// Binds a function of values to a code of the current module, as
// acedRegFunc binds one that reads buffers (null unbinds it). Its arguments
// and answer are the values a chain of buffers reads back as: a symbol as
// a string, an empty list as nil.
int bindLispValueFunction(LispValueFunction fn, int fcode);

// Removes every definition a module made, in every document.
void removeLispFunctionsOf(const Module* module);

// Built-in functions of the host and the product-core stand-in: they read
// their arguments with acedGetArgs and answer with acedRet..., like a
// module's function. A module's definition of the same name wins.
using LispBuiltin = std::function<int()>;
void registerLispBuiltin(const std::string& name, LispBuiltin fn);
void unregisterLispBuiltin(const std::string& name);

// Whether a function of that name exists for the current document (a
// module's, a script's DEFUN or a built-in).
bool lispFunctionExists(const std::string& name);
// Calls a function: found is false when there is none. Answers the
// function's result code; result gets its value (void as RTVOID, a list as
// RTLB ... RTLE, nothing set as RTNIL).
int invokeLisp(const std::string& name, ResBufPtr args, ResBufPtr& result, bool& found);

// Evaluates LISP text in the current document (every expression; the value
// of the last). Throws lisp::ReadError or lisp::EvalError.
lisp::Value evaluateLisp(const std::string& text);

}  // namespace ov
