// The open dialog, answered by the interaction driver (a script's @file
// line; @file alone cancels) and recorded in the transcript. A relative
// answer is taken in InitialDir; a name without an extension gets
// DefaultExt. With ofFileMustExist a missing file is refused with a message
// box and the dialog asks again.
#pragma once

#include <string>

#include "platform/vcl/Component.h"

enum TOpenOption { ofFileMustExist = 1 };

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TOpenDialog"; }

  std::string Title;
  std::string Filter;      // "Description|pattern|..."
  std::string DefaultExt;  // "fav", ".fav" or "*.fav"
  std::string InitialDir;
  std::string FileName;  // the chosen file after Execute
  int Options = 0;

  // True with FileName set when a file was chosen.
  bool Execute();
};
