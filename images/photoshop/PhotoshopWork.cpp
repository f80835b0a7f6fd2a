/*
 * Builds the layered .psd in Photoshop, waits until the user has closed it there and exports the
 * raster from it. The functions share the state's connection and its close wait: the wait stores
 * the program's window, and the later notice goes to that handle, so the export belongs after the
 * wait. Assembly leaves the program connected, and the export ends the connection. Editing an
 * inserted image runs the same chain without the assembly. COM errors are not caught here but pass
 * to the caller.
 */
#include "images/photoshop/PhotoshopWork.h"

#include "images/ImageFileNames.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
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

// Handles a close report that reaches the window directly instead of through the wait's loop. The
// quit message it posts makes GetMessage return 0, since WM_QUIT passes the loop's window filter.
LRESULT waitWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDocumentClosed) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool notAvailable(const PictureMakerState& state) {
  state.texts.plainBox(state.mainDialog,
                       state.texts.message("PshNotAvailable", "Photoshop is not available"));
  return false;
}

// A set-up step of the wait failed: its box, then nothing stays behind.
bool waitSetUpFailed(PictureMakerState& state, const char* key, const char* defaultText, bool registered,
                     HMODULE library) {
  state.texts.plainBox(state.mainDialog, state.texts.message(key, defaultText));
  PhotoshopCloseWait& wait = state.closeWait;
  // The window goes before its class: UnregisterClass fails while a window of the class still
  // exists.
  if (wait.messageWindow) DestroyWindow(wait.messageWindow);
  wait.messageWindow = nullptr;
  if (registered) UnregisterClass(kWaitClass, library);
  return false;
}

}  // namespace

bool assembleLayersInPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext) {
  const PictureMakerSettings& settings = state.settings;
  PhotoshopConnection& ps = state.photoshop;
  const bool postScript = ext == "eps";
  // Photoshop gets the resolution per inch, so a value per centimetre is multiplied by 2.54: 100
  // pixels per cm become 254 per inch.
  const double pixelsPerInch =
      settings.resolution * (settings.resolutionUnit == ResolutionUnit::PixelPerCm ? 2.54 : 1.0);
  if (!ps.connect()) return notAvailable(state);
  // Both paint colours are white before the first document is opened, because deleting on a
  // background layer fills the area with the background colour.
  ps.setPaintColour(255.0, 255.0, 255.0, false);
  ps.setPaintColour(255.0, 255.0, 255.0, true);
  const PlotLayerList& layers = state.plotLayers;
  const int count = static_cast<int>(layers.ids.size());
  int layeredDocument = 0;
  for (int i = 0; i < count; ++i) {
    const std::string file = layerPlotFile(base, i, ext);
    const std::string layerName = "ACAD_" + layers.names[static_cast<std::size_t>(i)];
    auto open = [&] { return postScript ? ps.openEpsDocument(file, pixelsPerInch) : ps.openDocument(file); };
    open();
    // The first plot is used twice. Emptied and saved under the .psd name, it becomes the target
    // with the plot's own size; opened again, it is the source of its own layer like the later
    // plots.
    if (i == 0) {
      int background = 0;
      if (!ps.getBackgroundLayerIndex(background)) ps.makeLayer("", code("None"), true);
      ps.selectAll();
      ps.deleteSelection();
      ps.deselectAll();
      ps.saveAsPsd(layeredImageFile(base));
      // The id is read while the .psd is still the active document; the following open() makes the
      // plot active, and the duplication needs the id to find its target.
      ps.getActiveDocumentId(layeredDocument);
      open();
    }
    ps.duplicateLayerToDocument(layerName, layeredDocument);
    ps.closeDocumentUnsaved();
    // A raster plot brings its white paper along; deleting the white from the copied layer lets
    // the layers under it show. The steps act on the active document, so they count on the layered
    // one being active again after the plot was closed.
    if (!postScript) {
      ps.selectWhiteColourRange();
      ps.deleteSelection();
      ps.deselectAll();
    }
  }
  ps.deselectAll();
  // The .psd on disk dates from before the first layer was copied, so this save is what puts the
  // layers into the file.
  ps.saveActiveDocument();
  return true;
}

bool saveImageFromPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext) {
  using Save = bool (PhotoshopConnection::*)(const std::string&);
  static const struct {
    const char* type;
    Save save;
  } kSaves[] = {{"tif", &PhotoshopConnection::saveAsTiff},
                {"bmp", &PhotoshopConnection::saveAsBmp},
                {"jpg", &PhotoshopConnection::saveAsJpeg},
                {"png", &PhotoshopConnection::saveAsPng},
                {"tga", &PhotoshopConnection::saveAsTarga}};
  PhotoshopConnection& ps = state.photoshop;
  Save save = nullptr;
  for (const auto& s : kSaves)
    if (utf8EqualNoCase(ext, s.type)) save = s.save;
  if (!save) {
    // The raster stays as it is: nothing could replace it.
    state.texts.plainBox(
        state.mainDialog,
        state.texts.message("RasterTypeNotSupported", "This raster type cannot be written:") + " " + ext);
    notifyPhotoshopWindow(state.closeWait);
    ps.disconnect();
    return false;
  }
  ps.saveActiveDocument();
  ps.openDocument(layeredImageFile(base));
  const std::string raster = withExtension(base, ext);
  DeleteFile(nativePath(raster).c_str());
  (ps.*save)(raster);
  // The notice precedes disconnect(), which asks the program to quit and could take the receiving
  // window away.
  notifyPhotoshopWindow(state.closeWait);
  ps.disconnect();
  return true;
}

bool waitForPhotoshopClose(PictureMakerState& state, int program, HMODULE library) {
  if (program != static_cast<int>(Program::Photoshop)) return true;
  PhotoshopCloseWait& wait = state.closeWait;
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = waitWindowProc;
  wc.hInstance = reinterpret_cast<HINSTANCE>(library);
  wc.lpszClassName = kWaitClass;
  if (!RegisterClass(&wc))
    return waitSetUpFailed(state, "FailedToRegClass", "Can not register hook window class", false, library);
  wait.messageWindow =
      CreateWindowEx(0, kWaitClass, "Picturemaker", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                     nullptr, 0, reinterpret_cast<HINSTANCE>(library), nullptr);
  if (!wait.messageWindow)
    return waitSetUpFailed(state, "FailedToCreateWnd", "Can not create hook window", true, library);
  wait.hookProcedure = GetProcAddress(library, "PshOnCloseHook");
  if (!wait.hookProcedure)
    return waitSetUpFailed(state, "FailedToGetFuncAddress",
                           "Can not retrieve the address of the exported hook-function!", true, library);
  wait.programWindow = FindWindow("Photoshop", nullptr);
  if (!wait.programWindow)
    return waitSetUpFailed(state, "FailedToGetPshWndHandle",
                           "Can not retrieve the handle to the top-level Photoshop window!", true, library);
  wait.programThread = GetWindowThreadProcessId(wait.programWindow, nullptr);
  if (!wait.programThread)
    return waitSetUpFailed(state, "FailedToGetPshThreadId",
                           "Can not retrieve the identifier of the Photoshop thread!", true, library);
  wait.hook = SetWindowsHookEx(WH_GETMESSAGE, reinterpret_cast<HOOKPROC>(wait.hookProcedure),
                               reinterpret_cast<HINSTANCE>(library), wait.programThread);
  if (!wait.hook)
    return waitSetUpFailed(state, "FailedToSetHook", "Can not install the hook!", true, library);

  // The timer wakes GetMessage every half second; without it the loop would sleep on after the
  // program vanished.
  SetTimer(wait.messageWindow, 1, kProgramCheckMs, nullptr);
  MSG msg;
  while (GetMessage(&msg, wait.messageWindow, 0, 0) > 0) {
    // Leaving before the dispatch keeps waitWindowProc from posting a quit message that this loop
    // would no longer fetch and that would end a later message loop of the thread.
    if (msg.message == kDocumentClosed) break;
    if (msg.message == WM_TIMER && !IsWindow(wait.programWindow)) break;
    DispatchMessage(&msg);
  }
  KillTimer(wait.messageWindow, 1);

  const HWND dialog = state.mainDialog;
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

void notifyPhotoshopWindow(const PhotoshopCloseWait& wait) {
  SendMessage(wait.programWindow, kDocumentClosed, 0, 0);
}

bool editImageInPhotoshop(PictureMakerState& state, const std::string& base, const std::string& ext) {
  const std::string layered = layeredImageFile(base);
  // Looked up once, before the program runs: the answer chooses the file to open and, after the
  // wait, whether a raster has to be exported. Without a .psd the user edits the raster itself,
  // and there is nothing to export.
  const bool sourcePresent = fileExists(layered);
  if (!state.photoshop.connect()) return notAvailable(state);
  state.photoshop.openDocument(sourcePresent ? layered : withExtension(base, ext));
  waitForPhotoshopClose(state, static_cast<int>(Program::Photoshop), state.settings.companionLibrary);
  if (sourcePresent) return saveImageFromPhotoshop(state, base, ext);
  notifyPhotoshopWindow(state.closeWait);
  state.photoshop.disconnect();
  return true;
}

}  // namespace ov::images
