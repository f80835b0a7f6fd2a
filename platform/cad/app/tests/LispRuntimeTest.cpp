#include "platform/cad/app/LispRuntime.h"

#include <gtest/gtest.h>

#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Documents.h"

namespace ov {
namespace {

int twice() {
  const resbuf* a = acedGetArgs();
  if (!a || a->restype != RTSHORT) return acedRetNil();
  return acedRetInt(a->resval.rint * 2);
}

std::string g_seenArgs;
int recordArgs() {
  g_seenArgs = rbToString(acedGetArgs());
  return acedRetVoid();
}

class LispRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { acDocManager->ovCloseAll(); }
  void TearDown() override { acDocManager->ovCloseAll(); }
  static std::string eval(const std::string& text) { return lisp::print(evaluateLisp(text)); }
};

TEST_F(LispRuntimeTest, DefinitionsAndVariablesBelongToTheirDocument) {
  AcApDocument* a = acDocManager->ovNewDocument("A.dwg");
  ASSERT_EQ(acedDefun("twice", 7), RTNORM);
  ASSERT_EQ(acedRegFunc(twice, 7), RTNORM);
  EXPECT_EQ(eval("(setq x (twice 21))"), "42");
  EXPECT_EQ(eval("(TWICE 2)"), "4");  // names without regard to case

  acDocManager->ovNewDocument("B.dwg");
  EXPECT_THROW(eval("(twice 1)"), lisp::EvalError);
  EXPECT_EQ(eval("x"), "nil");

  acDocManager->activateDocument(a);
  EXPECT_EQ(eval("x"), "42");
  ASSERT_EQ(acedUndef("twice", 7), RTNORM);
  EXPECT_FALSE(lispFunctionExists("twice"));
  EXPECT_EQ(acedUndef("twice", 7), RTERROR);
}

TEST_F(LispRuntimeTest, ArgumentsArriveAsResultBuffers) {
  acDocManager->ovNewDocument("A.dwg");
  registerLispBuiltin("ovt-args", recordArgs);
  EXPECT_EQ(eval("(ovt-args 1 \"s\" '(1.0 2.0) '(1 2) nil 100000)"), "");
  EXPECT_EQ(g_seenArgs,
            rbToString(ResBufPtr(acutBuildList(RTSHORT, 1, RTSTR, "s", RTPOINT, (const double[]){1, 2, 0},
                                               RTLB, RTSHORT, 1, RTSHORT, 2, RTLE, RTNIL, RTLONG, 100000, 0))
                           .get()));
  unregisterLispBuiltin("ovt-args");
}

int answerList() {
  ResBufPtr list(acutBuildList(RTSTR, "a", RTSHORT, 1, RTREAL, 2.5, 0));
  return acedRetList(list.get());
}
int answerNothing() { return RTNORM; }
int answerArgs() { return acedRetList(acedGetArgs()); }
int answerVoid() { return acedRetVoid(); }
int fail() { return RTERROR; }

TEST_F(LispRuntimeTest, InvokeAnswersInTheShapesCallersRead) {
  registerLispBuiltin("ovt-list", answerList);
  registerLispBuiltin("ovt-nothing", answerNothing);
  registerLispBuiltin("ovt-void", answerVoid);
  registerLispBuiltin("ovt-fail", fail);
  auto invoke = [](const char* name, int expected) {
    ResBufPtr args(acutBuildList(RTSTR, name, 0));
    resbuf* result = nullptr;
    EXPECT_EQ(acedInvoke(args.get(), &result), expected) << name;
    ResBufPtr owned(result);
    return rbToString(owned.get());
  };
  // A list answers its elements one after the other, without brackets.
  EXPECT_EQ(invoke("OVT-LIST", RTNORM),
            rbToString(ResBufPtr(acutBuildList(RTSTR, "a", RTSHORT, 1, RTREAL, 2.5, 0)).get()));
  EXPECT_EQ(invoke("ovt-nothing", RTNORM), rbToString(ResBufPtr(acutBuildList(RTNIL, 0)).get()));
  EXPECT_EQ(invoke("ovt-void", RTNORM), rbToString(nullptr));
  EXPECT_EQ(invoke("ovt-fail", RTERROR), rbToString(nullptr));
  EXPECT_EQ(invoke("no-such-function", RTERROR), rbToString(nullptr));
  // Evaluated in LISP the list is a list.
  EXPECT_EQ(eval("(ovt-list)"), "(\"a\" 1 2.5)");
  EXPECT_THROW(eval("(ovt-fail)"), lisp::EvalError);
  for (const char* n : {"ovt-list", "ovt-nothing", "ovt-void", "ovt-fail"}) unregisterLispBuiltin(n);
}

// Answers its arguments as a list, or fails for (ovt-values "fail").
int echoValues(std::vector<lisp::Value>&& args, lisp::Value& answer) {
  if (!args.empty() && args[0].kind == lisp::Value::Kind::String && args[0].text() == "fail") return RTERROR;
  if (acedGetFunCode() != 9) return RTERROR;
  answer = lisp::Value::list(std::move(args));
  return RTNORM;
}

// A function of values sees the arguments a function of buffers reads back
// and answers alike, from a script and through acedInvoke.
TEST_F(LispRuntimeTest, AFunctionOfValuesCallsAsAFunctionOfBuffers) {
  acDocManager->ovNewDocument("A.dwg");
  ASSERT_EQ(acedDefun("ovt-values", 9), RTNORM);
  ASSERT_EQ(bindLispValueFunction(echoValues, 9), RTNORM);
  ASSERT_EQ(acedDefun("ovt-buffers", 10), RTNORM);
  ASSERT_EQ(acedRegFunc(answerArgs, 10), RTNORM);
  const std::string args = " 'sym '() '(1 (a . \"b\") (2.0 3.0) ()) 70000 nil T \"s\" '(1.0 . 2.0))";
  EXPECT_EQ(eval("(ovt-values" + args), eval("(ovt-buffers" + args));
  EXPECT_EQ(eval("(ovt-values" + args),
            "(\"SYM\" nil (1 (\"A\" . \"b\") (2.0 3.0) nil) 70000 nil T \"s\" (1.0 . 2.0))");
  EXPECT_THROW(eval("(ovt-values \"fail\")"), lisp::EvalError);

  ResBufPtr call(acutBuildList(RTSTR, "OVT-VALUES", RTSTR, "s", RTLB, RTSHORT, 1, RTLE, 0));
  resbuf* answer = nullptr;
  ASSERT_EQ(acedInvoke(call.get(), &answer), RTNORM);
  ResBufPtr owned(answer);
  EXPECT_EQ(rbToString(answer),
            rbToString(ResBufPtr(acutBuildList(RTSTR, "s", RTLB, RTSHORT, 1, RTLE, 0)).get()));
  ResBufPtr failing(acutBuildList(RTSTR, "ovt-values", RTSTR, "fail", 0));
  EXPECT_EQ(acedInvoke(failing.get(), &answer), RTERROR);
}

TEST_F(LispRuntimeTest, CallStateOutsideACallIsRefused) {
  EXPECT_EQ(acedRetInt(1), RTERROR);
  EXPECT_EQ(acedGetFunCode(), RTERROR);
  EXPECT_EQ(acedGetArgs(), nullptr);
  EXPECT_EQ(acedDefun("", 1), RTERROR);
  EXPECT_EQ(acedDefun("x", -1), RTERROR);
  EXPECT_EQ(acedInvoke(nullptr, nullptr), RTERROR);
}

TEST_F(LispRuntimeTest, ScriptFunctionsBindTheirArgumentsAndLocalsForTheCallOnly) {
  acDocManager->ovNewDocument("A.dwg");
  EXPECT_EQ(eval("(setq a 1 tmp \"kept\")"), "\"kept\"");
  EXPECT_EQ(eval("(defun c:Echo (a / tmp) (setq tmp a) (list a tmp))"), "C:ECHO");
  EXPECT_TRUE(lispFunctionExists("C:echo"));
  EXPECT_EQ(eval("(c:echo 5)"), "(5 5)");
  EXPECT_EQ(eval("(list a tmp)"), "(1 \"kept\")");
  EXPECT_THROW(eval("(c:echo)"), lisp::EvalError);
  EXPECT_THROW(eval("(defun \"x\" () 1)"), lisp::EvalError);

  // Modules reach it through acedInvoke; a list answers its elements.
  ResBufPtr args(acutBuildList(RTSTR, "C:ECHO", RTSTR, "s", 0));
  resbuf* answer = nullptr;
  ASSERT_EQ(acedInvoke(args.get(), &answer), RTNORM);
  ResBufPtr owned(answer);
  EXPECT_EQ(rbToString(answer), rbToString(ResBufPtr(acutBuildList(RTSTR, "s", RTSTR, "s", 0)).get()));
  // An error in the body fails the call; nothing is left bound.
  EXPECT_EQ(eval("(defun broken () (no-such-function))"), "BROKEN");
  ResBufPtr call(acutBuildList(RTSTR, "broken", 0));
  EXPECT_EQ(acedInvoke(call.get(), &answer), RTERROR);

  // A definition belongs to its document and replaces a module's.
  ASSERT_EQ(acedDefun("twice", 7), RTNORM);
  ASSERT_EQ(acedRegFunc(twice, 7), RTNORM);
  EXPECT_EQ(eval("(defun twice (x) (list x x))"), "TWICE");
  EXPECT_EQ(eval("(twice 3)"), "(3 3)");
  acDocManager->ovNewDocument("B.dwg");
  EXPECT_FALSE(lispFunctionExists("c:echo"));
}

}  // namespace
}  // namespace ov
