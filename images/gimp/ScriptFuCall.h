// The text of one Script-Fu procedure call as GIMP's batch mode takes it on
// its command line: the whole call is one command-line argument between
// double quotes, and the texts inside it are Scheme strings written with
// escaped quotes (\"...\"), which the command-line splitting turns into
// plain quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ov::images {

class ScriptFuCall {
 public:
  // The kinds of argument; every argument is followed by one space.
  enum Kind {
    kQuotedText = 200,  // \"text\"
    kPlainValue = 202,  // the value unchanged
    kListStart = 204,   // '(
    kFilePath = 208,    // \"path\" with every backslash turned into "/"
    kListEnd = 216,     // )
  };

  // Starts the call anew: a double quote, "(", the procedure and a space.
  void begin(std::string_view procedure);
  // Appends one argument. False for a kind outside the table, and for a text
  // or path holding a double quote, which would end the command-line
  // argument early and change what GIMP runs; nothing is appended then.
  bool add(int kind, std::string_view value = {});
  // Closes the call: ")" and a double quote.
  void end();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The bytes of the GIMP list file: one Script-Fu expression that sets
// `layers` to the list of the layer names, "(set! layers '(\"a\" \"b\" ))".
// Names are UTF-8 Scheme strings: backslashes and double quotes escaped.
std::string gimpLayerListBytes(const std::vector<std::string>& layerNames);

}  // namespace ov::images
