// The roof-hatch texts: every text of the module, and the vocabulary of the
// outside roof-hatching library, has a key and a German default; the file
// TileCraft.msg beside the module (section "TileCraft") overrides any of
// them. The library's keys are loaded like the others and shown by no code
// of this module.
#pragma once

#include <string>

// Fills the module's table with its 109 keys in order and loads the file;
// the alerts name the first missing key and, from two on, their count.
bool loadTileCraftTexts(const std::string& msgPath);
// The key's current text.
const std::string& ttx(const char* key);
