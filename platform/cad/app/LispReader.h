// The small part of LISP that scripts use to call functions: literals
// (integers, reals, strings with escapes, nil, T), quoted data ('x and
// (quote x)), lists and dotted pairs, calls with nested calls as arguments,
// (setq var expr ...) for values used later, (progn ...), (list ...), and
// whatever functions the host and the modules define ((command ...) among
// them). Symbols are read without regard to case.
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
  // Calls the function of that name (upper case) with evaluated arguments;
  // nullopt when there is no such function. Throws EvalError when it fails.
  virtual std::optional<Value> call(const std::string& name, const std::vector<Value>& args) = 0;
};

// Evaluates one expression. Throws EvalError.
Value evaluate(const Value& form, Environment& env);

}  // namespace ov::lisp
