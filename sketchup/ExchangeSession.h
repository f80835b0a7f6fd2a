// The state of one exchange, kept by the exchange dialog: what was
// exported and how the result goes back, where SketchUp is and how it is
// driven, and what the import renamed. The export, the driving and the
// import work on it, so they run without the dialog's controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/db/ObjectId.h"
#include "platform/win/WinTypes.h"
#include "sketchup/SketchUpDiscovery.h"

namespace skl {

enum class ExchangeSource { Block = 0, Drawing = 1, Objects = 2, BlockReference = 3, None = -1 };

// A returned block whose name the current drawing already has.
struct BlockRename {
  AcDbObjectId existingId;
  AcDbObjectId importedId;
  std::string clashingName;
  std::string newName;
};

struct ExchangeSession {
  // The user's choice, read from the dialog at the export.
  ExchangeSource checkedSource = ExchangeSource::Objects;  // Block, Drawing or Objects (None: no radio)
  std::string chosenBlock;                                 // the block list's selection (empty: none)
  std::vector<AcDbObjectId> objects;                       // the selected objects
  bool replaceBlocksChecked = false;

  // Set by the export.
  ExchangeSource source = ExchangeSource::None;
  std::string sourceBlockName;
  AcDbObjectId singleReference;
  bool replaceBlocks = false;
  std::string dwg2skpFileName;  // the exported drawing, typed into SketchUp
  std::string skp2dwgFileName;  // the drawing the provider writes back
  SketchUpImportPrefs prefs;

  // SketchUp and its driving.
  std::string skpPath;
  SketchUpVersion version = -1;
  std::vector<std::uint16_t> shortcut;
  HWND window = nullptr;  // the exchange dialog, the target of the provider's message
  DWORD lastError = 0;

  // The import.
  int returnedUnits = 0;
  std::string insertedBlockName;
  std::vector<BlockRename> renames;
};

// The hand-off key under the current user.
inline constexpr const char* kHandOffKey = "Software\\Orvane Vuridaz\\OV-HORTAVO\\Skp2Ovhv";
// What the provider posts when the returned drawing is written.
inline constexpr unsigned kSketchUpDoneMessage = 0x700;

}  // namespace skl
