/*
 * Turns dialog-file text into a DclFile of definitions, each a tree of attributes, child tiles and
 * references. The Lexer produces one token at a time and tracks line numbers; the Parser is a
 * recursive descent over it that looks only at the current token. Both return false at the first
 * problem with a message in error, and that failure travels straight up to parseDcl. References
 * are only recorded here, not checked against the definitions.
 */
#include "platform/cad/dcl/DclParser.h"

#include <cctype>

namespace ov::dcl {

namespace {

// For a String the text has its quotes removed and escapes replaced; for a Number it keeps the
// sign and digits as written.
struct Token {
  enum class Kind { Name, String, Number, Punct, End };
  Kind kind = Kind::End;
  std::string text;  // Punct: the one character
  int line = 1;
};

// The casts matter because the cctype functions are undefined for negative values, which the bytes
// of non-ASCII UTF-8 characters can be where char is signed.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Keeps a view, not a copy, so the text must outlive the lexer.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The next token; false with error set when the text is malformed there.
  bool next(Token& token, std::string& error) {
    if (!skipBlanksAndComments(error)) return false;
    // The reset is needed because readString appends to text. The line is taken after blanks are
    // skipped, so it is where the token starts.
    token = Token{};
    token.line = line_;
    // The fresh token already has kind End, and further calls at the end of the text return End
    // again.
    if (pos_ >= text_.size()) return true;
    const char c = text_[pos_];
    if (isNameStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
      token.kind = Token::Kind::Name;
      token.text = std::string(text_.substr(start, pos_ - start));
      return true;
    }
    if (c == '"') return readString(token, error);
    // A sign or point starts a number only when a digit or point follows, as in "-5", ".5" or
    // "-.5". A lone "-" falls through to the unexpected character error.
    if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && pos_ + 1 < text_.size() &&
                       (isDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '.'))) {
      return readNumber(token, error);
    }
    if (c == ':' || c == '{' || c == '}' || c == ';' || c == '=') {
      ++pos_;
      token.kind = Token::Kind::Punct;
      token.text = std::string(1, c);
      return true;
    }
    error = "line " + std::to_string(line_) + ": unexpected character '" + printable(c) + "'";
    return false;
  }

 private:
  static std::string printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII is shown as is, other bytes in hex: 0xC3 splits into 12 and 3 and gives
    // \xC3.
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    static const char* const kHex = "0123456789ABCDEF";
    return std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
  }

  bool skipBlanksAndComments(std::string& error) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        const int startLine = line_;
        const std::size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          error = "line " + std::to_string(startLine) + ": comment not closed";
          return false;
        }
        // Newlines inside the comment are counted here because the jump below bypasses the branch
        // that counts them.
        for (std::size_t i = pos_; i < end; ++i) line_ += text_[i] == '\n';
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  // Expects pos_ at the opening quote and leaves it just after the closing one. A raw newline ends
  // the attempt, so a missing quote is reported on the line where the string began instead of
  // swallowing what follows.
  bool readString(Token& token, std::string& error) {
    ++pos_;  // the opening quote
    token.kind = Token::Kind::String;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c == '\n') break;
      if (c != '\\') {
        token.text += c;
        continue;
      }
      // A backslash as the last character has nothing to escape and is reported as an unclosed
      // string.
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case 'n':
          token.text += '\n';
          break;
        case 't':
          token.text += '\t';
          break;
        case '"':
        case '\\':
          token.text += e;
          break;
        default:
          error = "line " + std::to_string(line_) + ": unknown escape \\" + printable(e) + " in a string";
          return false;
      }
    }
    error = "line " + std::to_string(token.line) + ": string not closed on its line";
    return false;
  }

  bool readNumber(Token& token, std::string& error) {
    const std::size_t start = pos_;
    if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
    bool digits = false, point = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (isDigit(c)) {
        digits = true;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
      ++pos_;
    }
    // At least one digit is required, so "-." fails, while "5." and ".5" pass. A name character
    // directly after the number is refused too, which rules out "12ab" and exponents such as
    // "1e5".
    if (!digits || (pos_ < text_.size() && isNameChar(text_[pos_]))) {
      error = "line " + std::to_string(line_) + ": malformed number";
      return false;
    }
    token.kind = Token::Kind::Number;
    token.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Between calls token_ holds the next unread token. parseBody and parseValue start on their first
// token and leave token_ just past their last one.
class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  // The first advance loads token_ before anything inspects it. Definitions are appended to out as
  // they complete, so a failure can leave out partly filled.
  bool parseFile(DclFile& out, std::string& error) {
    if (!advance(error)) return false;
    while (token_.kind != Token::Kind::End) {
      TileDef def;
      def.line = token_.line;
      if (token_.kind != Token::Kind::Name) return fail("a definition must start with its name", error);
      def.name = token_.text;
      if (!advance(error) || !expect(":", "':' after the name " + def.name, error)) return false;
      if (token_.kind != Token::Kind::Name)
        return fail("the prototype of " + def.name + " is missing", error);
      def.prototype = token_.text;
      if (!advance(error) || !parseBody(def, 1, error)) return false;
      out.definitions.push_back(std::move(def));
    }
    return true;
  }

 private:
  bool advance(std::string& error) { return lexer_.next(token_, error); }

  bool isPunct(const char* p) const { return token_.kind == Token::Kind::Punct && token_.text == p; }

  bool fail(const std::string& what, std::string& error) const {
    error = "line " + std::to_string(token_.line) + ": " + what;
    return false;
  }

  // Tests the current token and, if it matches, moves on. False can therefore mean either the
  // wrong token or a lexing error in the one after it; error tells which.
  bool expect(const char* punct, const std::string& what, std::string& error) {
    if (!isPunct(punct)) return fail("expected " + what + describeFound(), error);
    return advance(error);
  }

  std::string describeFound() const {
    switch (token_.kind) {
      case Token::Kind::End:
        return ", found the end of the file";
      case Token::Kind::String:
        return ", found a string";
      default:
        return ", found '" + token_.text + "'";
    }
  }

  // "{ items }" into def; depth counts the braces open.
  bool parseBody(TileDef& def, int depth, std::string& error) {
    // Bounds the recursion on deeply nested input. A definition's own body is depth 1, so a body
    // at exactly kMaxNesting is still accepted.
    if (depth > kMaxNesting) return fail("tiles nested too deeply", error);
    if (!expect("{", "'{'", error)) return false;
    while (!isPunct("}")) {
      // Reports the missing brace specifically; otherwise the end of the file would reach the
      // general attribute or tile message below.
      if (token_.kind == Token::Kind::End) return fail("'}' missing at the end of the file", error);
      if (isPunct(":")) {
        TileDef child;
        child.line = token_.line;
        if (!advance(error)) return false;
        if (token_.kind != Token::Kind::Name)
          return fail("expected a prototype name after ':'" + describeFound(), error);
        child.prototype = token_.text;
        if (!advance(error) || !parseBody(child, depth + 1, error)) return false;
        def.children.push_back(std::move(child));
        continue;
      }
      if (token_.kind != Token::Kind::Name)
        return fail("expected an attribute or a tile" + describeFound(), error);
      // Name and line are copied because advance overwrites token_, and only the token after the
      // name tells a reference from an attribute.
      const std::string name = token_.text;
      const int line = token_.line;
      if (!advance(error)) return false;
      if (isPunct(";")) {  // a reference to a tile defined elsewhere
        TileDef ref;
        ref.name = name;
        ref.reference = true;
        ref.line = line;
        def.children.push_back(std::move(ref));
        if (!advance(error)) return false;
        continue;
      }
      if (!expect("=", "'=' or ';' after " + name, error)) return false;
      Attribute attr;
      attr.name = name;
      if (!parseValue(attr.value, error)) return false;
      if (!expect(";", "';' after the value of " + name, error)) return false;
      // Repeated attributes are all kept, in file order. Attributes and children go to separate
      // lists, so their order relative to each other is not recorded.
      def.attributes.push_back(std::move(attr));
    }
    return advance(error);
  }

  bool parseValue(AttributeValue& value, std::string& error) {
    switch (token_.kind) {
      case Token::Kind::String:
        value.kind = AttributeValue::Kind::String;
        break;
      case Token::Kind::Number:
        // Only the point decides: "-3" is an Integer, "3." a Real. The value stays text, so no
        // range is checked here.
        value.kind = token_.text.find('.') == std::string::npos ? AttributeValue::Kind::Integer
                                                                : AttributeValue::Kind::Real;
        break;
      case Token::Kind::Name:
        // The match is case-sensitive: "True" becomes a Name, not a Bool.
        value.kind = token_.text == "true" || token_.text == "false" ? AttributeValue::Kind::Bool
                                                                     : AttributeValue::Kind::Name;
        break;
      default:
        return fail("expected a value" + describeFound(), error);
    }
    value.text = token_.text;
    return advance(error);
  }

  Lexer lexer_;
  Token token_;
};

}  // namespace

const TileDef* DclFile::find(std::string_view name) const {
  // Searches from the back so that the last of several definitions with the same name wins.
  for (auto it = definitions.rbegin(); it != definitions.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

bool parseDcl(std::string_view text, DclFile& out, std::string& error) {
  // Parsing into a local keeps out unchanged on failure; on success its former contents are
  // replaced, not extended.
  DclFile file;
  if (!Parser(text).parseFile(file, error)) return false;
  out = std::move(file);
  return true;
}

}  // namespace ov::dcl
