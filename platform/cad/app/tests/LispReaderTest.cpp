#include "platform/cad/app/LispReader.h"

#include <gtest/gtest.h>

#include <map>

namespace ov::lisp {
namespace {

// Variables in a map; two functions: (ADD a b) and (ECHO x ...) that
// answers its arguments as a list.
class TestEnvironment : public Environment {
 public:
  Value variable(const std::string& name) override { return vars.count(name) ? vars[name] : Value::nil(); }
  void setVariable(const std::string& name, const Value& value) override { vars[name] = value; }
  std::optional<Value> call(const std::string& name, std::vector<Value>&& args) override {
    calls.push_back(name);
    if (name == "ADD") return Value::realValue(args.at(0).number() + args.at(1).number());
    if (name == "ECHO") return args.empty() ? Value::nil() : Value::list(args);
    return std::nullopt;
  }
  std::map<std::string, Value> vars;
  std::vector<std::string> calls;
};

std::string evalPrint(const std::string& text, TestEnvironment& env) {
  Value last;
  for (const Value& form : readAll(text)) last = evaluate(form, env);
  return print(last);
}

TEST(LispReader, ReadsAndPrintsLiterals) {
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"12", "12"},
      {"-7", "-7"},
      {"2.5", "2.5"},
      {"10.", "10.0"},
      {".5", "0.5"},
      {"1e3", "1000.0"},
      {"3000000000", "3.0e+09"},  // beyond 32 bits: a real
      {"\"a\\\"b\\\\c\\nd\"", "\"a\\\"b\\\\c\\nd\""},
      {"\"tab\\tend\\101\"", "\"tab\\tendA\""},  // octal escape
      {"nil", "nil"},
      {"T", "T"},
      {"'sym", "SYM"},
      {"'(1 2.0 \"x\")", "(1 2.0 \"x\")"},
      {"'(8 . \"0\")", "(8 . \"0\")"},
      {"'()", "nil"},
      {"(quote (a (b c)))", "(A (B C))"},
      {"; comment\n 5", "5"},
  };
  for (const Case& c : cases) {
    TestEnvironment env;
    EXPECT_EQ(evalPrint(c.text, env), c.printed) << c.text;
  }
}

TEST(LispReader, EvaluatesCallsSetqAndNesting) {
  TestEnvironment env;
  EXPECT_EQ(evalPrint("(setq a 2 b (add a 3))", env), "5.0");
  EXPECT_EQ(print(env.vars["B"]), "5.0");
  EXPECT_EQ(evalPrint("(echo A \"s\" (list 1.0 2.0) 'q)", env), "(2 \"s\" (1.0 2.0) Q)");
  EXPECT_EQ(evalPrint("(progn (setq x 1) (echo x))", env), "(1)");
  EXPECT_EQ(evalPrint("UNSET", env), "nil");
  EXPECT_EQ(evalPrint("(ECHO)", env), "nil");
  // Names are case-insensitive.
  EXPECT_EQ(evalPrint("(Add 1 1)", env), "2.0");
  EXPECT_EQ(env.calls.back(), "ADD");
}

// A form given up (a line just read) may lend its quoted lists to the call;
// the value and the variables set are those of a form kept, and a kept form
// gives the same value every time it is evaluated.
TEST(LispReader, AFormGivenUpEvaluatesAsAKeptOne) {
  const char* texts[] = {
      "(echo '(1 (2 . \"x\")) 'q)", "(setq a '(1 2) b (echo a '(3)))", "(progn 'a '(4 5))", "'(\"s\" . 2)",
      "(list '(1) (echo '(2)))",
  };
  for (const char* text : texts) {
    TestEnvironment kept, owned;
    const std::vector<Value> forms = readAll(text);
    std::string first, again, given;
    for (const Value& form : forms) first = print(evaluate(form, kept));
    for (const Value& form : forms) again = print(evaluate(form, kept));
    for (Value& form : readAll(text)) given = print(evaluate(std::move(form), owned));
    EXPECT_EQ(given, first) << text;
    EXPECT_EQ(again, first) << text;
    for (const auto& [name, value] : kept.vars) EXPECT_EQ(print(owned.vars[name]), print(value)) << text;
  }
}

TEST(LispReader, ReportsMalformedTextAndUnknownFunctions) {
  TestEnvironment env;
  const char* malformed[] = {"(echo 1", "\"open", ")", "(1 . )", "( . 2)"};
  for (const char* text : malformed) EXPECT_THROW(readAll(text), ReadError) << text;
  try {
    evalPrint("(nosuch 1)", env);
    FAIL();
  } catch (const EvalError& e) {
    EXPECT_STREQ(e.what(), "no function definition: NOSUCH");
  }
  EXPECT_THROW(evalPrint("(setq 1 2)", env), EvalError);
  EXPECT_THROW(evalPrint("(setq a)", env), EvalError);
  EXPECT_THROW(evalPrint("(\"f\" 1)", env), EvalError);
}

// Nesting stops at a limit with a clear error instead of using up the stack;
// texts up to the limit read and evaluate as before.
TEST(LispReader, NestingHasALimit) {
  TestEnvironment env;
  for (const std::string& text : {std::string(100000, '('), std::string(kMaxNesting + 1, '\'') + "x",
                                  std::string(kMaxNesting + 1, '(') + std::string(kMaxNesting + 1, ')')}) {
    try {
      readAll(text);
      FAIL() << text.substr(0, 10);
    } catch (const ReadError& e) {
      EXPECT_NE(std::string(e.what()).find("too deeply nested"), std::string::npos) << e.what();
    }
  }
  std::string deep = "1";
  for (int i = 1; i < kMaxNesting; ++i) deep = "(progn " + deep + ")";
  EXPECT_EQ(evalPrint(deep, env), "1");
}

TEST(LispReader, CompletenessOfText) {
  EXPECT_TRUE(isComplete("(a (b) \"(\")"));
  EXPECT_FALSE(isComplete("(a (b)"));
  EXPECT_FALSE(isComplete("(a \"b)"));
  EXPECT_TRUE(isComplete("(a) ; (unclosed comment"));
}

TEST(LispValue, TravelsAsResultBuffers) {
  TestEnvironment env;
  const Value v =
      evaluate(readAll("'(1 70000 2.5 \"s\" (1.0 2.0) (1.0 2.0 3.0) (1 2) (8 . \"0\") nil T)")[0], env);
  ResBufPtr rb = argumentsToResBuf(v.items());
  EXPECT_EQ(rbToString(rb.get()),
            rbToString(ResBufPtr(acutBuildList(RTSHORT, 1, RTLONG, 70000, RTREAL, 2.5, RTSTR, "s", RTPOINT,
                                               (const double[]){1, 2, 0}, RT3DPOINT,
                                               (const double[]){1, 2, 3}, RTLB, RTSHORT, 1, RTSHORT, 2, RTLE,
                                               RTLB, RTSHORT, 8, RTDOTE, RTSTR, "0", RTLE, RTNIL, RTT, 0))
                           .get()));
  // And back: a whole chain read as a list gives the same value.
  EXPECT_EQ(print(listFromResBuf(rb.get())), print(v));
  // Values given up make the same buffers, nested and dotted lists too.
  for (const char* text :
       {"'(1 70000 2.5 \"s\" (1.0 2.0) (1.0 2.0 3.0) (1 2) (8 . \"0\") nil T)",
        "'(((\"C0\" . \"\") (\"C1\" . \"11\")) ((\"C0\" . \"\")) (() (1 (2 . 3.0))) (a . b))"}) {
    std::vector<Value> given = evaluate(readAll(text)[0], env).items();
    const std::string kept = rbToString(argumentsToResBuf(given).get());
    EXPECT_EQ(rbToString(argumentsToResBuf(std::move(given)).get()), kept) << text;
    EXPECT_TRUE(given.empty()) << text;
  }
  // Drawing group codes read as (code . value) pairs.
  ResBufPtr entity(acutBuildList(RTDXF0, "LINE", 8, "WALL", 10, (const double[]){1, 2, 0}, 62, 3, 0));
  EXPECT_EQ(print(listFromResBuf(entity.get())), "((0 . \"LINE\") (8 . \"WALL\") (10 1.0 2.0 0.0) (62 . 3))");
}

// A value holds one kind's field at a time: copies, moves and assignments
// between any two kinds give the other's printed form and leave a copied
// source as it was, also when the source is part of the target.
TEST(LispValue, CopiesMovesAndAssignsAcrossKinds) {
  const char* texts[] = {"nil",
                         "T",
                         "42",
                         "2.5",
                         "\"some text beyond sixteen chars\"",
                         "'SYM",
                         "'(1)",
                         "'((\"C0\" . \"\") (\"C1\" . \"11\") (2 (3 . 4.0)) . X)"};
  TestEnvironment env;
  std::vector<Value> values;
  std::vector<std::string> printed = {"nil",
                                      "T",
                                      "42",
                                      "2.5",
                                      "\"some text beyond sixteen chars\"",
                                      "SYM",
                                      "(1)",
                                      "((\"C0\" . \"\") (\"C1\" . \"11\") (2 (3 . 4.0)) . X)"};
  for (const char* text : texts) values.push_back(evaluate(readAll(text)[0], env));
  Value ename;
  ename.kind = Value::Kind::Ename;
  ename.name[0] = 0x2a;
  values.push_back(ename);
  printed.push_back("<Entity name: 2a>");
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(print(values[i]), printed[i]);
    for (std::size_t j = 0; j < values.size(); ++j) {
      Value copied = values[i];
      copied = values[j];
      EXPECT_EQ(print(copied), printed[j]) << i << " <- " << j;
      EXPECT_EQ(print(values[j]), printed[j]);
      Value moved = values[i];
      Value source = values[j];
      moved = std::move(source);
      EXPECT_EQ(print(moved), printed[j]) << i << " <- moved " << j;
      Value constructed(std::move(moved));
      EXPECT_EQ(print(constructed), printed[j]);
    }
    Value self = values[i];
    self = *&self;
    EXPECT_EQ(print(self), printed[i]);
  }
  // A part of a value assigned to the value itself.
  Value nested = values[7];
  nested = nested.items()[2];
  EXPECT_EQ(print(nested), "(2 (3 . 4.0))");
  nested = std::move(nested.mutableItems()[1]);
  EXPECT_EQ(print(nested), "(3 . 4.0)");
  // A copy is deep: changing it leaves the original.
  Value deep = values[7];
  deep.mutableItems()[0].mutableItems()[1] = Value::string("changed");
  EXPECT_EQ(print(deep.items()[0]), "(\"C0\" . \"changed\")");
  EXPECT_EQ(print(values[7]), printed[7]);
  // Other kinds have no text and no items.
  EXPECT_TRUE(values[2].text().empty());
  EXPECT_TRUE(values[4].items().empty());
  EXPECT_TRUE(values[0].isNil());
}

}  // namespace
}  // namespace ov::lisp
