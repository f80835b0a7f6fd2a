// Personal value lists (.var): one variable per line, "%-25s#%s" with the
// name and its value text. Written from the records the caller chooses,
// read back into the new values of a drawing's model.
#pragma once

#include <string>
#include <vector>

class SysVarList;

// Which records a list file takes.
enum class UserListChoice { InUserList, Preselect };

// Writes the chosen records in name order; false when the file cannot be
// written (an error box says why; lines written so far stay).
bool saveUserVarList(const SysVarList& list, const std::string& folder, const std::string& fileName,
                     UserListChoice choice);
// Reads "<list folder><list name>" into the new values: 0 when the file
// cannot be read, else 1 plus the number of names the model has no record of.
int loadUserVarList(SysVarList& list, std::vector<std::string>& errors);
