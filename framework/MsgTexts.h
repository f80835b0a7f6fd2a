// The module's keyed texts. Every user-visible text has a key and a compiled
// default; the module's .msg file (an INI file next to the module whose one
// section is the module title) overrides the default per key. The table is
// filled once when the module starts and lives until it unloads.
//
// The framework's own keys (box captions, its messages) are in every table
// from the start with the defaults below; a module sets its own defaults
// for them and adds its keys with SetDefault before Load.
#pragma once

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A key with its compiled default text.
using TextDefault = std::pair<const char*, const char*>;

class cMsgTexts {
 public:
  cMsgTexts();

  // Binds the table to a .msg file and its section without reading it.
  void Init(std::string msgPath, std::string section);
  // Forgets every key, the framework's own included: a module whose table
  // has its own order and its own copy of those keys sets all of them.
  void Clear();
  // Sets a key's compiled default (adding the key when it is new).
  void SetDefault(std::string_view key, std::string text);
  // Starts the module's texts: every key back to its default (unless the
  // table keeps its texts across loads), the miss count to 0, then each key
  // looked up in the .msg file in the order the keys were added. Only the
  // first missing key raises the alert.
  void Load(std::string msgPath, std::string section);
  // Load, then, when two or more keys were missing, the alert "%d message
  // texts not found" with their count; false in that case.
  bool LoadCounted(std::string msgPath, std::string section);
  // A module whose table has its own order: the table becomes exactly the
  // keys of these parts with their compiled defaults, part after part, then
  // LoadCounted.
  bool LoadTable(std::initializer_list<std::span<const TextDefault>> parts, std::string msgPath,
                 std::string section);

  // Replaces text by the key's value in the .msg file when it has a
  // non-empty one (at most the look-up limit, 511 characters unless set;
  // backslash-n becomes line feed and carriage return, backslash-t a tab,
  // every '~' is removed). Otherwise the text stays and the key counts as
  // missing; the first missing key of a start shows the host alert
  // "message text not found: key '%s'".
  void LookUp(std::string& text, const char* key);

  // A module that reloads its file while it runs (each time its dialog
  // opens) keeps what an earlier load set for a key the new file lacks.
  void SetKeepTextsOnLoad(bool keep) { keepTextsOnLoad_ = keep; }
  // The longest text a look-up takes; a longer value is cut.
  void SetLookUpLimit(std::size_t maxChars) { lookUpLimit_ = maxChars; }

  // The key's current text; an empty text for a key the table does not have.
  const std::string& Text(std::string_view key) const;
  int MissCount() const { return missCount_; }
  const std::string& Path() const { return path_; }
  const std::string& Section() const { return section_; }

 private:
  struct Entry {
    std::string key;
    std::string defaultText;
    std::string text;
  };
  Entry* find(std::string_view key);
  const Entry* find(std::string_view key) const;

  std::string path_;
  std::string section_;
  int missCount_ = 0;
  bool keepTextsOnLoad_ = false;
  std::size_t lookUpLimit_ = 511;  // a profile buffer of 512 characters
  std::vector<Entry> entries_;     // in the order the keys were added
  std::map<std::string, std::size_t, std::less<>> index_;
};

// The module's one message table. Each module links its own copy of the
// framework, so each has its own table.
cMsgTexts& msgTexts();

// Keys the framework itself uses.
namespace msgkey {
inline constexpr const char* TiMsgBoxInfo = "TiMsgBoxInfo";
inline constexpr const char* TiMsgBoxWarn = "TiMsgBoxWarn";
inline constexpr const char* TiMsgBoxError = "TiMsgBoxError";
inline constexpr const char* TiMsgBoxQuestion = "TiMsgBoxQuestion";
inline constexpr const char* EtMemoryShortage = "EtMemoryShortage";
inline constexpr const char* EtException = "EtException";
inline constexpr const char* TxNoDrawingDocument = "TxNoDrawingDocument";
inline constexpr const char* TxPressReturnToContinue = "TxPressReturnToContinue";
inline constexpr const char* TxPathNotFound1 = "TxPathNotFound1";
inline constexpr const char* TxPathNotFound2 = "TxPathNotFound2";
inline constexpr const char* TxHelpKeyNotFound1 = "TxHelpKeyNotFound1";
inline constexpr const char* TxHelpKeyNotFound2 = "TxHelpKeyNotFound2";
inline constexpr const char* TxHelpFileNotFound1 = "TxHelpFileNotFound1";
inline constexpr const char* TxHelpFileNotFound2 = "TxHelpFileNotFound2";
inline constexpr const char* TxLoadingZiboFailed = "TxLoadingZiboFailed";
inline constexpr const char* TxStartingZiboFailed = "TxStartingZiboFailed";
}  // namespace msgkey

// The help, drawing and memory texts of the framework with their defaults,
// as one part of a module's own table (LoadTable): path, help key and help
// file not found, press Return, no drawing, memory shortage.
extern const TextDefault kFrameworkServiceTexts[9];
