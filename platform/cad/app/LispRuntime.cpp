/*
 * Keeps the LISP state of each document and carries calls between scripts, modules and the host. A
 * call by name looks first among module functions, then DEFUN functions, then built-ins; the one
 * found runs with its arguments either as values or as a chain of result buffers. For buffer
 * calls, an Invocation on a shared stack holds the arguments and the answer, and the acedGet...
 * and acedRet... functions work on its top entry, so they need a running call. Scripts enter
 * through evaluateLisp, whose environment reads the current document anew at each access, while
 * acedDefun and the binding functions write to the target document.
 */
#include "platform/cad/app/LispRuntime.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/CodePage.h"

namespace ov {

namespace {

// Node-based map, so a LispContext reference held during a call stays valid when that call makes
// contexts for other documents; erasing its own entry ends it.
std::map<const AcApDocument*, LispContext>& contexts() {
  static std::map<const AcApDocument*, LispContext> all;
  return all;
}

std::map<std::string, LispBuiltin>& builtins() {
  static std::map<std::string, LispBuiltin> all;
  return all;
}

// Kept apart from g_target because null is itself a valid target: the context used while no
// drawing is open.
bool g_hasTarget = false;
const AcApDocument* g_target = nullptr;

// One running call: what acedGetFunCode, acedGetArgs and acedRet... see.
struct Invocation {
  // Stays -1 for built-ins, which have no code; acedDefun and bindFunction refuse negative codes,
  // so it can't be mistaken for a module's.
  int code = -1;
  ResBufPtr args;
  ResBufPtr result;  // as set by acedRet...; null: nothing set
};
// Innermost call last. The entries point at Invocation objects on the C++ stack, so each must be
// popped before its object goes; CallGuard sees to that.
std::vector<Invocation*> g_calls;

Invocation* currentCall() { return g_calls.empty() ? nullptr : g_calls.back(); }

// A later answer in the same call replaces the earlier one. Outside a call the buffer is freed
// with the parameter and the caller gets RTERROR.
int setResult(ResBufPtr value) {
  Invocation* call = currentCall();
  if (!call) return RTERROR;
  call->result = std::move(value);
  return RTNORM;
}

ResBufPtr single(int type) { return ResBufPtr(acutNewRb(type)); }

class CallGuard {
 public:
  explicit CallGuard(Invocation& call) { g_calls.push_back(&call); }
  // Pops on an exception too, so an error thrown through nested calls leaves the outer call on top
  // again.
  ~CallGuard() { g_calls.pop_back(); }
  CallGuard(const CallGuard&) = delete;
  CallGuard& operator=(const CallGuard&) = delete;
};

// A value as it reads back from the buffers it would travel as.
void likeFromBuffers(lisp::Value& v) {
  // Must follow the same rules as appendToChain and fromResBuf, or a function would see different
  // arguments depending on whether a script or acedInvoke called it.
  switch (v.kind) {
    case lisp::Value::Kind::Symbol:
      // Changing the kind is enough, as symbols and strings keep their characters in the same
      // member.
      v.kind = lisp::Value::Kind::String;
      break;
    case lisp::Value::Kind::Int:
      // Larger integers travel as 32-bit RTLONG. Where long has 64 bits, 4294967301 (2^32 + 5)
      // becomes 5.
      if (v.integer < -32768 || v.integer > 32767) v.integer = static_cast<std::int32_t>(v.integer);
      break;
    case lisp::Value::Kind::List:
      if (v.items().empty()) {
        v = lisp::Value::nil();
        break;
      }
      for (lisp::Value& item : v.mutableItems()) likeFromBuffers(item);
      break;
    default:
      break;
  }
}

// The function of values a name calls in the current document, or null.
LispValueFunction valueFunctionOf(const std::string& key, LispContext& ctx, LispFunction& fn) {
  // Two steps: the name gives owner and code, and that pair gives the bound function. fn is
  // written only when both are found, and as a copy, so it survives the function redefining its
  // own name.
  const auto it = ctx.functions.find(key);
  if (it == ctx.functions.end()) return nullptr;
  const auto bound = ctx.boundToValues.find({it->second.owner, it->second.code});
  if (bound == ctx.boundToValues.end()) return nullptr;
  fn = it->second;
  return bound->second;
}

// Runs a function of values as a call: its code is the call's.
int callValueFunction(LispValueFunction function, const LispFunction& fn, std::vector<lisp::Value>&& args,
                      lisp::Value& answer) {
  for (lisp::Value& arg : args) likeFromBuffers(arg);
  // Has no argument buffers, so acedGetArgs answers null inside a function of values, while
  // acedGetFunCode still answers its code.
  Invocation call;
  call.code = fn.code;
  CallGuard guard(call);
  ModuleScope scope(fn.owner);
  const int rc = function(std::move(args), answer);
  likeFromBuffers(answer);
  return rc;
}

// The evaluation environment of the current document.
class DocumentEnvironment : public lisp::Environment {
 public:
  lisp::Value variable(const std::string& name) override {
    // The name is used as it comes, without upper-casing, so it has to arrive in upper case to
    // match the table's keys.
    auto& vars = lispContext(curDoc()).variables;
    const auto it = vars.find(name);
    return it == vars.end() ? lisp::Value::nil() : it->second;
  }
  void setVariable(const std::string& name, const lisp::Value& value) override {
    lispContext(curDoc()).variables[name] = value;
  }
  std::optional<lisp::Value> call(const std::string& name, std::vector<lisp::Value>&& args) override {
    LispFunction fn;
    // Tried before invokeLisp so that the values are handed over directly. Any other function
    // needs the buffers built below.
    if (const LispValueFunction function = valueFunctionOf(utf8Upper(name), lispContext(curDoc()), fn)) {
      lisp::Value answer;
      const int rc = callValueFunction(function, fn, std::move(args), answer);
      if (rc == RTERROR || rc == RTCAN) throw lisp::EvalError("function " + name + " failed");
      return answer;
    }
    ResBufPtr result;
    bool found = false;
    // The arguments are given up before it is known whether the function exists, so they are gone
    // even when nullopt is returned.
    const int rc = invokeLisp(name, lisp::argumentsToResBuf(std::move(args)), result, found);
    if (!found) return std::nullopt;
    if (rc == RTERROR || rc == RTCAN) throw lisp::EvalError("function " + name + " failed");
    if (!result) return lisp::Value::nil();
    return lisp::fromResBuf(result.get());
  }
  void define(const std::string& name, const std::vector<std::string>& params,
              const std::vector<std::string>& locals, const std::vector<lisp::Value>& body) override {
    LispContext& ctx = lispContext(curDoc());
    // A new definition replaces the old one, also a module's.
    ctx.functions.erase(name);
    // The erase above is needed because invokeLisp looks in functions before defined; a module's
    // entry left there would hide this one.
    ctx.defined[name] = lisp::Definition{params, locals, body};
  }
};

// Runs a DEFUN function for a caller that hands result buffers; an error
// in its body is printed as the host prints it and answers RTERROR.
int callDefined(const std::string& key, const lisp::Definition& fn, const resbuf* args, ResBufPtr& result) {
  std::vector<lisp::Value> values;
  // fromResBuf takes its first parameter by value, so rb can also receive the next position. A
  // bracketed list counts as one argument: RTSHORT, RTLB ... RTLE gives two values.
  for (const resbuf* rb = args; rb;) values.push_back(lisp::fromResBuf(rb, &rb));
  DocumentEnvironment env;
  try {
    const lisp::Value value = lisp::callDefinition(key, fn, values, env);
    result = lisp::toResBuf(value);
    return RTNORM;
  } catch (const lisp::EvalError& e) {
    acutPrintf("; error: %s\n", e.what());
    return RTERROR;
  }
}

}  // namespace

// Creates an empty context on first use, so merely asking about a document adds an entry for it.
LispContext& lispContext(const AcApDocument* doc) { return contexts()[doc]; }

void dropLispContext(const AcApDocument* doc) { contexts().erase(doc); }

const AcApDocument* lispTargetDocument() { return g_hasTarget ? g_target : curDoc(); }

// Saves the former target along with whether there was one, so scopes can nest and have to end in
// reverse order.
LispTargetScope::LispTargetScope(const AcApDocument* doc) : previous_(g_hasTarget ? g_target : nullptr) {
  hadTarget_ = g_hasTarget;
  g_hasTarget = true;
  g_target = doc;
}

LispTargetScope::~LispTargetScope() {
  g_hasTarget = hadTarget_;
  g_target = previous_;
}

void removeLispFunctionsOf(const Module* module) {
  // The tables hold the module's address and pointers to its functions, so all three are cleared
  // in every context. DEFUN functions and variables have no owner and stay.
  for (auto& [doc, ctx] : contexts()) {
    std::erase_if(ctx.functions, [&](const auto& e) { return e.second.owner == module; });
    std::erase_if(ctx.bound, [&](const auto& e) { return e.first.first == module; });
    std::erase_if(ctx.boundToValues, [&](const auto& e) { return e.first.first == module; });
  }
}

void registerLispBuiltin(const std::string& name, LispBuiltin fn) {
  // One table for all documents, keyed in upper case; registering a name again replaces the
  // function.
  builtins()[utf8Upper(name)] = std::move(fn);
}

void unregisterLispBuiltin(const std::string& name) { builtins().erase(utf8Upper(name)); }

bool lispFunctionExists(const std::string& name) {
  const std::string key = utf8Upper(name);
  const LispContext& ctx = lispContext(curDoc());
  return ctx.functions.count(key) > 0 || ctx.defined.count(key) > 0 || builtins().count(key) > 0;
}

int invokeLisp(const std::string& name, ResBufPtr args, ResBufPtr& result, bool& found) {
  const std::string key = utf8Upper(name);
  LispContext& ctx = lispContext(curDoc());
  Invocation call;
  // The call owns the chain from here on, so pointers got from acedGetArgs end with this function.
  call.args = std::move(args);
  int rc = RTNORM;
  found = true;
  LispFunction valueFn;
  if (const LispValueFunction function = valueFunctionOf(key, ctx, valueFn)) {
    std::vector<lisp::Value> values;
    for (const resbuf* rb = call.args.get(); rb;) values.push_back(lisp::fromResBuf(rb, &rb));
    lisp::Value answer;
    rc = callValueFunction(function, valueFn, std::move(values), answer);
    result = lisp::toResBuf(answer);
    return rc;
  }
  if (const auto it = ctx.functions.find(key); it != ctx.functions.end()) {
    // A copy, as the function may undefine or redefine its own name and so destroy the table entry
    // while it runs.
    const LispFunction fn = it->second;
    call.code = fn.code;
    const auto bound = ctx.bound.find({fn.owner, fn.code});
    CallGuard guard(call);
    if (bound != ctx.bound.end()) {
      ModuleScope scope(fn.owner);
      rc = bound->second();
    } else if (fn.owner) {
      // With no function bound to the code, the module gets a message instead and can learn which
      // function is meant from acedGetFunCode.
      rc = fn.owner->send(AcRx::kInvkSubrMsg, nullptr) == AcRx::kRetOK ? RTNORM : RTERROR;
    } else {
      rc = RTERROR;
    }
  } else if (const auto d = ctx.defined.find(key); d != ctx.defined.end()) {
    const lisp::Definition fn = d->second;  // the body may define it anew
    // Returns directly: a DEFUN answers with the value of its body, so there is no Invocation
    // result to collect.
    return callDefined(key, fn, call.args.get(), result);
  } else if (const auto b = builtins().find(key); b != builtins().end()) {
    const LispBuiltin fn = b->second;  // the function may unregister itself
    CallGuard guard(call);
    ModuleScope scope(nullptr);
    rc = fn();
  } else {
    found = false;
    return RTERROR;
  }
  // A function that set nothing answers nil. This also happens when rc reports failure, so callers
  // must check rc before using the value.
  result = call.result ? std::move(call.result) : single(RTNIL);
  return rc;
}

lisp::Value evaluateLisp(const std::string& text) {
  DocumentEnvironment env;
  lisp::Value last;
  // readAll reads the whole text first, so a malformed last expression stops the earlier ones from
  // running too. An evaluation error, by contrast, leaves the effects of the expressions before
  // it. Empty text gives nil.
  for (lisp::Value& form : lisp::readAll(text)) last = lisp::evaluate(std::move(form), env);
  return last;
}

}  // namespace ov

using namespace ov;

int acedDefun(const char* sname, int funcno) {
  if (!sname || !*sname || funcno < 0) return RTERROR;
  LispContext& ctx = lispContext(lispTargetDocument());
  // Replaces any earlier entry of that name, whoever owned it. Defining "foo" with code 3 stores
  // key FOO, the name as written, the current module and 3.
  ctx.functions[utf8Upper(sname)] = LispFunction{sname, ModuleManager::instance().current(), funcno};
  return RTNORM;
}

int acedUndef(const char* sname, int funcno) {
  if (!sname) return RTERROR;
  LispContext& ctx = lispContext(lispTargetDocument());
  const auto it = ctx.functions.find(utf8Upper(sname));
  // Code and owner must both match, so a module can't remove a name that another module has since
  // taken over.
  if (it == ctx.functions.end() || it->second.code != funcno ||
      it->second.owner != ModuleManager::instance().current())
    return RTERROR;
  ctx.functions.erase(it);
  return RTNORM;
}

namespace {

// Binds (or, with no function, unbinds) a function code of the module being
// run in one of the target document's tables of bound functions.
template <class Table, class Function>
int bindFunction(Table LispContext::*table, Function fn, int fcode) {
  if (fcode < 0) return RTERROR;
  Table& bound = lispContext(lispTargetDocument()).*table;
  // The cast gives the pair the exact key type of both tables. With the module in the key, two
  // modules can use the same code without clashing.
  const auto key = std::make_pair(static_cast<const Module*>(ModuleManager::instance().current()), fcode);
  if (fn)
    bound[key] = fn;
  else
    bound.erase(key);
  return RTNORM;
}

}  // namespace

int acedRegFunc(int (*fhdl)(), int fcode) { return bindFunction(&LispContext::bound, fhdl, fcode); }

namespace ov {

int bindLispValueFunction(LispValueFunction fn, int fcode) {
  return bindFunction(&LispContext::boundToValues, fn, fcode);
}

}  // namespace ov

int acedGetFunCode() {
  const Invocation* call = currentCall();
  return call ? call->code : RTERROR;
}

resbuf* acedGetArgs() {
  Invocation* call = currentCall();
  // The chain still belongs to the call: the caller may read it until its function returns, but
  // must not release it.
  return call ? call->args.get() : nullptr;
}

int acedRetVoid() { return setResult(single(RTVOID)); }
int acedRetNil() { return setResult(single(RTNIL)); }
int acedRetT() { return setResult(single(RTT)); }

int acedRetInt(int ival) {
  ResBufPtr rb;
  // The same bounds as in appendToChain: 32767 goes out as RTSHORT, 32768 as RTLONG.
  if (ival >= -32768 && ival <= 32767) {
    rb = single(RTSHORT);
    rb->resval.rint = static_cast<short>(ival);
  } else {
    rb = single(RTLONG);
    rb->resval.rlong = ival;
  }
  return setResult(std::move(rb));
}

int acedRetReal(ads_real rval) {
  ResBufPtr rb = single(RTREAL);
  rb->resval.rreal = rval;
  return setResult(std::move(rb));
}

int acedRetStr(const char* s) {
  ResBufPtr rb = single(RTSTR);
  // The buffer gets its own copy of the text, so the caller's string may go away afterwards; null
  // answers an empty string.
  rb->resval.rstring = acutNewString(s ? s : "");
  return setResult(std::move(rb));
}

int acedRetPoint(const ads_point pt) {
  if (!pt) return RTERROR;
  ResBufPtr rb = single(RT3DPOINT);
  std::memcpy(rb->resval.rpoint, pt, sizeof(ads_point));
  return setResult(std::move(rb));
}

int acedRetList(const resbuf* rbuf) {
  if (!rbuf) return acedRetNil();
  // Wraps a copy of the whole chain in brackets: 1, 2 becomes RTLB 1 2 RTLE. A chain that already
  // has brackets becomes a list within a list. The caller keeps its own chain.
  ResBufPtr head = single(RTLB);
  resbuf* copy = rbDuplicate(rbuf);
  head->rbnext = copy;
  rbLast(copy)->rbnext = acutNewRb(RTLE);
  return setResult(std::move(head));
}

int acedRetName(const ads_name aname, int type) {
  // These two types store their data in rlname; others are refused because their buffers would be
  // read through a different member.
  if (!aname || (type != RTENAME && type != RTPICKS)) return RTERROR;
  ResBufPtr rb = single(type);
  rb->resval.rlname[0] = aname[0];
  rb->resval.rlname[1] = aname[1];
  return setResult(std::move(rb));
}

int acedRetVal(const resbuf* rbuf) {
  if (!rbuf) return acedRetNil();
  // Copying the struct and cutting its link makes rbDuplicate copy this one buffer and not the
  // chain behind it. The caller's buffer isn't changed.
  resbuf one = *rbuf;
  one.rbnext = nullptr;
  return setResult(ResBufPtr(rbDuplicate(&one)));
}

int acedInvoke(const resbuf* args, resbuf** result) {
  // Cleared first, so every failure below leaves null rather than an old pointer.
  if (result) *result = nullptr;
  if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
  // The first buffer names the function and those after it are the arguments. They are copied, so
  // the caller keeps its chain.
  ResBufPtr callArgs(rbDuplicate(args->rbnext));
  ResBufPtr answer;
  bool found = false;
  const int rc = invokeLisp(args->resval.rstring, std::move(callArgs), answer, found);
  if (!found || rc == RTERROR || rc == RTCAN) return found ? rc : RTERROR;
  if (!result) return RTNORM;
  // Ownership leaves the smart pointer here; each path below must release the chain or hand it to
  // the caller.
  resbuf* head = answer.release();
  if (head && head->restype == RTVOID) {
    acutRelRb(head);
    return RTNORM;
  }
  // A list answers its elements one after the other.
  if (head && head->restype == RTLB) {
    const resbuf* after = nullptr;
    const lisp::Value value = lisp::fromResBuf(head, &after);
    // Brackets are dropped only for a single undotted list that ends the chain. A dotted pair
    // keeps them, since its RTDOTE has meaning only inside a list.
    if (!after && value.kind == lisp::Value::Kind::List && !value.dotted) {
      resbuf* inner = head->rbnext;
      // Cut off first, so that only the opening RTLB is released and not the elements.
      head->rbnext = nullptr;
      acutRelRb(head);
      resbuf* prev = nullptr;
      resbuf* last = inner;
      while (last && last->rbnext) {
        prev = last;
        last = last->rbnext;
      }
      // For RTLB 1 2 RTLE, prev ends on 2 and the caller gets 1, 2. For RTLB RTLE there is no
      // prev, and the answer is null.
      if (prev)
        prev->rbnext = nullptr;
      else
        inner = nullptr;
      acutRelRb(last);  // the closing RTLE
      *result = inner;
      return RTNORM;
    }
  }
  *result = head;
  return RTNORM;
}
