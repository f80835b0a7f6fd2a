/*
 * Asks the driver for a file name, completes the answer and stores it in FileName. A relative
 * answer is joined to InitialDir first, then a name without an extension gets the default one, and
 * the existence test sees that finished path. The loop ends with a cancel or an accepted path.
 */
#include "platform/vcl/FileDialogs.h"

#include "platform/base/InteractionDriver.h"
#include "platform/base/Transcript.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

bool TOpenDialog::Execute() {
  ov::FileDialogRequest request;
  request.kind = ov::FileDialogRequest::Kind::Open;
  request.title = Title.empty() ? "Open" : Title;
  request.filter = Filter;
  request.initialPath = InitialDir;
  const std::string what =
      "open file dialog \"" + request.title + "\" (" + Filter + ") at \"" + InitialDir + "\"";
  // Reduced to the bare extension because the dot is added back below: "*.fav" and ".fav" both
  // become "fav".
  std::string ext = DefaultExt;
  if (ext.rfind("*.", 0) == 0) ext = ext.substr(2);
  if (!ext.empty() && ext[0] == '.') ext = ext.substr(1);
  for (;;) {
    ov::transcript().record(ov::TranscriptKind::FileDialog, what);
    const auto answer = ov::driver().fileDialog(request);
    if (!answer) {
      ov::transcript().record(ov::TranscriptKind::FileDialog, "-> cancelled");
      return false;
    }
    std::string path = *answer;
    if (!ov::vcl::isRootedPath(path) && !InitialDir.empty()) path = ov::joinPath(InitialDir, path);
    if (ExtractFileExt(path).empty() && !ext.empty()) path += "." + ext;
    ov::transcript().record(ov::TranscriptKind::FileDialog, "-> " + path);
    if ((Options & ofFileMustExist) && !FileExists(path)) {
      ::MessageBox(nullptr, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                   request.title.c_str(), MB_OK | MB_ICONWARNING);
      continue;
    }
    // Set only here, so a cancel or a refused name leaves the earlier FileName as it was.
    FileName = path;
    return true;
  }
}
