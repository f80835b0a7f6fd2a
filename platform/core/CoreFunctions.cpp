/*
 * Implements the LISP functions for files, texts, layers, dialogs and optional outside modules.
 * install() registers the coreFunctions table; a handler then reads its arguments through Args,
 * loads the settings afresh where it needs them and replies through Answer or a ret helper. A
 * wrong argument list returns kWrongCall, while a valid call that finds nothing answers nil, no
 * value or a code of its own. Outside modules get their functions registered only by loadOutside,
 * and loadedOutside remembers which have been. uninstall() takes back both groups and clears that
 * shared state.
 */
#include "platform/core/CoreFunctions.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/ads/SelectionSet.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/app/LispRuntime.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/Output.h"
#include "platform/core/CoreConfig.h"
#include "platform/core/CoreLayers.h"
#include "platform/core/LayerDialog.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/Profile.h"
#include "platform/win/Shell.h"

namespace ov::core {
namespace {

// ---- arguments and answers ----------------------------------------------------

// Reads a call's arguments in order; any mismatch makes the call wrong.
class Args {
 public:
  // next_ walks the argument chain of the call now running, one step for each successful read. The
  // name is kept as a bare pointer and must outlive the object; the handlers pass literals.
  explicit Args(const char* function) : function_(function), next_(acedGetArgs()) {}

  // After the first mismatch ok_ stays false and the readers no longer touch their targets, so a
  // chain of reads can run through to done() without a check in between.
  Args& text(std::string& out) {
    if (ok_ && next_ && next_->restype == RTSTR) {
      // A string argument without a buffer reads as empty text, since a std::string cannot be
      // assigned from null.
      out = next_->resval.rstring ? next_->resval.rstring : "";
      next_ = next_->rbnext;
    } else {
      ok_ = false;
    }
    return *this;
  }
  Args& integer(int& out) {
    // Both integer widths are accepted, so a handler need not know which one the caller's number
    // arrived as.
    if (ok_ && next_ && (next_->restype == RTSHORT || next_->restype == RTLONG)) {
      out = next_->restype == RTSHORT ? next_->resval.rint : next_->resval.rlong;
      next_ = next_->rbnext;
    } else {
      ok_ = false;
    }
    return *this;
  }
  Args& real(double& out) {
    int whole = 0;
    if (ok_ && next_ && next_->restype == RTREAL) {
      out = next_->resval.rreal;
      // An integer also serves as a real, so 3 is read as 3.0. For any other type integer() clears
      // ok_, which marks the mismatch, and out keeps its value.
      next_ = next_->rbnext;
    } else if (integer(whole).ok_) {
      out = whole;
    }
    return *this;
  }
  // A selection set: its members in set order (none for an empty or unknown set).
  Args& selection(AcDbObjectIdArray& out) {
    if (ok_ && next_ && next_->restype == RTPICKS) {
      out = ov::selectionSetMembers(next_->resval.rlname);
      next_ = next_->rbnext;
    } else {
      ok_ = false;
    }
    return *this;
  }
  // Anything (a selection set, an entity name ...), not examined.
  Args& any() {
    if (ok_ && next_)
      next_ = next_->rbnext;
    else
      ok_ = false;
    return *this;
  }
  // True when every argument was read and none is left over.
  bool done() {
    // Has to end every chain: leftover arguments make the call as wrong as missing ones, and only
    // this check sees them. It prints the message itself, so a handler just returns kWrongCall.
    if (ok_ && !next_) return true;
    acutPrintf("; error: bad argument: (%s ...)\n", function_);
    return false;
  }

 private:
  const char* function_;
  const resbuf* next_;
  bool ok_ = true;
};

// Builds a result as a chain of resbufs in the order of the calls. head_ owns the chain and tail_
// only marks its end, so a value is appended without walking the list.
class Answer {
 public:
  Answer& text(const std::string& value) {
    resbuf* rb = acutNewRb(RTSTR);
    // The node gets its own copy of the text, because the chain frees its strings and value
    // belongs to the caller.
    rb->resval.rstring = acutNewString(value.c_str());
    return append(rb);
  }
  Answer& shortValue(int value) {
    resbuf* rb = acutNewRb(RTSHORT);
    // Only 16 bits are kept; a number that may be larger has to go through longValue.
    rb->resval.rint = static_cast<short>(value);
    return append(rb);
  }
  Answer& longValue(std::int32_t value) {
    resbuf* rb = acutNewRb(RTLONG);
    rb->resval.rlong = value;
    return append(rb);
  }
  Answer& real(double value) {
    resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    return append(rb);
  }
  // A single value is answered as itself, several as a list.
  int send() { return head_ && !head_->rbnext ? acedRetVal(head_.get()) : acedRetList(head_.get()); }

 private:
  Answer& append(resbuf* rb) {
    if (tail_)
      tail_->rbnext = rb;
    else
      head_.reset(rb);
    tail_ = rb;
    return *this;
  }
  ResBufPtr head_;
  resbuf* tail_ = nullptr;
};

constexpr int kWrongCall = RTERROR;

int retText(const std::string& value) {
  acedRetStr(value.c_str());
  return RTNORM;
}

int retNil() {
  acedRetNil();
  return RTNORM;
}

int retT() {
  acedRetT();
  return RTNORM;
}

// Asks an outside program through the driver and records the exchange.
std::string askOutside(const std::string& program, const std::string& request) {
  // The transcript line is written after the driver has replied, so it holds request and answer
  // together. Callers that need a choice treat an empty answer as a cancel.
  const std::string answer = driver().outsideAnswer(program, request);
  transcript().record(TranscriptKind::Call, program + " (" + request + ") -> \"" + answer + "\"");
  return answer;
}

// ---- files and folders ------------------------------------------------------------

std::optional<std::string> findInFolders(const std::vector<std::string>& folders, const std::string& name) {
  // The order of the folders decides: the first one holding a regular file of that name wins. The
  // name is matched without regard to case, and a directory with the same name is passed over.
  for (const std::string& folder : folders) {
    if (const auto found = findPathNoCase(joinPath(folder, name)); found && isRegularFile(*found))
      return found;
  }
  return std::nullopt;
}

int fnGetUserIniPath() {
  std::string key;
  if (!Args("ovax_GetUserIniPath").text(key).done()) return kWrongCall;
  // userIniFolder() creates the folder when it is missing, so even this plain query can change the
  // disk.
  return retText(CoreConfig::load().userIniFolder());
}

int fnGetUserIniFile() {
  std::string key;
  std::string file;
  // An empty file name is refused as a wrong call; otherwise the answer would be the folder
  // itself.
  if (!Args("ovax_GetUserIniFile").text(key).text(file).done() || file.empty()) return kWrongCall;
  const std::string path = CoreConfig::load().userIniFolder() + file;
  // A user file the product ships a default of is copied on first use; only
  // a plain file name can name a shipped default.
  const bool plainName = file.find_first_of("/\\") == std::string::npos && file != "." && file != "..";
  if (plainName && !isRegularFile(path)) {
    const std::string shipped = joinPath(joinPath(shippedDataFolder(), "user"), file);
    // TRUE makes CopyFile fail rather than overwrite, so an existing user file is kept. The path
    // is answered whether or not a default was copied, so it may name a file that does not exist
    // yet.
    if (isRegularFile(shipped)) CopyFile(shipped.c_str(), path.c_str(), TRUE);
  }
  return retText(path);
}

int fnFindFile() {
  std::string name;
  std::string where;
  if (!Args("ovax_findfile").text(name).text(where).done() || name.empty()) return kWrongCall;
  // A name that already leads to a file is answered unchanged, before any folder is searched.
  if (isRegularFile(name)) return retText(name);
  std::vector<std::string> folders;
  // The caller's folder goes in front, so a file there hides one of the same name on the search
  // path.
  if (!where.empty()) folders.push_back(where);
  for (const std::string& f : CoreConfig::load().searchPath()) folders.push_back(f);
  const auto found = findInFolders(folders, name);
  return found ? retText(*found) : retNil();
}

int fnFileFolder() {
  std::string key;
  if (!Args("ovax_dateiVerz").text(key).done()) return kWrongCall;
  const auto folder = CoreConfig::load().folder(key);
  return folder ? retText(*folder) : retNil();
}

int fnModuleFolder() {
  std::string key;
  if (!Args("ovax_modulVerz").text(key).done()) return kWrongCall;
  // Goes from key to title in the settings, then from title to a module the host's manager lists.
  // A known key whose module is not listed there answers nil, since the folder comes from the
  // module's real path.
  const auto title = CoreConfig::load().moduleTitle(key);
  if (!title) return retNil();
  for (Module* m : ModuleManager::instance().modules()) {
    if (utf8EqualNoCase(splitPath(m->name()).fname, *title)) {
      const PathParts parts = splitPath(m->path());
      return retText(parts.drive + parts.dir);
    }
  }
  return retNil();
}

int fnPathInfo() {
  std::string file;
  if (!Args("ovax_pathInfo").text(file).done() || file.empty()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  // The argument is first taken as a key of the PathInfo section and only then as a file name, so
  // a key hides a file of the same name.
  if (const auto path = config.pathInfo(file)) return retText(*path);
  const auto found = findInFolders(config.searchPath(), file);
  return found ? retText(*found) : retNil();
}

int fnHelp() {
  std::string helpFile;
  std::string topicFile;
  std::string topic;
  std::string caller;
  if (!Args("ovax_help").text(helpFile).text(topicFile).text(topic).text(caller).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  // Without the help file the answer is nil and nothing opens. A missing topic file is tolerated,
  // see below.
  const auto help = findInFolders(config.searchPath(), helpFile);
  if (!help) return retNil();
  const auto topics = findInFolders(config.searchPath(), topicFile);
  // The caller is the section and the topic the entry in the topic file. When either is missing
  // the page stays empty and help opens with the file alone.
  const std::string page = topics ? getProfileString(caller, topic, "", *topics) : std::string();
  HtmlHelp(nullptr, (*help + page).c_str(), HH_DISPLAY_TOPIC, 0);
  return retT();
}

int fnWriteIni() {
  std::string file;
  std::string section;
  std::string entry;
  if (!Args("ovax_iniSchreiben").text(file).text(section).text(entry).done()) return kWrongCall;
  // Splits at the first '=', so "path=a=b" stores the value "a=b" under "path". An entry without
  // '=' answers nil and writes nothing.
  const std::size_t eq = entry.find('=');
  if (file.empty() || section.empty() || eq == std::string::npos) return retNil();
  // A bare file name goes to the user's INI folder; a name with a directory is used as it stands.
  const std::string path = splitPath(file).dir.empty() ? CoreConfig::load().userIniFolder() + file : file;
  return writeProfileString(section, entry.substr(0, eq), std::string_view(entry).substr(eq + 1), path)
             ? retT()
             : retNil();
}

// ---- texts ---------------------------------------------------------------------------

int fnText() {
  std::string key;
  std::string section;
  std::string textKey;
  if (!Args("ovax_text").text(key).text(section).text(textKey).done()) return kWrongCall;
  const auto file = CoreConfig::load().folder("Texts");
  if (!file) return retNil();
  // folder() ends its answer with '/', which has to come off before the path can be opened. The
  // answer is never empty, so the subtraction cannot wrap.
  const std::string path = file->substr(0, file->size() - 1);  // a file, not a folder
  const auto value = findProfileString(section, textKey, path);
  return value ? retText(*value) : retNil();
}

int fnTextList() {
  std::string key;
  std::string section;
  std::string list;
  if (!Args("ovax_textliste").text(key).text(section).text(list).done()) return kWrongCall;
  return retT();
}

// ---- the layer system -------------------------------------------------------------------

int fnKnowsCommand() {
  std::string key;
  if (!Args("ovax_befehl").text(key).done()) return kWrongCall;
  return CoreConfig::load().knowsModule(key) ? retT() : retNil();
}

int fnObjectLayer() {
  std::string key, object, objectClass, directory;
  if (!Args("ovax_getObjektLayer").text(key).text(object).text(objectClass).text(directory).done()) {
    return kWrongCall;
  }
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || object.empty()) return retNil();
  // Two steps: the object gives a layer key, the key gives an entry. Neither can fail, so an
  // object "Door" unknown to the settings ends on key Door and layer Door, with 0 as the third
  // value while the drawing has no such layer.
  const LayerEntry entry = config.layer(config.objectLayerKey(key, object, objectClass));
  return Answer()
      .text(entry.key)
      .text(entry.layer)
      .shortValue(drawingLayerExists(entry.layer) ? 1 : 0)
      .send();
}

int fnLayerName() {
  std::string key, layerKey;
  if (!Args("ovax_getLayerName").text(key).text(layerKey).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || layerKey.empty()) return retNil();
  // A key the catalogue does not have is not nil here: layer() names the drawing layer after the
  // key, so the key itself comes back.
  return retText(config.layer(layerKey).layer);
}

int fnLayerKey() {
  std::string key, layerName;
  if (!Args("ovax_getlayerkey").text(key).text(layerName).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key)) return retNil();
  // The opposite direction to fnLayerName, but strict: a drawing layer outside the catalogue
  // answers nil.
  const auto layerKey = config.layerKeyOf(layerName);
  return layerKey ? retText(*layerKey) : retNil();
}

int fnNewLayer() {
  std::string key, layerKey;
  if (!Args("ovax_newLayer").text(key).text(layerKey).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || layerKey.empty()) return retNil();
  bool created = false;
  // The return value tells whether the step worked, created whether the layer is new. Only the
  // first can lead to nil; a layer already there answers 0.
  if (!createDrawingLayer(config, config.layer(layerKey), created)) return retNil();
  return Answer().shortValue(created ? 1 : 0).send();
}

// Creates the layer and applies the mode (32: make it current).
bool applyLayerMode(const CoreConfig& config, const std::string& layerKey, int mode) {
  const LayerEntry entry = config.layer(layerKey);
  bool created = false;
  if (!createDrawingLayer(config, entry, created)) return false;
  // Only bit 32 is looked at: 32 and 33 both switch the layer, 1 just makes sure it exists.
  // Creation comes first, because the layer has to be in the drawing before it can become current.
  return (mode & 32) == 0 || setCurrentLayer(entry.layer);
}

int fnSetLayer() {
  std::string key, layerKey;
  int mode = 0;
  if (!Args("ovax_setLayer").text(key).text(layerKey).integer(mode).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || layerKey.empty() || !applyLayerMode(config, layerKey, mode))
    return retNil();
  // The caller gets its own mode back as the sign of success, so a mode of 0 answers 0 and not
  // nil.
  return Answer().shortValue(mode).send();
}

int fnMakeLayer() {
  std::string key, layerKey;
  int setCurrent = 0;
  if (!Args("Ovax_MakeLayer").text(key).text(layerKey).integer(setCurrent).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  // Turns the flag into the mode bit: any number other than 0 becomes 32, and 0 only creates the
  // layer.
  if (!config.knowsModule(key) || layerKey.empty() ||
      !applyLayerMode(config, layerKey, setCurrent ? 32 : 0)) {
    return retNil();
  }
  return Answer().shortValue(1).text(config.layer(layerKey).layer).send();
}

int fnLayerData() {
  std::string key, layerKey;
  if (!Args("ovax_getLayerData").text(key).text(layerKey).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || layerKey.empty()) return retNil();
  const LayerEntry e = config.layer(layerKey);
  // The colour goes out as a long, because a true colour code such as 0x02FF8000 does not fit in a
  // short.
  return Answer()
      .text(e.layer)
      .longValue(static_cast<std::int32_t>(e.colour))
      .text(e.linetype)
      .text(e.description)
      .shortValue(e.lineweight)
      .send();
}

int fnLayerDataEx() {
  std::string key, layerKey;
  if (!Args("Ovax_getLayerDataEx").text(key).text(layerKey).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key) || layerKey.empty()) return retNil();
  // The first five values below are those of fnLayerData in the same order, so a change to one
  // list should be made in the other. The values are told apart by position alone.
  const LayerEntry e = config.layer(layerKey);
  // layer, colour, line type, description, line weight, catalogue file,
  // layer key, plot flag, plot style, module key, state.
  return Answer()
      .text(e.layer)
      .longValue(static_cast<std::int32_t>(e.colour))
      .text(e.linetype)
      .text(e.description)
      .shortValue(e.lineweight)
      .text(config.file())
      .text(e.key)
      .shortValue(e.plot)
      .text("Normal")
      .text(key)
      .shortValue(e.state)
      .send();
}

int fnLayerFile() {
  std::string key;
  if (!Args("Ovax_getLayerFile").text(key).done()) return kWrongCall;
  // Only the path is answered. The folder is created if need be, but the file may not exist before
  // the first assignment.
  return retText(CoreConfig::load().userLayerFile());
}

std::vector<std::string> catalogueKeys(const CoreConfig& config) {
  std::vector<std::string> keys;
  for (const LayerEntry& e : config.layers()) keys.push_back(e.key);
  return keys;
}

std::string currentLayerName() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Without a working database the answer is "0", the layer every drawing has.
  return db ? AcDbDatabase::ovRecordName(db->clayer()) : std::string("0");
}

// The layer dialog on an object: (key layer flag chosen current).
int fnLayerDialog() {
  std::string key, object, objectClass, directory;
  if (!Args("Ovax_layerDialog").text(key).text(object).text(objectClass).text(directory).done()) {
    return kWrongCall;
  }
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key)) return retNil();
  // Serves as the dialog's preselection and, after a cancel, as the answer.
  const std::string oldKey = config.objectLayerKey(key, object, objectClass);
  LayerDialog dialog("Layer", catalogueKeys(config), oldKey);
  // A cancel answers the old key and its layer with the flags 1 0 0; the middle 0 says that
  // nothing was chosen.
  if (!dialog.run()) {
    return Answer()
        .text(oldKey)
        .text(config.layer(oldKey).layer)
        .shortValue(1)
        .shortValue(0)
        .shortValue(0)
        .send();
  }
  // The dialog's outcomes are tested in a fixed order: current layer, plain layer, then catalogue
  // key. The empty key in the first two says that the layer was not picked from the catalogue, and
  // the last flag is 1 only for the current layer.
  if (dialog.currentLayer()) {
    return Answer().text("").text(currentLayerName()).shortValue(1).shortValue(1).shortValue(1).send();
  }
  if (!dialog.plainLayer().empty()) {
    return Answer().text("").text(dialog.plainLayer()).shortValue(1).shortValue(1).shortValue(0).send();
  }
  const std::string chosen = dialog.selectedKey();
  // Only a catalogue key is stored as the user's assignment. A later ovax_getObjektLayer call then
  // finds it ahead of the catalogue. Without an object there is nothing to assign it to.
  if (!object.empty()) config.assignObjectLayer(key, object, objectClass, chosen);
  return Answer()
      .text(chosen)
      .text(config.layer(chosen).layer)
      .shortValue(1)
      .shortValue(1)
      .shortValue(0)
      .send();
}

// The settings dialog on a layer: (key layer chosen).
int fnSettingsDialog() {
  std::string key, layerKey, layerName;
  if (!Args("Ovax_ovhvIniDialog").text(key).text(layerKey).text(layerName).done()) return kWrongCall;
  const CoreConfig config = CoreConfig::load();
  if (!config.knowsModule(key)) return retNil();
  // Offers the same choices as fnLayerDialog but stores nothing; the caller only gets the answer.
  LayerDialog dialog("Layereinstellungen", catalogueKeys(config), layerKey);
  // After a cancel the caller's own key and layer name go back unchanged, with 0 for not chosen.
  if (!dialog.run()) return Answer().text(layerKey).text(layerName).shortValue(0).send();
  if (dialog.currentLayer()) return Answer().text("").text(currentLayerName()).shortValue(1).send();
  if (!dialog.plainLayer().empty()) return Answer().text("").text(dialog.plainLayer()).shortValue(1).send();
  const std::string chosen = dialog.selectedKey();
  return Answer().text(chosen).text(config.layer(chosen).layer).shortValue(1).send();
}

int fnHighlight() {
  std::string key, file, section;
  AcDbObjectIdArray marked;
  if (!Args("ovax_Highlight").text(key).selection(marked).text(file).text(section).done()) return kWrongCall;
  // Two records follow each other: the call with its arguments, then the marked objects. An empty
  // set still leaves both, the second without handles.
  transcript().record(TranscriptKind::Call, "ovax_Highlight " + key + " " + file + " [" + section + "]");
  // What the user sees marked: the handles of the set, in set order.
  std::string record = "Highlight " + file + " [" + section + "]";
  for (const AcDbObjectId& id : marked) record += " " + id.handle().text();
  transcript().record(TranscriptKind::Call, record);
  return retT();
}

// ---- outside modules ------------------------------------------------------------------

struct OutsideModule {
  // The name is looked up in the OutsideModules settings and also stands for the module in
  // loadedOutside; the functions are registered together when it loads.
  const char* name;
  std::vector<std::pair<const char*, LispBuiltin>> functions;
};

std::set<std::string>& loadedOutside() {
  // Holds names in upper case, as isLoaded and loadOutside write and look them up. Being local to
  // the function, the set is ready whenever it is first asked for, even before main.
  static std::set<std::string> names;
  return names;
}

// The block file the chooser answered: a path as it is, a bare name looked
// up in the library's block folder.
std::string blockFile(const std::string& answer) {
  if (answer.empty() || !splitPath(answer).dir.empty()) return answer;
  std::string name = answer;
  // "CHAIR" is looked up as "CHAIR.dwg". If there is no block folder or no such file, the answer
  // goes back as it came, without the added extension.
  if (splitPath(name).ext.empty()) name += ".dwg";
  const auto blocks = CoreConfig::load().folder("Blocks");
  if (!blocks) return answer;
  const auto found = findPathNoCase(joinPath(*blocks, name));
  return found ? *found : answer;
}

// Two forms: (C:OVAX_Zibo text a b key) answers the chosen file; with the
// chooser's settings file as the only argument it answers the file and,
// when the user gave one ("FILE|LAYER"), a layer name.
int fnZibo() {
  const resbuf* first = acedGetArgs();
  // Exactly one argument selects the second form. A call with none falls in here too, where Args
  // reports it as wrong.
  if (!first || first->rbnext) {
    std::string text, a, b, key;
    if (!Args("C:OVAX_Zibo").text(text).text(a).text(b).text(key).done()) return kWrongCall;
    const std::string chosen = blockFile(askOutside("OVAX_Zibo", text + " " + key));
    return chosen.empty() ? retNil() : retText(chosen);
  }
  std::string settings;
  if (!Args("C:OVAX_Zibo").text(settings).done()) return kWrongCall;
  const std::string answer = askOutside("OVAX_Zibo", settings);
  const std::size_t bar = answer.find('|');
  // "C:/b/x.dwg|FURN" has its bar at 10, which gives the file "C:/b/x.dwg" and the layer "FURN".
  // Without a bar substr takes the whole answer.
  const std::string chosen = blockFile(answer.substr(0, bar));
  if (chosen.empty()) return retNil();
  Answer reply;
  reply.text(chosen);
  // With a layer the reply is a list of two, without one it is a plain string, because send() does
  // not wrap a single value. A bar with nothing behind it counts as no layer.
  if (bar != std::string::npos && bar + 1 < answer.size()) reply.text(answer.substr(bar + 1));
  return reply.send();
}

int fnZiboLisp() {
  std::string file, text, current, key;
  if (!Args("Ovax_ZIbo").text(file).text(text).text(current).text(key).done()) return kWrongCall;
  const std::string chosen = blockFile(askOutside("OVAX_Zibo", current + " " + key));
  if (chosen.empty()) return retNil();
  const PathParts parts = splitPath(chosen);
  // The extension is dropped from both values: "/lib/CHAIR.dwg" gives "/lib/CHAIR" and "CHAIR".
  return Answer().text(parts.drive + parts.dir + parts.fname).text(parts.fname).send();
}

std::optional<double> askHeight(double height, const std::string& key) {
  char request[64];
  // %g keeps six significant digits and drops trailing zeros, so 2.50 is asked as "2.5".
  std::snprintf(request, sizeof request, "%g", height);
  const std::string answer = askOutside("Ovax_TextHeight", std::string(request) + " " + key);
  double value = 0;
  const char* end = answer.data() + answer.size();
  // The whole answer has to be a number: "3.5" is taken, while "3.5 mm" and an empty answer count
  // as a cancel. from_chars expects a decimal point whatever the locale.
  if (answer.empty() || std::from_chars(answer.data(), end, value).ptr != end) return std::nullopt;
  return value;
}

int fnTextHeightMB() {
  double height = 0;
  std::string file, key, moduleKey, scale;
  int colour = 0;
  int metric = 0;
  if (!Args("Ovax_TextHeightMB")
           .real(height)
           .text(file)
           .text(key)
           .integer(colour)
           .text(moduleKey)
           .text(scale)
           .integer(metric)
           .done()) {
    return kWrongCall;
  }
  const auto chosen = askHeight(height, key);
  if (!chosen) return Answer().shortValue(RTCAN).send();
  // Answers the height asked about as well as the chosen one; fnTextHeightIF answers only the
  // chosen one, so the two results are not interchangeable.
  return Answer().shortValue(RTNORM).real(height).real(*chosen).send();
}

int fnTextHeightIF() {
  double height = 0;
  std::string file, key, moduleKey;
  int colour = 0;
  if (!Args("Ovax_TextHeightIF").real(height).text(file).text(key).integer(colour).text(moduleKey).done()) {
    return kWrongCall;
  }
  const auto chosen = askHeight(height, key);
  // Its callers tell a cancel from a failure by the answer -1.
  if (!chosen) return Answer().shortValue(-1).send();
  return Answer().shortValue(RTNORM).real(*chosen).send();
}

int fnScaleBar() {
  if (!Args("ovax_strichlatteA").done()) return kWrongCall;
  // Only the recorded exchange matters here; T is answered whatever the program replied.
  askOutside("ovax_skalenband", "strichlatteA");
  return retT();
}

// The table is built once and not changed, so the pointers findOutside hands out stay valid until
// the program ends.
const std::vector<OutsideModule>& outsideModules() {
  static const std::vector<OutsideModule> modules = {
      {"OVAX_Zibo", {{"C:OVAX_Zibo", fnZibo}, {"Ovax_ZIbo", fnZiboLisp}}},
      {"Ovax_TextHeight", {{"Ovax_TextHeightMB", fnTextHeightMB}, {"Ovax_TextHeightIF", fnTextHeightIF}}},
      {"ovax_skalenband", {{"ovax_strichlatteA", fnScaleBar}}},
  };
  return modules;
}

const OutsideModule* findOutside(const std::string& name, const std::string& function) {
  for (const OutsideModule& m : outsideModules()) {
    // Either the module's name or one of its functions is enough, and the first module in table
    // order that fits wins. An empty text matches nothing, so a caller can leave one of the two
    // out.
    if (!name.empty() && utf8EqualNoCase(name, m.name)) return &m;
    for (const auto& f : m.functions) {
      if (!function.empty() && utf8EqualNoCase(function, f.first)) return &m;
    }
  }
  return nullptr;
}

// Upper case on both sides makes the set ignore the spelling used in the table.
bool isLoaded(const OutsideModule& m) { return loadedOutside().count(utf8Upper(m.name)) > 0; }

// Loads an outside module the settings make available; true when it is loaded.
bool loadOutside(const OutsideModule& m) {
  // A module already loaded is not registered or recorded again, and its setting is no longer
  // looked at, so switching it off later does not unload it.
  if (isLoaded(m)) return true;
  if (!CoreConfig::load().outsideModuleAvailable(m.name)) return false;
  // Marked as loaded only after its functions are registered, since isLoaded() stands for
  // functions that can be called.
  for (const auto& [name, fn] : m.functions) registerLispBuiltin(name, fn);
  loadedOutside().insert(utf8Upper(m.name));
  transcript().record(TranscriptKind::Call, std::string("loaded outside module ") + m.name);
  return true;
}

int fnXLoaded() {
  std::string name;
  if (!Args("OVAX_xLoaded").text(name).done()) return kWrongCall;
  const OutsideModule* m = findOutside(name, {});
  // An outside module answers from loadedOutside; any other name is looked up among the host's
  // modules. The reply is 2 for loaded and 0 for not.
  const bool loaded = m ? isLoaded(*m) : ModuleManager::instance().find(name) != nullptr;
  return Answer().shortValue(loaded ? 2 : 0).send();
}

// LISP names match without regard to case, so (OVAX_xLoad name) and
// (ovax_xload module function) are one function answering both calls:
//   one argument: T when the outside module is loaded (now), nil otherwise;
//   two: loads an outside module by name or by one of its functions, else a
//   host module by name; T, or no answer when nothing loads.
int fnXLoad() {
  const resbuf* args = acedGetArgs();
  // The form is chosen by counting arguments, as the name gives no hint. A call with none goes on
  // to the two-argument form, which reports it as wrong.
  const bool single = args && !args->rbnext;
  std::string name, function;
  if (single) {
    if (!Args("OVAX_xLoad").text(name).done()) return kWrongCall;
    const OutsideModule* m = findOutside(name, {});
    // This form knows outside modules only; the name of a host module answers nil.
    return m && loadOutside(*m) ? retT() : retNil();
  }
  if (!Args("ovax_xload").text(name).text(function).done()) return kWrongCall;
  if (const OutsideModule* m = findOutside(name, function)) {
    // Once an outside module matches, the search ends here: if the settings do not make it
    // available, no host module of that name is tried.
    if (loadOutside(*m)) return retT();
    return acedRetVoid();
  }
  // A function that is already defined needs no loading, whichever module it came from. This comes
  // before load() so that a module is not loaded needlessly.
  if (!function.empty() && lispFunctionExists(function)) return retT();
  std::string error;
  // The reason for a failed load stays in error and is not passed on; the caller only sees that no
  // value came back.
  if (!name.empty() && ModuleManager::instance().load(name, error)) return retT();
  return acedRetVoid();
}

int fnZoomDialog() {
  if (!Args("C:Ovax_Zoom_Dlg").done()) return kWrongCall;
  askOutside("Ovax_Zoom_Dlg", "");
  return acedRetVoid();
}

// "index N", "rgb R,G,B", "book BOOK|COLOUR|R,G,B".
int fnColorDialog() {
  std::string caller, book, name;
  int method = 0, index = 0, rgb = 0, flag = 0;
  if (!Args("ovax_ColorDialog")
           .text(caller)
           .integer(method)
           .integer(index)
           .integer(rgb)
           .text(book)
           .text(name)
           .integer(flag)
           .done()) {
    return kWrongCall;
  }
  char request[160];
  // The mask keeps 24 bits, so a negative or larger number still prints as six hex digits.
  // snprintf cuts a long book or colour name to fit the buffer.
  std::snprintf(request, sizeof request, "method %d index %d rgb 0x%06X %s|%s", method, index,
                static_cast<unsigned>(rgb) & 0xFFFFFF, book.c_str(), name.c_str());
  const std::string answer = askOutside("ovax_ColorDialog", request);
  int a = 0, r = 0, g = 0, b = 0;
  char bookName[128] = {}, colourName[128] = {};
  // The three answer forms are tried in turn, and the first value sent back, 0, 1 or 2, tells the
  // caller which one it was. An index outside 0 to 256 fits none of them and ends as nil.
  if (std::sscanf(answer.c_str(), "index %d", &a) == 1 && a >= 0 && a <= 256) {
    return Answer().shortValue(0).shortValue(a).send();
  }
  // Captures by reference because r, g and b are filled only by the scans below. Red is the lowest
  // byte: "rgb 255,128,0" gives 0x000080FF, which is 33023.
  const auto colorRef = [&] { return static_cast<std::int32_t>(r | (g << 8) | (b << 16)); };
  if (std::sscanf(answer.c_str(), "rgb %d,%d,%d", &r, &g, &b) == 3) {
    return Answer().shortValue(1).shortValue(0).longValue(colorRef()).send();
  }
  // The width 127 leaves room for the closing zero in the 128-byte buffers. All five parts have to
  // be read, so an answer with an empty name is refused.
  if (std::sscanf(answer.c_str(), "book %127[^|]|%127[^|]|%d,%d,%d", bookName, colourName, &r, &g, &b) == 5) {
    return Answer().shortValue(2).shortValue(0).longValue(colorRef()).text(bookName).text(colourName).send();
  }
  return retNil();
}

// ---- registration ---------------------------------------------------------------------

const std::vector<std::pair<const char*, LispBuiltin>>& coreFunctions() {
  // install() and uninstall() both walk this table, so a function added here is registered and
  // removed without further changes. ovax_xload stands here once because LISP ignores case.
  static const std::vector<std::pair<const char*, LispBuiltin>> functions = {
      {"ovax_GetUserIniPath", fnGetUserIniPath},
      {"ovax_GetUserIniFile", fnGetUserIniFile},
      {"ovax_findfile", fnFindFile},
      {"ovax_dateiVerz", fnFileFolder},
      {"ovax_modulVerz", fnModuleFolder},
      {"ovax_pathInfo", fnPathInfo},
      {"ovax_help", fnHelp},
      {"ovax_iniSchreiben", fnWriteIni},
      {"ovax_text", fnText},
      {"ovax_textliste", fnTextList},
      {"ovax_befehl", fnKnowsCommand},
      {"ovax_getObjektLayer", fnObjectLayer},
      {"ovax_getLayerName", fnLayerName},
      {"ovax_getlayerkey", fnLayerKey},
      {"ovax_newLayer", fnNewLayer},
      {"ovax_setLayer", fnSetLayer},
      {"Ovax_MakeLayer", fnMakeLayer},
      {"ovax_getLayerData", fnLayerData},
      {"Ovax_getLayerDataEx", fnLayerDataEx},
      {"Ovax_getLayerFile", fnLayerFile},
      {"Ovax_layerDialog", fnLayerDialog},
      {"Ovax_ovhvIniDialog", fnSettingsDialog},
      {"ovax_Highlight", fnHighlight},
      {"OVAX_xLoaded", fnXLoaded},
      {"ovax_xload", fnXLoad},
      {"C:Ovax_Zoom_Dlg", fnZoomDialog},
      {"ovax_ColorDialog", fnColorDialog},
  };
  return functions;
}

// The id of the product's folders on the host's search path; 0 while not there.
int& supportFoldersId() {
  // Local to the function, so it is ready when kInstalled calls install() before main, whatever
  // the order of the other globals.
  static int id = 0;
  return id;
}

// Programs that carry the platform whole get the functions without asking.
[[maybe_unused]] const bool kInstalled = (install(), true);

}  // namespace

// Can run more than once, since kInstalled already calls it at program start; the id check keeps
// the folders from being added twice. The folders are handed over as a function that loads the
// settings when called, not as a finished list.
void install() {
  for (const auto& [name, fn] : coreFunctions()) registerLispBuiltin(name, fn);
  // The installed product puts its library on the host's search path, so the
  // host finds the product's block drawings by name.
  if (supportFoldersId() == 0)
    supportFoldersId() = addSupportFolders([] { return CoreConfig::load().searchPath(); });
}

void uninstall() {
  removeSupportFolders(supportFoldersId());
  // Back to 0, so that a later install() adds the folders again.
  supportFoldersId() = 0;
  for (const auto& [name, fn] : coreFunctions()) unregisterLispBuiltin(name);
  // The functions of all outside modules are taken back, without asking which had been loaded.
  for (const OutsideModule& m : outsideModules()) {
    for (const auto& f : m.functions) unregisterLispBuiltin(f.first);
  }
  // Has to be emptied with the functions gone: otherwise loadOutside would take a module for
  // loaded after the next install() and not register its functions again.
  loadedOutside().clear();
}

}  // namespace ov::core
