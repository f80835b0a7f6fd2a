// Named contour tables: lists of classes kept in the section "RELIEF
// Isolinien" of relief.ini, one key per table whose value holds its classes
// as "%lg,%d,%s" triples joined by commas, and the contour-table files
// (.rli) that relief-isosq-export and relief-isosq-import exchange them by.
#pragma once

#include <string>
#include <vector>

#include "terrain/contours/core/ContourLevels.h"

namespace ov::terrain {

inline constexpr const char* kContourTableSection = "RELIEF Isolinien";

struct ContourTable {
  std::string name;
  std::vector<ContourClass> classes;
};

// The classes of a key's value: complete triples only (interval as atof,
// colour as atoi, linetype up to the next comma).
std::vector<ContourClass> parse_contour_table_value(const std::string& value);
std::string format_contour_table_value(const std::vector<ContourClass>& classes);

// Why a name cannot be a table's key (it could not be read back the same
// from relief.ini or an .rli line), or null when it can.
const char* contour_table_name_problem(const std::string& name);

// The tables of relief.ini in file order; keys without a complete triple
// give none.
std::vector<ContourTable> read_contour_tables();
// Writes the tables into relief.ini: a table whose name is a key replaces
// that line, any other is added; the section's other tables stay as they are.
void write_contour_tables(const std::vector<ContourTable>& tables);
// Takes the table's key out of relief.ini.
void delete_contour_table(const std::string& name);

int cmd_export_contour_tables();  // relief-isosq-export
int cmd_import_contour_tables();  // relief-isosq-import

}  // namespace ov::terrain
