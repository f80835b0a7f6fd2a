// The small part of LISP that scripts use to call functions: literals
// (integers, reals, strings with escapes, nil, T), quoted data ('x and
// (quote x)), lists and dotted pairs, calls with nested calls as arguments,
// (setq var expr ...) for values used later, (progn ...), (list ...),
// (defun name (args / locals) body...) for functions of the script's own,
// and whatever functions the host and the modules define ((command ...)
// among them). Symbols are read without regard to case.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cad/app/LispValue.h"

namespace ov::lisp {

// A malformed text ("; error: malformed string on input").
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An error while evaluating ("; error: no function definition: FOO").
class EvalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How deeply lists and quotes may nest in a text read.
inline constexpr int kMaxNesting = 256;

// Every expression of a text, as data. Throws ReadError, also for a text
// nested deeper than kMaxNesting.
std::vector<Value> readAll(const std::string& text);
// True when no list or string is left open at the end of the text.
bool isComplete(const std::string& text);

// What evaluation asks of the host.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual Value variable(const std::string& name) = 0;  // nil when unset
  virtual void setVariable(const std::string& name, const Value& value) = 0;
  // Calls the function of that name (upper case) with evaluated arguments,
  // which it may use up; nullopt when there is no such function. Throws
  // EvalError when it fails.
  virtual std::optional<Value> call(const std::string& name, std::vector<Value>&& args) = 0;
  // Defines (or replaces) a function of the script. Throws EvalError when
  // the environment keeps no such functions.
  virtual void define(const std::string& name, const std::vector<std::string>& params,
                      const std::vector<std::string>& locals, const std::vector<Value>& body);
};

// A function defined by DEFUN: its parameters, its local variables (after
// "/") and the expressions of its body.
struct Definition {
  std::vector<std::string> params;
  std::vector<std::string> locals;
  std::vector<Value> body;
};

// Calls a defined function with evaluated arguments: the parameters and
// locals are bound for the call (locals to nil) and get their former values
// back afterwards; the value is the body's last. Throws EvalError for a
// wrong number of arguments.
Value callDefinition(const std::string& name, const Definition& fn, const std::vector<Value>& args,
                     Environment& env);

// Evaluates one expression. Throws EvalError.
Value evaluate(const Value& form, Environment& env);
// The same for an expression the caller gives up (a line just read): its
// quoted parts are moved into the values and arguments made of them, not
// copied, so a long quoted list is held once while a function works on it.
Value evaluate(Value&& form, Environment& env);

}  // namespace ov::lisp
