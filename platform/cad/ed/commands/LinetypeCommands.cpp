// LINETYPE in its command-line form: Load takes linetypes by name (with
// wildcards) from a linetype file (.lin) into the drawing; "?" lists the
// drawing's linetypes. The host ships ovhost.lin as its default file.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cad/ads/WildcardMatch.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/ed/Files.h"
#include "platform/cad/ed/commands/CommandHelpers.h"
#include "platform/win/CodePage.h"

namespace ov::cmd {

namespace {

// Reads linetype definitions from a text file and adds the chosen ones to the drawing's linetype
// table. The command loops over its options until Enter; Load asks for a name pattern and a file,
// has the file parsed into these structures, and turns the matching ones into table records. Names
// the drawing already has are left as they are. The parser hands over plain values, so the file is
// closed before the drawing is touched.
struct LinetypeDefinition {
  std::string name;
  std::string description;
  std::vector<double> dashes;
};

// The definitions of a linetype file: "*NAME,description" followed by
// "A,dash,dash,..."; ";;" lines are comments. Complex elements ("[...]")
// are not read.
std::vector<LinetypeDefinition> readLinetypeFile(const std::string& path) {
  std::vector<LinetypeDefinition> definitions;
  // Binary mode leaves line ends as they are, so the '\r' of Windows files is removed below. A
  // file that cannot be opened gives an empty list.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(";;", 0) == 0 || line.empty()) continue;
    if (line[0] == '*') {
      const std::size_t comma = line.find(',');
      // "*DASHED,__ __" has its comma at 7, so six characters from position 1 make the name
      // "DASHED". Without a comma the rest of the line is the name and the description is empty.
      definitions.push_back({line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1),
                             comma == std::string::npos ? std::string() : line.substr(comma + 1),
                             {}});
      continue;
    }
    // A pattern line belongs to the definition read last; one that comes before a header has no
    // owner and is ignored.
    if (definitions.empty() || line.rfind("A,", 0) != 0) continue;
    std::stringstream fields(line.substr(2));
    std::string field;
    while (std::getline(fields, field, ',')) {
      // Stops at the first complex element but keeps the dashes read before it.
      if (field.find('[') != std::string::npos) break;
      char* end = nullptr;
      const double value = std::strtod(field.c_str(), &end);
      // strtod leaves end at the start when there is no number, so a blank field does not turn
      // into a dash of zero, which would mean a dot.
      if (end != field.c_str()) definitions.back().dashes.push_back(value);
    }
  }
  return definitions;
}

std::string defaultLinetypeFile() {
  if (const auto found = findFile("ovhost.lin")) return *found;
  // Falls back to the data folder fixed at build time when the search finds nothing.
  return std::string(OV_ED_DATA_DIR) + "/ovhost.lin";
}

void linetype(CommandIO& io) {
  const KeywordList options("? Create Load Set");
  for (;;) {
    const auto option = io.keyword("Enter an option [?/Create/Load/Set]: ", options, true);
    // Enter is the way out; the other options come back to this prompt.
    if (!option) return;
    AcDbDatabase* db = database();
    if (!db) return;
    if (*option == "?") {
      AcDbLinetypeTable* table = nullptr;
      if (db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) continue;
      for (const AcDbObjectId& id : table->ovRecords())
        if (!id.isErased()) io.print(AcDbDatabase::ovRecordName(id) + "\n");
      table->close();
      continue;
    }
    if (*option != "Load") {
      io.print("*Not supported here*\n");
      continue;
    }
    const std::string names = io.text("Enter linetype(s) to load: ");
    const std::string fallback = defaultLinetypeFile();
    std::string file = io.text("Enter name of linetype file <" + fallback + ">: ");
    if (file.empty()) file = fallback;
    const auto path = findFile(file);
    if (!path) {
      io.print("Cannot find file \"" + file + "\".\n");
      continue;
    }
    int loaded = 0;
    for (const LinetypeDefinition& d : readLinetypeFile(*path)) {
      // The pattern comes from the user and the name from the file; the last argument makes the
      // comparison ignore case.
      if (acutWcMatchEx(d.name.c_str(), names.c_str(), true) != RTNORM) continue;
      // An existing linetype is not redefined. As the table is asked for each definition, a name
      // that occurs twice in the file is loaded once.
      if (!db->ovRecordId(db->linetypeTableId(), d.name).isNull()) {
        io.print("Linetype " + d.name + " is already loaded.\n");
        continue;
      }
      auto* record = new AcDbLinetypeTableRecord();
      record->setName(d.name.c_str());
      record->setComments(d.description.c_str());
      // The number of dashes has to be set before the lengths, which are stored by index.
      record->setNumDashes(static_cast<int>(d.dashes.size()));
      double length = 0;
      for (std::size_t i = 0; i < d.dashes.size(); ++i) {
        record->setDashLengthAt(static_cast<int>(i), d.dashes[i]);
        // Gaps are negative, so absolute values are summed: 0.5, -0.25, 0, -0.25 gives a pattern
        // length of 1.
        length += std::fabs(d.dashes[i]);
      }
      record->setPatternLength(length);
      AcDbLinetypeTable* table = nullptr;
      // Opened for one record at a time and closed again before the next name is looked up.
      if (db->getLinetypeTable(table, AcDb::kForWrite) != Acad::eOk) {
        delete record;
        continue;
      }
      // After a successful add the table owns the record, which is then closed; in the other cases
      // it is deleted here.
      if (table->add(record) == Acad::eOk) {
        record->close();
        ++loaded;
      } else {
        delete record;
      }
      table->close();
      io.print("Linetype " + d.name + " loaded.\n");
    }
    recordCall("LINETYPE Load " + std::to_string(loaded));
  }
}

}  // namespace

// The forms with a hyphen lead to the same prompts, as there is no dialog here.
void registerLinetypeCommands() { registerHostCommand({"LINETYPE", {"LT", "-LINETYPE", "-LT"}, linetype}); }

}  // namespace ov::cmd
