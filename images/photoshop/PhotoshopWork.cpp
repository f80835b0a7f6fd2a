#include "images/photoshop/PhotoshopWork.h"

#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerSettings.h"
#include "images/photoshop/PhotoshopConnection.h"
#include "images/run/LayerPlots.h"
#include "images/run/PlotFileNames.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Module.h"
#include "platform/win/Path.h"
#include "platform/win/Window.h"

namespace ov::images {

using photoshop::code;

namespace {

// The companion library's hook posts this to the hidden window when the
// user closed the document; the module sends it to the program's window
// when it is done with the document.
constexpr UINT kDocumentClosed = 0x5FE;
constexpr const char* kWaitClass = "PicturemakerMsgWindow";
// While waiting, this often the wait looks whether the program is still
// there: a program that quit or crashed never reports the close.
constexpr UINT kProgramCheckMs = 500;

struct CloseWait {
  FARPROC hookProcedure = nullptr;
  HWND programWindow = nullptr;
  DWORD programThread = 0;
  HWND messageWindow = nullptr;
  HHOOK hook = nullptr;
};

CloseWait& closeWait() {
  static CloseWait wait;
  return wait;
}

LRESULT waitWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDocumentClosed) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool notAvailable() {
  imagePlainBox(mainDialogWindow(), imageMessage("PshNotAvailable", "Photoshop is not available"));
  return false;
}

// A set-up step of the wait failed: its box, then nothing stays behind.
bool waitSetUpFailed(const char* key, const char* defaultText, bool registered, HMODULE library) {
  imagePlainBox(mainDialogWindow(), imageMessage(key, defaultText));
  CloseWait& wait = closeWait();
  if (wait.messageWindow) DestroyWindow(wait.messageWindow);
  wait.messageWindow = nullptr;
  if (registered) UnregisterClass(kWaitClass, library);
  return false;
}

}  // namespace

bool assembleLayersInPhotoshop(const std::string& base, const std::string& ext) {
  const PictureMakerSettings& settings = pictureMakerSettings();
  const bool postScript = ext == "eps";
  const double pixelsPerInch =
      settings.resolution * (settings.resolutionUnit == ResolutionUnit::PixelPerCm ? 2.54 : 1.0);
  if (!connectPhotoshop()) return notAvailable();
  setPaintColour(255.0, 255.0, 255.0, false);
  setPaintColour(255.0, 255.0, 255.0, true);
  const PlotLayerList& layers = plotLayers();
  const int count = static_cast<int>(layers.ids.size());
  int layeredDocument = 0;
  for (int i = 0; i < count; ++i) {
    const std::string file = layerPlotFile(base, i, ext);
    const std::string layerName = "ACAD_" + layers.names[static_cast<std::size_t>(i)];
    auto open = [&] { return postScript ? openEpsDocument(file, pixelsPerInch) : openDocument(file); };
    open();
    if (i == 0) {
      int background = 0;
      if (!getBackgroundLayerIndex(background)) makeLayer("", code("None"), true);
      selectAll();
      deleteSelection();
      deselectAll();
      saveAsPsd(layeredImageFile(base));
      getActiveDocumentId(layeredDocument);
      open();
    }
    duplicateLayerToDocument(layerName, layeredDocument);
    closeDocumentUnsaved();
    if (!postScript) {
      selectWhiteColourRange();
      deleteSelection();
      deselectAll();
    }
  }
  deselectAll();
  saveActiveDocument();
  return true;
}

bool saveImageFromPhotoshop(const std::string& base, const std::string& ext) {
  static const struct {
    const char* type;
    bool (*save)(const std::string&);
  } kSaves[] = {
      {"tif", saveAsTiff}, {"bmp", saveAsBmp}, {"jpg", saveAsJpeg}, {"png", saveAsPng}, {"tga", saveAsTarga}};
  bool (*save)(const std::string&) = nullptr;
  for (const auto& s : kSaves)
    if (utf8EqualNoCase(ext, s.type)) save = s.save;
  if (!save) {
    // The raster stays as it is: nothing could replace it.
    imagePlainBox(mainDialogWindow(),
                  imageMessage("RasterTypeNotSupported", "This raster type cannot be written:") + " " + ext);
    notifyPhotoshopWindow();
    disconnectPhotoshop();
    return false;
  }
  saveActiveDocument();
  openDocument(layeredImageFile(base));
  const std::string raster = withExtension(base, ext);
  DeleteFile(nativePath(raster).c_str());
  save(raster);
  notifyPhotoshopWindow();
  disconnectPhotoshop();
  return true;
}

bool waitForPhotoshopClose(int program, HMODULE library) {
  if (program != static_cast<int>(Program::Photoshop)) return true;
  CloseWait& wait = closeWait();
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = waitWindowProc;
  wc.hInstance = reinterpret_cast<HINSTANCE>(library);
  wc.lpszClassName = kWaitClass;
  if (!RegisterClass(&wc))
    return waitSetUpFailed("FailedToRegClass", "Can not register hook window class", false, library);
  wait.messageWindow =
      CreateWindowEx(0, kWaitClass, "Picturemaker", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                     nullptr, 0, reinterpret_cast<HINSTANCE>(library), nullptr);
  if (!wait.messageWindow)
    return waitSetUpFailed("FailedToCreateWnd", "Can not create hook window", true, library);
  wait.hookProcedure = GetProcAddress(library, "PshOnCloseHook");
  if (!wait.hookProcedure)
    return waitSetUpFailed("FailedToGetFuncAddress",
                           "Can not retrieve the address of the exported hook-function!", true, library);
  wait.programWindow = FindWindow("Photoshop", nullptr);
  if (!wait.programWindow)
    return waitSetUpFailed("FailedToGetPshWndHandle",
                           "Can not retrieve the handle to the top-level Photoshop window!", true, library);
  wait.programThread = GetWindowThreadProcessId(wait.programWindow, nullptr);
  if (!wait.programThread)
    return waitSetUpFailed("FailedToGetPshThreadId",
                           "Can not retrieve the identifier of the Photoshop thread!", true, library);
  wait.hook = SetWindowsHookEx(WH_GETMESSAGE, reinterpret_cast<HOOKPROC>(wait.hookProcedure),
                               reinterpret_cast<HINSTANCE>(library), wait.programThread);
  if (!wait.hook) return waitSetUpFailed("FailedToSetHook", "Can not install the hook!", true, library);

  SetTimer(wait.messageWindow, 1, kProgramCheckMs, nullptr);
  MSG msg;
  while (GetMessage(&msg, wait.messageWindow, 0, 0) > 0) {
    if (msg.message == kDocumentClosed) break;
    if (msg.message == WM_TIMER && !IsWindow(wait.programWindow)) break;
    DispatchMessage(&msg);
  }
  KillTimer(wait.messageWindow, 1);

  const HWND dialog = mainDialogWindow();
  if (dialog && IsWindow(wait.programWindow)) {
    const HWND below = GetWindow(wait.programWindow, GW_HWNDNEXT);
    if (below != dialog) SetWindowPos(dialog, below, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  DestroyWindow(wait.messageWindow);
  wait.messageWindow = nullptr;
  UnregisterClass(kWaitClass, library);
  UnhookWindowsHookEx(wait.hook);
  wait.hook = nullptr;
  return true;
}

void notifyPhotoshopWindow() { SendMessage(closeWait().programWindow, kDocumentClosed, 0, 0); }

bool editImageInPhotoshop(const std::string& base, const std::string& ext) {
  const std::string layered = layeredImageFile(base);
  const bool sourcePresent = fileExists(layered);
  if (!connectPhotoshop()) return notAvailable();
  openDocument(sourcePresent ? layered : withExtension(base, ext));
  waitForPhotoshopClose(static_cast<int>(Program::Photoshop), pictureMakerSettings().companionLibrary);
  if (sourcePresent) return saveImageFromPhotoshop(base, ext);
  notifyPhotoshopWindow();
  disconnectPhotoshop();
  return true;
}

}  // namespace ov::images
