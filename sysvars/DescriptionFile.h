// The variable description file (.avl): topics and variables of the host,
// one per line, read into a drawing's model. Errors of single lines become
// entries of the caller's error list; the reading goes on.
#pragma once

#include <string>
#include <vector>

class SysVarList;

// Reads "<description folder><description name>" into the list (records
// and topics are added to those it holds). 1 when the file was read to its
// end, 0 when it cannot be opened or a read of the system failed.
int loadSysVarDescriptions(SysVarList& list, std::vector<std::string>& errors);
