// The product core's LISP library as the modules call it: user INI folder
// and files, product, module, file and help paths, the central layer system
// (layer keys, object layers, layer data, creating and setting layers, the
// layer and settings dialogs), keyed texts, module loading, highlighting,
// and the outside modules loaded through it (block chooser, text-height
// module, scale bar) with the zoom and colour dialogs. Each function answers
// in the shape its callers rely on; a call with arguments of the wrong
// number or kind prints "; error: bad argument" and fails (RTERROR).
//
// Outside programs answer through the interaction driver (@answer lines):
//   block chooser (OVAX_Zibo)     the block file: a path, or a name found in
//                                 the library's block folder; empty cancels
//   text height (Ovax_TextHeight) the new height; empty cancels
//   colour dialog (ovax_ColorDialog)
//                                 "index N", "rgb R,G,B" or
//                                 "book BOOK|COLOUR|R,G,B"; empty cancels
//   zoom dialog (Ovax_Zoom_Dlg), scale bar (ovax_skalenband): any text
#pragma once

namespace ov::core {

// Registers the functions with the host and puts the product's search path
// (the library folders) on the host's file search (again: no change).
void install();
// Removes them and forgets which outside modules were loaded.
void uninstall();

}  // namespace ov::core
