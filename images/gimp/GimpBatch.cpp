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

void closeProcess(GimpProcess& p) {
  CloseHandle(p.thread);
  CloseHandle(p.process);
  p = {};
}

// Waits for the batch run within the time limit; a run that takes longer is
// ended. True when GIMP ended by itself.
bool waitForBatch(GimpProcess& p, std::chrono::milliseconds timeLimit) {
  WaitForInputIdle(p.process, INFINITE);
  const bool ended = WaitForSingleObject(p.process, static_cast<DWORD>(timeLimit.count())) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(p.process, 1);
    WaitForSingleObject(p.process, INFINITE);
  }
  closeProcess(p);
  return ended;
}

// After a batch run: the file it had to write must be there.
bool reportMissingOutput(const PictureMakerState& state, bool ended, const std::string& output) {
  if (ended && fileExists(output)) return true;
  const ImageTexts& texts = state.texts;
  const std::string why = ended ? texts.message("GimpOutputMissing", "Gimp did not write the file:")
                                : texts.message("GimpTimeOut", "Gimp did not end in time and was stopped:");
  texts.plainBox(state.mainDialog, why + "\n" + output);
  return false;
}

std::string formatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

std::string quitCall() {
  ScriptFuCall quit;
  quit.begin("gimp-quit");
  quit.add(ScriptFuCall::kPlainValue, "0");
  quit.end();
  return quit.text();
}

}  // namespace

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
        if (name == "." || name == ".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        version = name;
        break;
      } while (FindNextFile(find, &entry));
      FindClose(find);
    }
  }
  return share + version + "\\scripts\\";
}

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
  if (!CreateProcess(nullptr, line.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nativePath(folder).c_str(),
                     &startup, &info)) {
    return false;
  }
  started.process = info.hProcess;
  started.thread = info.hThread;
  return true;
}

bool assembleLayersInGimp(const PictureMakerState& state, const std::string& base,
                          const std::string& plotType, const std::vector<std::string>& layerNames) {
  const PictureMakerSettings& settings = state.settings;
  const ImageTexts& texts = state.texts;
  double resolution = 0.0;
  if (plotType == "eps") {
    resolution = settings.resolution;
    if (settings.resolutionUnit == ResolutionUnit::PixelPerCm) resolution *= 2.54;
  }
  const std::string listFile = gimpListFile(base);
  ScriptFuCall call;
  call.begin("Ovax-Imgcreate");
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
  if (std::fclose(list) != 0 || !written) {
    DeleteFile(nativePath(listFile).c_str());
    texts.plainBox(
        state.mainDialog,
        texts.message("FailedToCreateTempFile", "Can not create temporary file!") + "\n" + listFile);
    return false;
  }
  call.add(ScriptFuCall::kPlainValue, formatNumber(resolution));
  call.end();

  GimpProcess gimp;
  if (!startGimpBatch(settings.gimpExecutable, {call.text(), quitCall()}, "--verbose", gimp)) {
    texts.plainBox(state.mainDialog, gimpNotAvailable(texts));
    DeleteFile(nativePath(listFile).c_str());
    return false;
  }
  const bool ended = waitForBatch(gimp, state.gimpBatchTimeLimit);
  DeleteFile(nativePath(listFile).c_str());
  return reportMissingOutput(state, ended, layeredImageFile(base));
}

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
  GimpProcess gimp;
  if (!startGimpBatch(state.settings.gimpExecutable, {convert.text(), quitCall()}, "--no-splash", gimp)) {
    texts.plainBox(state.mainDialog, gimpNotAvailable(texts));
    return false;
  }
  WaitForInputIdle(gimp.process, INFINITE);
  if (HWND window = FindWindow("gdkWindowToplevel", nullptr)) ShowWindow(window, SW_RESTORE);
  const bool ended = waitForBatch(gimp, state.gimpBatchTimeLimit);
  return reportMissingOutput(state, ended, withExtension(base, rasterType));
}

bool editImageWithGimp(const PictureMakerState& state, const std::string& base,
                       const std::string& rasterType) {
  const std::string layered = layeredImageFile(base);
  const bool layeredExists = fileExists(layered);
  const std::string file = layeredExists ? layered : withExtension(base, rasterType);
  const std::string& executable = state.settings.gimpExecutable;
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
  if (layeredExists) return convertImageWithGimp(state, base, rasterType);
  return true;
}

}  // namespace ov::images
