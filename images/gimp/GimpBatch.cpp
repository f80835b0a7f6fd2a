/*
 * Runs GIMP as a separate process, either in batch mode with Script-Fu calls or interactively for
 * the user. A batch run builds its call, moves an earlier result aside through BatchOutput, starts
 * GIMP, waits within the state's time limit and lets takeOutput judge the result. Failures are
 * shown in a box owned by the main dialog and returned as false. Editing a layered image ends with
 * a conversion, so that the raster file follows the edit.
 */
#include "images/gimp/GimpBatch.h"

#include <chrono>
#include <cstdio>

#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
#include "images/gimp/ScriptFuCall.h"
#include "images/run/PlotFileNames.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"
#include "platform/win/Window.h"

namespace ov::images {

namespace {

std::string gimpNotAvailable(const ImageTexts& texts) {
  return texts.message("GimpNotAvailable", "Gimp is not available");
}

// Texts that cannot travel inside a quoted command-line argument.
std::string pathNotUsable(const ImageTexts& texts, const std::string& path) {
  return texts.message("PathNotUsable", "The path can not be handed to Gimp as it holds a double quote:") +
         "\n" + path;
}

// CreateProcess hands out two handles and both must be closed. The record is emptied afterwards so
// that no closed handle can be used again.
void closeProcess(GimpProcess& p) {
  CloseHandle(p.thread);
  CloseHandle(p.process);
  p = {};
}

// How a batch run ended.
struct BatchEnd {
  bool ended = false;  // by itself, within the time limit
  // Says something about GIMP's own success only when ended is true; a stopped run carries the
  // code given by the termination.
  DWORD exitCode = 0;
};

// Waits for the batch run within the time limit; a run that takes longer is
// ended.
BatchEnd waitForBatch(GimpProcess& p, std::chrono::milliseconds timeLimit) {
  WaitForInputIdle(p.process, INFINITE);
  BatchEnd end;
  end.ended = WaitForSingleObject(p.process, static_cast<DWORD>(timeLimit.count())) == WAIT_OBJECT_0;
  if (!end.ended) {
    // Termination only begins here, so a second wait follows: until the process is gone it may
    // still hold the files that the caller deletes or moves next.
    TerminateProcess(p.process, 1);
    WaitForSingleObject(p.process, INFINITE);
  }
  // An exit code that cannot be read counts as 1 and so as a failure.
  if (!GetExitCodeProcess(p.process, &end.exitCode)) end.exitCode = 1;
  closeProcess(p);
  return end;
}

// The file a batch run must write. A file of an earlier run under that name
// is moved aside while the run goes, so that only a file this run wrote can
// count as its result; unless the run's file is kept, what the run left
// goes and the earlier file comes back.
class BatchOutput {
 public:
  // Looks for a free name next to the file: "plan.psd.earlier", then "plan.psd.earlier2", and so
  // on. The empty aside_ makes the first round run.
  explicit BatchOutput(std::string path) : path_(std::move(path)) {
    if (!fileExists(path_)) return;
    for (int n = 1; aside_.empty() || fileExists(aside_); ++n)
      aside_ = path_ + ".earlier" + (n > 1 ? std::to_string(n) : "");
    // After a failed move aside_ is emptied, so the destructor leaves the earlier file where it
    // is.
    if (!MoveFile(nativePath(path_).c_str(), nativePath(aside_).c_str())) aside_.clear(), blocked_ = true;
  }
  ~BatchOutput() {
    if (kept_ || aside_.empty()) return;
    // The run's file is deleted first because MoveFile does not replace an existing target.
    DeleteFile(nativePath(path_).c_str());
    MoveFile(nativePath(aside_).c_str(), nativePath(path_).c_str());
  }
  // A copy would restore or delete the same earlier file a second time.
  BatchOutput(const BatchOutput&) = delete;
  BatchOutput& operator=(const BatchOutput&) = delete;

  const std::string& path() const { return path_; }
  // The earlier file is in the way and cannot be moved aside.
  bool blocked() const { return blocked_; }
  // Existence is proof enough only because the constructor has moved an earlier file of this name
  // away.
  bool written() const { return fileExists(path_); }
  // The run's file is the result: the earlier one goes.
  void keep() {
    kept_ = true;
    if (!aside_.empty()) DeleteFile(nativePath(aside_).c_str());
  }

 private:
  std::string path_;
  std::string aside_;
  bool blocked_ = false;
  bool kept_ = false;
};

// A run's file counts only when GIMP ended well and wrote it; otherwise the
// box says why and the run fails.
bool takeOutput(const PictureMakerState& state, const BatchEnd& end, BatchOutput& output) {
  if (end.ended && end.exitCode == 0 && output.written()) {
    output.keep();
    return true;
  }
  const ImageTexts& texts = state.texts;
  // The first condition that failed picks the text. The time limit is tested before the exit code,
  // since a stopped run also has a code other than 0.
  const std::string why =
      !end.ended          ? texts.message("GimpTimeOut", "Gimp did not end in time and was stopped:")
      : end.exitCode != 0 ? texts.message("GimpFailed", "Gimp ended with an error; its result is not used:")
                          : texts.message("GimpOutputMissing", "Gimp did not write the file:");
  texts.plainBox(state.mainDialog, why + "\n" + output.path());
  return false;
}

// An earlier run's file that cannot be moved aside stops the run before
// GIMP starts: GIMP could not replace it either.
bool reportBlocked(const PictureMakerState& state, const BatchOutput& output) {
  if (!output.blocked()) return false;
  const ImageTexts& texts = state.texts;
  texts.plainBox(state.mainDialog,
                 texts.message("GimpOutputBlocked", "The file of an earlier run can not be replaced:") +
                     "\n" + output.path());
  return true;
}

// Writes six decimals: 254 becomes "254.000000".
std::string formatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

// Goes last in each batch run. GIMP does not end by itself after its batch commands, and without
// this call the run would last until the time limit.
std::string quitCall() {
  ScriptFuCall quit;
  quit.begin("gimp-quit");
  quit.add(ScriptFuCall::kPlainValue, "0");
  quit.end();
  return quit.text();
}

}  // namespace

// Takes the version from the program's name, the part after the last dash: "gimp-2.exe" in a
// folder "bin" leads to "bin\..\share\gimp\2\scripts\". A name without a dash is used whole.
std::string gimpScriptsFolder(const std::string& executable) {
  const std::string folder = folderOf(executable);
  std::string version = titleOf(executable);
  const std::size_t dash = version.rfind('-');
  if (dash != std::string::npos) version.erase(0, dash + 1);
  const std::string share = folder + "..\\share\\gimp\\";
  if (!fileExists(share + version)) {
    WIN32_FIND_DATA entry;
    HANDLE find = FindFirstFile(nativePath(share + "*.*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = entry.cFileName;
        // The first real subfolder found replaces the version from the name. If there is none, the
        // version stays and the returned folder may not exist.
        if (name == "." || name == ".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        version = name;
        break;
      } while (FindNextFile(find, &entry));
      FindClose(find);
    }
  }
  return share + version + "\\scripts\\";
}

// The commands are appended as they are, so they must already be quoted for the command line. A
// double quote in the executable's path would end its quoting early; the result is then empty,
// which startGimpBatch treats as a failure.
std::string gimpBatchCommandLine(const std::string& executable, const std::vector<std::string>& commands,
                                 const std::string& option) {
  if (executable.find('"') != std::string::npos) return {};
  std::string line = "\"" + executable + "\"";
  if (!option.empty()) line += " " + option;
  for (const std::string& command : commands) line += " --batch " + command;
  return line;
}

bool startGimpBatch(const std::string& executable, const std::vector<std::string>& commands,
                    const std::string& option, GimpProcess& started) {
  const std::string line = gimpBatchCommandLine(executable, commands, option);
  if (line.empty()) return false;
  STARTUPINFO startup;
  PROCESS_INFORMATION info;
  const std::string folder = folderOf(executable);
  // No separate program name is given, so Windows takes the first quoted part of the line as the
  // executable.
  if (!CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nativePath(folder).c_str(),
                     &startup, &info)) {
    return false;
  }
  // Both handles now belong to the caller, who gives them up through waitForBatch. On failure the
  // record is left unchanged.
  started.process = info.hProcess;
  started.thread = info.hThread;
  return true;
}

// Has GIMP build the layered image from the plotted layers. The layer names travel in a temporary
// list file, which is deleted on each way out once it has been written.
bool assembleLayersInGimp(const PictureMakerState& state, const std::string& base,
                          const std::string& plotType, const std::vector<std::string>& layerNames) {
  const PictureMakerSettings& settings = state.settings;
  const ImageTexts& texts = state.texts;
  double resolution = 0.0;
  if (plotType == "eps") {
    resolution = settings.resolution;
    // The script gets pixels per inch, so 100 pixels per cm become 254. For plot types other than
    // eps it gets 0.
    if (settings.resolutionUnit == ResolutionUnit::PixelPerCm) resolution *= 2.54;
  }
  const std::string listFile = gimpListFile(base);
  ScriptFuCall call;
  call.begin("Ovax-Imgcreate");
  // The paths are checked before the list file is created, so a refused path leaves nothing
  // behind.
  if (!call.add(ScriptFuCall::kFilePath, base) || !call.add(ScriptFuCall::kQuotedText, plotType) ||
      !call.add(ScriptFuCall::kFilePath, listFile)) {
    texts.plainBox(state.mainDialog, pathNotUsable(texts, listFile));
    return false;
  }
  std::FILE* list = std::fopen(nativePath(listFile).c_str(), "wb");
  if (!list) {
    texts.plainBox(
        state.mainDialog,
        texts.message("FailedToCreateTempFile", "Can not create temporary file!") + "\n" + listFile);
    return false;
  }
  const std::string bytes = gimpLayerListBytes(layerNames);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), list) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  // It stands first in the condition so that the file is closed after a short write too.
  if (std::fclose(list) != 0 || !written) {
    DeleteFile(nativePath(listFile).c_str());
    texts.plainBox(
        state.mainDialog,
        texts.message("FailedToCreateTempFile", "Can not create temporary file!") + "\n" + listFile);
    return false;
  }
  call.add(ScriptFuCall::kPlainValue, formatNumber(resolution));
  call.end();

  // Must exist before GIMP starts, so that the earlier image is out of the way and comes back if
  // the run fails.
  BatchOutput output(layeredImageFile(base));
  GimpProcess gimp;
  if (reportBlocked(state, output)) {
    DeleteFile(nativePath(listFile).c_str());
    return false;
  }
  if (!startGimpBatch(settings.gimpExecutable, {call.text(), quitCall()}, "--verbose", gimp)) {
    texts.plainBox(state.mainDialog, gimpNotAvailable(texts));
    DeleteFile(nativePath(listFile).c_str());
    return false;
  }
  // GIMP reads the list file during the run, so the file may go only after this wait.
  const BatchEnd end = waitForBatch(gimp, state.gimpBatchTimeLimit);
  DeleteFile(nativePath(listFile).c_str());
  return takeOutput(state, end, output);
}

// Has GIMP write the raster file for the base, with the same handling of an earlier file as in the
// assembly. No list file is needed here.
bool convertImageWithGimp(const PictureMakerState& state, const std::string& base,
                          const std::string& rasterType) {
  const ImageTexts& texts = state.texts;
  ScriptFuCall convert;
  convert.begin("Ovax-Imgconvert");
  if (!convert.add(ScriptFuCall::kFilePath, base) || !convert.add(ScriptFuCall::kQuotedText, rasterType)) {
    texts.plainBox(state.mainDialog, pathNotUsable(texts, base));
    return false;
  }
  convert.end();
  BatchOutput output(withExtension(base, rasterType));
  if (reportBlocked(state, output)) return false;
  GimpProcess gimp;
  if (!startGimpBatch(state.settings.gimpExecutable, {convert.text(), quitCall()}, "--no-splash", gimp)) {
    texts.plainBox(state.mainDialog, gimpNotAvailable(texts));
    return false;
  }
  WaitForInputIdle(gimp.process, INFINITE);
  if (HWND window = FindWindow("gdkWindowToplevel", nullptr)) ShowWindow(window, SW_RESTORE);
  // waitForBatch waits for the idle state once more; having been reached already, it returns at
  // once.
  return takeOutput(state, waitForBatch(gimp, state.gimpBatchTimeLimit), output);
}

bool editImageWithGimp(const PictureMakerState& state, const std::string& base,
                       const std::string& rasterType) {
  const std::string layered = layeredImageFile(base);
  // Noted before the edit, since it decides both which file is opened and whether a conversion
  // follows. A layered file first saved during the edit starts no conversion.
  const bool layeredExists = fileExists(layered);
  const std::string file = layeredExists ? layered : withExtension(base, rasterType);
  const std::string& executable = state.settings.gimpExecutable;
  // Both paths are put between double quotes below, and a quote inside one would split the
  // argument.
  if (executable.find('"') != std::string::npos || file.find('"') != std::string::npos) {
    state.texts.plainBox(state.mainDialog, pathNotUsable(state.texts, file));
    return false;
  }
  const std::string line = "\"" + executable + "\" \"" + file + "\"";
  STARTUPINFO startup;
  PROCESS_INFORMATION info;
  if (CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                    nativePath(folderOf(executable)).c_str(), &startup, &info)) {
    // The user edits and ends GIMP: no time limit.
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  // The user has changed the layered image, so the raster file is written anew from it. A raster
  // file opened directly needs no such step.
  if (layeredExists) return convertImageWithGimp(state, base, rasterType);
  return true;
}

}  // namespace ov::images
