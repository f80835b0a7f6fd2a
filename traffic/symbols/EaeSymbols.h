// The turning-curve symbols: the product's block chooser picks a symbol
// file and its layer name, and the host's INSERT places it at scale 1 on
// the symbol's layer from the central layer system.
#pragma once

#include <string>

namespace trf {

class cTrafficDocCntx;

// Loads and runs the chooser with its settings file; true with the chosen
// file (and the layer name, when the chooser gave one).
bool chooseEaeSymbol(std::string& file, std::string& layerName, const std::string& settingsPath);
// The whole command once the settings path is known.
void insertEaeSymbol(cTrafficDocCntx& context);

}  // namespace trf
