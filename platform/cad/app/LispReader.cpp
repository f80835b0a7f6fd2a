#include "platform/cad/app/LispReader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"

namespace ov::lisp {

namespace {

// The blanks of the "C" locale, tested inline: the reader asks for every
// character of a script's long lines.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  std::vector<Value> readAll() {
    std::vector<Value> out;
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) return out;
      if (s_[pos_] == ')') fail("extra right paren on input");
      out.push_back(read());
    }
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { throw ReadError(why); }

  void skipBlanks() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ';') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '|') {  // ;| block comment |;
          const auto end = s_.find("|;", pos_ + 2);
          pos_ = end == std::string::npos ? s_.size() : end + 2;
        } else {
          while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        }
        continue;
      }
      if (!isBlank(c)) return;
      ++pos_;
    }
  }

  Value read() {
    Value v;
    read(v);
    return v;
  }

  // Reads the next expression into out (a nil value): an item is read in
  // its place, not moved there once more.
  void read(Value& out) {
    // Each level of lists and quotes is a level of the reader, the evaluator
    // and the printer: a limit keeps a runaway text from using up the stack.
    if (depth_ >= kMaxNesting)
      fail("too deeply nested on input (more than " + std::to_string(kMaxNesting) + " levels)");
    struct Level {
      int& depth;
      explicit Level(int& d) : depth(++d) {}
      ~Level() { --depth; }
    } level(depth_);
    skipBlanks();
    if (pos_ >= s_.size()) fail("malformed list on input");
    const char c = s_[pos_];
    if (c == ')') fail("misplaced right paren on input");
    if (c == '(') {
      ++pos_;
      out = readList();
      return;
    }
    if (c == '\'') {
      ++pos_;
      // Built in place: an initializer list would copy the quoted tree.
      std::vector<Value> quoted;
      quoted.reserve(2);
      quoted.push_back(Value::symbol("QUOTE"));
      read(quoted.emplace_back());
      out = Value::list(std::move(quoted));
      return;
    }
    if (c == '"') {
      readString(out);
      return;
    }
    out = readAtom();
  }

  // A list's items gather in the scratch of its level and move into a
  // vector of their exact count at the closing paren: a long quoted list of
  // rows is held without the spare capacity growth by doubling leaves.
  Value readList() {
    const std::size_t level = static_cast<std::size_t>(depth_);
    if (scratch_.size() <= level) scratch_.resize(level + 1);
    scratch_[level].clear();
    auto gathered = [&](bool dotted) {
      std::vector<Value>& items = scratch_[level];
      Value list = Value::list(
          std::vector<Value>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())),
          dotted);
      items.clear();
      return list;
    };
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) fail("malformed list on input");
      if (s_[pos_] == ')') {
        ++pos_;
        if (scratch_[level].empty()) return Value::nil();
        return gathered(false);
      }
      if (s_[pos_] == '.' && isDelimiter(pos_ + 1)) {
        if (scratch_[level].empty()) fail("misplaced dot on input");
        ++pos_;
        read(scratch_[level].emplace_back());
        skipBlanks();
        if (pos_ >= s_.size() || s_[pos_] != ')') fail("misplaced dot on input");
        ++pos_;
        return gathered(true);
      }
      // Read in its place among the level's items: a nested list may grow
      // the scratch levels, which moves each level's vector but never the
      // items it holds.
      read(scratch_[level].emplace_back());
    }
  }

  bool isDelimiter(std::size_t at) const {
    if (at >= s_.size()) return true;
    const char c = s_[at];
    return isBlank(c) || c == '(' || c == ')' || c == '\'' || c == '"' || c == ';';
  }

  // The string's text goes straight into the value.
  void readString(Value& v) {
    ++pos_;
    v = Value::string({});
    std::string& out = v.mutableText();
    while (pos_ < s_.size()) {
      // The plain run up to the next quote or escape goes over at once: a
      // script's long quoted list is mostly short strings without escapes.
      std::size_t run = pos_;
      while (run < s_.size() && s_[run] != '"' && s_[run] != '\\') ++run;
      if (run == s_.size()) break;
      out.append(s_, pos_, run - pos_);
      pos_ = run;
      const char c = s_[pos_++];
      if (c == '"') return;
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'e':
          out += '\x1b';
          break;
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        default:
          if (e >= '0' && e <= '7') {
            int code = e - '0';
            for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++k)
              code = code * 8 + (s_[pos_++] - '0');
            out += static_cast<char>(code);
          } else {
            out += e;  // an unknown escape stands for the character itself
          }
      }
    }
    fail("malformed string on input");
  }

  Value readAtom() {
    const std::size_t start = pos_;
    while (!isDelimiter(pos_)) ++pos_;
    const std::string word = s_.substr(start, pos_ - start);
    if (const auto number = parseNumber(word)) return *number;
    const std::string upper = utf8Upper(word);
    if (upper == "NIL") return Value::nil();
    if (upper == "T") return Value::t();
    return Value::symbol(upper);
  }

  static std::optional<Value> parseNumber(const std::string& word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    bool digits = false, dot = false, exponent = false;
    for (; i < word.size(); ++i) {
      const char c = word[i];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        digits = true;
      } else if (c == '.' && !dot && !exponent) {
        dot = true;
      } else if ((c == 'e' || c == 'E') && digits && !exponent) {
        exponent = true;
        if (i + 1 < word.size() && (word[i + 1] == '+' || word[i + 1] == '-')) ++i;
        if (i + 1 >= word.size()) return std::nullopt;
      } else {
        return std::nullopt;
      }
    }
    if (!digits) return std::nullopt;
    if (!dot && !exponent) {
      errno = 0;
      const long long v = std::strtoll(word.c_str(), nullptr, 10);
      // Integers beyond 32 bits become reals, as in the host.
      if (errno == 0 && v >= -2147483648LL && v <= 2147483647LL)
        return Value::integerValue(static_cast<long>(v));
    }
    const double r = std::strtod(word.c_str(), nullptr);
    if (!std::isfinite(r)) return std::nullopt;
    return Value::realValue(r);
  }

  const std::string& s_;
  int depth_ = 0;
  std::vector<std::vector<Value>> scratch_;  // items of the lists being read, one per level
  std::size_t pos_ = 0;
};

bool isSymbol(const Value& v, const char* name) { return v.kind == Value::Kind::Symbol && v.text() == name; }

}  // namespace

std::vector<Value> readAll(const std::string& text) { return Reader(text).readAll(); }

bool isComplete(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == ';') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
  }
  return !inString && depth <= 0;
}

void Environment::define(const std::string& name, const std::vector<std::string>&,
                         const std::vector<std::string>&, const std::vector<Value>&) {
  throw EvalError("no function definition: DEFUN (" + name + ")");
}

Value callDefinition(const std::string& name, const Definition& fn, const std::vector<Value>& args,
                     Environment& env) {
  if (args.size() != fn.params.size())
    throw EvalError(std::string(args.size() < fn.params.size() ? "too few" : "too many") +
                    " arguments: " + name);
  // The call's own bindings, undone on every way out.
  struct Bindings {
    Environment& env;
    std::vector<std::pair<std::string, Value>> saved;
    ~Bindings() {
      for (auto it = saved.rbegin(); it != saved.rend(); ++it) env.setVariable(it->first, it->second);
    }
    void bind(const std::string& var, const Value& value) {
      saved.emplace_back(var, env.variable(var));
      env.setVariable(var, value);
    }
  } bindings{env, {}};
  for (std::size_t i = 0; i < args.size(); ++i) bindings.bind(fn.params[i], args[i]);
  for (const std::string& var : fn.locals) bindings.bind(var, Value::nil());
  Value last;
  for (const Value& form : fn.body) last = evaluate(form, env);
  return last;
}

namespace {

// The one evaluator of both forms of evaluate: owned is the form itself
// when the caller gives it up (its quoted parts may be moved out), else null.
Value evaluateForm(const Value& form, Value* owned, Environment& env) {
  // The owned counterpart of one of the form's items.
  auto ownedItem = [owned](std::size_t i) { return owned ? &owned->mutableItems()[i] : nullptr; };
  switch (form.kind) {
    case Value::Kind::Symbol:
      return env.variable(form.text());
    case Value::Kind::List:
      break;
    default:
      return form;
  }
  if (form.items().empty()) return Value::nil();
  if (form.dotted) throw EvalError("bad function call: " + print(form));
  const Value& head = form.items().front();
  if (head.kind != Value::Kind::Symbol) throw EvalError("bad function: " + print(head));
  const std::string& name = head.text();
  const std::size_t argc = form.items().size() - 1;

  if (name == "QUOTE") {
    if (argc != 1) throw EvalError("too few / too many arguments: QUOTE");
    if (owned) return std::move(owned->mutableItems()[1]);
    return form.items()[1];
  }
  if (name == "SETQ") {
    if (argc == 0 || argc % 2 != 0) throw EvalError("too few arguments: SETQ");
    Value last;
    for (std::size_t i = 1; i < form.items().size(); i += 2) {
      const Value& target = form.items()[i];
      if (target.kind != Value::Kind::Symbol || isSymbol(target, "T"))
        throw EvalError("bad argument type: symbolp " + print(target));
      last = evaluateForm(form.items()[i + 1], ownedItem(i + 1), env);
      env.setVariable(target.text(), last);
    }
    return last;
  }
  if (name == "DEFUN") {
    if (argc < 2 || form.items()[1].kind != Value::Kind::Symbol || isSymbol(form.items()[1], "T"))
      throw EvalError("bad argument type: symbolp " + (argc ? print(form.items()[1]) : std::string("nil")));
    const Value& list = form.items()[2];
    if (!list.isNil() && (list.kind != Value::Kind::List || list.dotted))
      throw EvalError("bad argument list: " + print(list));
    std::vector<std::string> params, locals;
    bool local = false;
    for (const Value& item : list.items()) {
      if (item.kind != Value::Kind::Symbol || isSymbol(item, "T"))
        throw EvalError("bad argument list: " + print(list));
      if (item.text() == "/" && !local) {
        local = true;
        continue;
      }
      (local ? locals : params).push_back(item.text());
    }
    env.define(form.items()[1].text(), params, locals,
               std::vector<Value>(form.items().begin() + 3, form.items().end()));
    return form.items()[1];
  }
  if (name == "PROGN") {
    Value last;
    for (std::size_t i = 1; i < form.items().size(); ++i)
      last = evaluateForm(form.items()[i], ownedItem(i), env);
    return last;
  }

  std::vector<Value> args;
  args.reserve(argc);
  for (std::size_t i = 1; i < form.items().size(); ++i) {
    Value arg = evaluateForm(form.items()[i], ownedItem(i), env);
    if (arg.kind == Value::Kind::Void) arg = Value::nil();
    args.push_back(std::move(arg));
  }
  if (name == "LIST") {
    if (args.empty()) return Value::nil();
    return Value::list(std::move(args));
  }
  if (auto result = env.call(name, std::move(args))) return std::move(*result);
  throw EvalError("no function definition: " + name);
}

}  // namespace

Value evaluate(const Value& form, Environment& env) { return evaluateForm(form, nullptr, env); }

Value evaluate(Value&& form, Environment& env) { return evaluateForm(form, &form, env); }

}  // namespace ov::lisp
