// LAYER and STYLE (their command-line forms) and PURGE.
#include <functional>
#include <set>
#include <vector>

#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/db/Color.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/commands/CommandHelpers.h"
#include "platform/win/CodePage.h"

namespace ov::cmd {

namespace {

// Splits at commas, trims blanks around each item and drops empty ones: " A, ,B c" gives "A" and
// "B c". The comma added to the text flushes the last item through the same branch as the others.
// Empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  for (char c : text + ",") {
    if (c != ',') {
      item += c;
      continue;
    }
    const auto first = item.find_first_not_of(' ');
    if (first != std::string::npos) out.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
    item.clear();
  }
  return out;
}

// Without a drawing or a readable layer table the result is simply empty. Erased records stay in
// the table's list, so they are skipped here.
std::vector<std::string> layerNames() {
  std::vector<std::string> names;
  AcDbDatabase* db = database();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return names;
  for (const AcDbObjectId& id : table->ovRecords())
    if (!id.isErased()) names.push_back(AcDbDatabase::ovRecordName(id));
  table->close();
  return names;
}

// Wildcard match that ignores case. An empty pattern list matches nothing, so callers that want
// everything must pass "*" themselves.
bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
  for (const std::string& p : patterns)
    if (acutWcMatchEx(name.c_str(), p.c_str(), true) == RTNORM) return true;
  return false;
}

// The position in the array is the colour number, so "green" gives 3. The empty entry at 0 keeps
// the positions aligned, and the loop starts at 1 so that empty text cannot match it. Numbers
// count from 1 to 255; 0 and 256 give no value.
std::optional<int> colourNumber(const std::string& text) {
  static const char* const names[] = {"", "RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
  const std::string upper = utf8Upper(text);
  for (int i = 1; i <= 7; ++i)
    if (upper == names[i]) return i;
  const auto n = input::parseInteger(text);
  if (n && *n >= 1 && *n <= 255) return static_cast<int>(*n);
  return std::nullopt;
}

AcDbObjectId ensureLayer(const std::string& name) {
  AcDbDatabase* db = database();
  return db ? db->ovEnsureLayer(name) : AcDbObjectId();
}

// Runs the change on each layer whose name matches a pattern. The ids are copied and the table
// closed before a record is opened for writing. The callback gets an open record and must leave
// closing it to this function; a layer that cannot be opened is passed over without a message.
void forLayers(const std::vector<std::string>& patterns,
               const std::function<void(AcDbLayerTableRecord&)>& change) {
  AcDbDatabase* db = database();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectIdArray ids = table->ovRecords();
  table->close();
  for (const AcDbObjectId& id : ids) {
    if (id.isErased() || !matchesAny(AcDbDatabase::ovRecordName(id), patterns)) continue;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) continue;
    change(*layer);
    layer->close();
  }
}

// The options of one LAYER run, applied when the command ends.
struct LayerAction {
  // Spelled as in the keyword list, "LOck" for example, because the comparisons below are exact.
  std::string option;
  std::vector<std::string> names;
  // Set for Color only, then 1 to 255; 0 means that no colour was asked for.
  int colour = 0;
  std::string linetype;
};

// Works in two phases: the loop asks and collects actions, and only after Enter at the option
// prompt are they applied, in the order given. Leaving at a prompt by an exception therefore
// changes no layer, and a New followed by Color finds the layer that New has just made.
void layer(CommandIO& io) {
  const KeywordList options("? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock");
  std::vector<LayerAction> actions;
  // Starts with the upper-case names of the existing layers. Nothing is created while questions
  // are asked, so this set lets Set accept a layer that an earlier Make or New of the same run has
  // only promised.
  std::set<std::string> planned;  // layers this run creates
  for (const std::string& n : layerNames()) planned.insert(utf8Upper(n));
  const std::string current = AcDbDatabase::ovRecordName(database() ? database()->clayer() : AcDbObjectId());
  for (;;) {
    const auto option = io.keyword(
        "Enter an option [?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock]: ", options, true);
    if (!option) break;
    LayerAction a;
    a.option = *option;
    // Listing is answered at once and adds no action; it shows the layers in the drawing, not
    // those still planned.
    if (a.option == "?") {
      const std::string pattern = io.text("Enter layer name(s) to list <*>: ");
      for (const std::string& n : layerNames())
        if (matchesAny(n, splitList(pattern.empty() ? "*" : pattern))) io.print(n + "\n");
      continue;
    }
    if (a.option == "Make" || a.option == "Set") {
      const std::string prompt =
          a.option == "Make" ? "Enter name for new layer (becomes the current layer) <" + current + ">: "
                             : "Enter layer name to make current: ";
      const std::string name = io.text(prompt);
      if (name.empty()) continue;
      if (a.option == "Set" && !planned.count(utf8Upper(name))) {
        io.print("Cannot find layer \"" + name + "\".\n");
        continue;
      }
      a.names = {name};
      planned.insert(utf8Upper(name));
    } else if (a.option == "New") {
      a.names = splitList(io.text("Enter name list for new layer(s): "));
      for (const std::string& n : a.names) planned.insert(utf8Upper(n));
    } else if (a.option == "Color") {
      // Asks again until the colour is valid, so the action never carries 0.
      for (;;) {
        const std::string c = io.text("Enter color name or number (1-255): ");
        if (const auto n = colourNumber(c)) {
          a.colour = *n;
          break;
        }
        io.print("Invalid color.\n");
      }
      const std::string names = io.text("Enter name list of layer(s) for color " + std::to_string(a.colour) +
                                        " <" + current + ">: ");
      a.names = splitList(names.empty() ? current : names);
    } else if (a.option == "Ltype") {
      a.linetype = io.text("Enter a loaded linetype name <Continuous>: ");
      if (a.linetype.empty()) a.linetype = "Continuous";
      const std::string names =
          io.text("Enter name list of layer(s) for linetype \"" + a.linetype + "\" <" + current + ">: ");
      a.names = splitList(names.empty() ? current : names);
    } else {
      const std::string verb = a.option == "LOck" ? "lock" : utf8Lower(a.option);
      // There is no default here: Enter gives an empty list, and the action then touches no layer.
      a.names = splitList(io.text("Enter name list of layer(s) to " + verb + ": "));
    }
    actions.push_back(a);
  }

  AcDbDatabase* db = database();
  if (!db) return;
  for (const LayerAction& a : actions) {
    if (a.option == "Make" || a.option == "Set") {
      // Make creates the layer when needed, while Set only looks it up.
      const AcDbObjectId id =
          a.option == "Make" ? ensureLayer(a.names[0]) : db->ovRecordId(db->layerTableId(), a.names[0]);
      AcDbLayerTableRecord* rec = nullptr;
      if (acdbOpenObject(rec, id, AcDb::kForWrite) == Acad::eOk) {
        // A frozen layer cannot become current. The rest of this action is skipped, its record
        // included, but later actions still run. A layer that is merely off is switched on
        // instead.
        if (rec->isFrozen()) {
          io.print("Cannot set a frozen layer current.\n");
          rec->close();
          continue;
        }
        rec->setIsOff(false);
        rec->close();
      }
      db->setClayer(id);
    } else if (a.option == "New") {
      for (const std::string& n : a.names) ensureLayer(n);
    } else if (a.option == "Color") {
      AcCmColor colour;
      colour.setColorIndex(static_cast<std::uint16_t>(a.colour));
      forLayers(a.names, [&](AcDbLayerTableRecord& l) { l.setColor(colour); });
    } else if (a.option == "Ltype") {
      // Looked up once, before any layer is opened; an unknown linetype drops the whole action.
      const AcDbObjectId lt = db->ovRecordId(db->linetypeTableId(), a.linetype);
      if (lt.isNull()) {
        io.print("Linetype " + a.linetype + " not found.\n");
        continue;
      }
      forLayers(a.names, [&](AcDbLayerTableRecord& l) { l.setLinetypeObjectId(lt); });
    } else {
      const std::string& o = a.option;
      // Read anew for each action, so a Make or Set earlier in this run decides which layer Freeze
      // must spare.
      const AcDbObjectId cur = db->clayer();
      forLayers(a.names, [&](AcDbLayerTableRecord& l) {
        if (o == "ON") l.setIsOff(false);
        if (o == "OFF") l.setIsOff(true);
        if (o == "Freeze") {
          // Only the current layer is refused: Freeze with "*" still freezes all the others.
          if (l.objectId() == cur)
            io.print("Cannot freeze layer \"" + AcDbDatabase::ovRecordName(cur) +
                     "\".  It is the CURRENT layer.\n");
          else
            l.setIsFrozen(true);
        }
        if (o == "Thaw") l.setIsFrozen(false);
        if (o == "LOck") l.setIsLocked(true);
        if (o == "Unlock") l.setIsLocked(false);
      });
    }
    // Records the names as entered, with patterns not expanded: "LAYER Freeze A,B*".
    recordCall("LAYER " + a.option + " " + [&] {
      std::string s;
      for (const std::string& n : a.names) s += (s.empty() ? "" : ",") + n;
      return s;
    }());
  }
}

// ---- PURGE ------------------------------------------------------------------------------------

struct PurgeKind {
  // Must equal the spelling in the keyword list of purge(), since the two are compared exactly.
  const char* keyword;
  const char* what;  // "layer"
  // A pointer to the database's getter, so that one loop can serve all the tables.
  AcDbObjectId (AcDbDatabase::*table)() const;
};

// The order here is the order in which names are asked about and deleted.
const PurgeKind kPurgeKinds[] = {
    {"Blocks", "block", &AcDbDatabase::blockTableId},
    {"LAyers", "layer", &AcDbDatabase::layerTableId},
    {"LTypes", "linetype", &AcDbDatabase::linetypeTableId},
    {"textSTyles", "text style", &AcDbDatabase::textStyleTableId},
    {"Dimstyles", "dimension style", &AcDbDatabase::dimStyleTableId},
    {"Regapps", "registered application", &AcDbDatabase::regAppTableId},
};

// Records the host keeps whatever refers to them.
bool isProtected(const std::string& name) {
  // Compares in upper case and applies to every kind alike, so a block called "Standard" is kept
  // too. The asterisk covers names such as *Model_Space.
  const std::string u = utf8Upper(name);
  return u == "0" || u == "DEFPOINTS" || u == "STANDARD" || u == "CONTINUOUS" || u == "BYLAYER" ||
         u == "BYBLOCK" || u == "ACAD" || (!u.empty() && u[0] == '*');
}

// Collects candidates with unused(), lets the user drop some when asked to verify, then erases the
// rest with eraseAll().
void purge(CommandIO& io) {
  const auto kind = io.keyword(
      "Enter type of unused objects to purge [Blocks/Dimstyles/LAyers/LTypes/textSTyles/Regapps/All]: ",
      KeywordList("Blocks Dimstyles LAyers LTypes textSTyles Regapps All"));
  const std::string names = io.text("Enter name(s) to purge <*>: ");
  const auto verify =
      io.keyword("Verify each name to be purged? [Yes/No] <Y>: ", KeywordList("Yes No"), true);
  // Enter counts as Yes, so only an explicit No turns the questions off.
  const bool ask = !verify || *verify == "Yes";
  AcDbDatabase* db = database();
  if (!db) return;
  const std::vector<std::string> patterns = splitList(names.empty() ? "*" : names);
  struct Candidate {
    const PurgeKind* kind;
    AcDbObjectId id;
  };
  // Looks at the drawing afresh on each call, which is what lets the loop at the end find records
  // freed by the round before.
  auto unused = [&] {
    std::vector<Candidate> out;
    for (const PurgeKind& k : kPurgeKinds) {
      if (*kind != "All" && *kind != k.keyword) continue;
      AcDbObject* obj = nullptr;
      if (acdbOpenObject(obj, (db->*k.table)(), AcDb::kForRead) != Acad::eOk) continue;
      const AcDbSymbolTable* table = AcDbSymbolTable::cast(obj);
      AcDbObjectIdArray ids = table ? table->ovRecords() : AcDbObjectIdArray{};
      obj->close();
      std::erase_if(ids, [&](const AcDbObjectId& id) {
        const std::string n = AcDbDatabase::ovRecordName(id);
        return id.isErased() || isProtected(n) || !matchesAny(n, patterns);
      });
      // Takes out of the array the ids that are still referenced; what remains can be erased.
      db->purge(ids);
      // The pointer stays valid after the return because the kinds are in a constant array at
      // namespace scope.
      for (const AcDbObjectId& id : ids) out.push_back({&k, id});
    }
    return out;
  };
  auto eraseAll = [&](const std::vector<Candidate>& chosen) {
    for (const Candidate& c : chosen) {
      // Taken before the erasure, for the message and the record that follow it.
      const std::string n = AcDbDatabase::ovRecordName(c.id);
      AcDbObject* rec = nullptr;
      if (acdbOpenObject(rec, c.id, AcDb::kForWrite) != Acad::eOk) continue;
      if (rec->erase() == Acad::eOk) {
        io.print(std::string("Deleting ") + c.kind->what + " \"" + n + "\".\n");
        recordCall(std::string("PURGE ") + c.kind->what + " " + n);
      }
      // An erased record is still open and has to be closed like one whose erasure failed.
      rec->close();
    }
  };
  std::vector<Candidate> chosen = unused();
  if (ask) {
    // Every question comes before the first erasure.
    std::erase_if(chosen, [&](const Candidate& c) {
      const auto yes = io.keyword(std::string("Purge ") + c.kind->what + " \"" +
                                      AcDbDatabase::ovRecordName(c.id) + "\"? [Yes/No] <N>: ",
                                  KeywordList("Yes No"), true);
      // Enter means No here, so only an explicit Yes keeps a candidate in the list.
      return !yes || *yes != "Yes";
    });
  }
  if (chosen.empty()) {
    io.print("No unreferenced objects found.\n");
    return;
  }
  eraseAll(chosen);
  // Purging blocks can leave layers and styles unused: without questions
  // the host goes on until nothing more is unused.
  while (!ask) {
    const std::vector<Candidate> more = unused();
    if (more.empty()) break;
    eraseAll(more);
  }
}

// STYLE in its command-line form (no dialog is shown here): the name of a
// text style, made like Standard when the drawing has none of that name,
// becomes the current style.
void style(CommandIO& io) {
  AcDbDatabase* db = database();
  if (!db) return;
  const std::string current = AcDbDatabase::ovRecordName(db->textstyle());
  std::string name = io.text("Enter name of text style or [?] <" + current + ">: ", true);
  const auto first = name.find_first_not_of(' ');
  // Enter or blanks alone choose the current style; otherwise outer blanks go and inner ones stay.
  name = first == std::string::npos ? current : name.substr(first, name.find_last_not_of(' ') - first + 1);
  AcDbObjectId id = db->ovRecordId(db->textStyleTableId(), name);
  // An erased style counts as absent, and a new record is made under its name.
  if (id.isNull() || id.isErased()) {
    AcDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk)
      io.fail("The text style table cannot be opened.\n");
    auto* record = new AcDbTextStyleTableRecord;
    record->setName(name.c_str());
    // On success the database owns the record, which is then only closed, and id receives the new
    // style for the call below. On failure it still belongs to this function and is deleted.
    if (table->add(id, record) != Acad::eOk) {
      delete record;
      table->close();
      io.fail("Invalid text style name.\n");
    }
    record->close();
    table->close();
    io.print("New text style \"" + name + "\" created.\n");
  }
  db->setTextstyle(id);
  recordCall("STYLE " + name);
}

}  // namespace

void registerTableCommands() {
  // The names with a dash run the same function, as these commands ask on the command line in
  // either form.
  registerHostCommand({"LAYER", {"LA", "-LAYER", "-LA"}, layer});
  registerHostCommand({"PURGE", {"PU", "-PURGE", "-PU"}, purge});
  registerHostCommand({"STYLE", {"ST", "-STYLE"}, style});
}

}  // namespace ov::cmd
