/*
 * Starts the image module, registers its two commands with the host and runs them. InitInstance
 * builds the shared state, which must exist before the host's messages or a command reach the
 * object. The entry point then registers each command twice, as a host command and as a LISP
 * function, and both ways end in the same run method. The run methods switch to the module's
 * resources and go through prepareCommand, which fills in the paths and settings before a dialog
 * or the editor uses them.
 */
#include "images/PictureMakerApp.h"

#include <vector>

#include "images/ImageFileNames.h"
#include "images/PictureMakerState.h"
#include "images/ProductCore.h"
#include "images/dialogs/MainDialog.h"
#include "images/run/ImageEdit.h"
#include "platform/cad/app/CommandStack.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/db/HostRelease.h"
#include "platform/mfc/Resources.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"

namespace ov::images {

namespace {

constexpr const char* kGroup = "PICTUREMAKER_Group_";
// These codes tie a LISP name to its run method: acedDefun and acedUndef take them, and entryPoint
// compares them with acedGetFunCode. A changed value has to stay different from the other.
constexpr int kCreateCode = 32;
constexpr int kEditCode = 64;
// Message codes the entry point also takes for unload and invoke.
constexpr int kUnloadAlias = 101;
constexpr int kInvokeAlias = 102;

// What the module's resource script holds: the dialogs' icons (5, and 12012
// and 15011 of the editor box) and the bitmaps of the main dialog's buttons
// and pictures, small solid images.
void registerImageResources(HINSTANCE module) {
  const auto solid = [](int size, COLORREF colour) {
    ov::mfc::ResourceImage image;
    image.width = image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size) * size, colour);
    return image;
  };
  ov::mfc::setIconResource(5, solid(32, RGB(0, 96, 160)), module);
  ov::mfc::setIconResource(12012, solid(16, RGB(0, 64, 192)), module);
  ov::mfc::setIconResource(15011, solid(16, RGB(128, 96, 64)), module);
  for (UINT bitmap : {12019u, 12021u, 12033u, 12024u, 14023u, 14025u, 12036u})
    ov::mfc::setBitmapResource(bitmap, solid(16, RGB(192, 192, 192)), module);
}

// The module file's path, read with a buffer grown until the path fits.
std::string modulePath(HMODULE module) {
  std::vector<char> buffer(254);
  for (;;) {
    // GetModuleFileName cuts a path that is too long and returns the buffer size, so only a length
    // below the size is a whole path. A path of 300 characters gives 254 in the first round and
    // fits after the buffer has grown to 508.
    const DWORD length = GetModuleFileName(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() + 254);
  }
}

// Null means that the release needs no enabler, and initModule goes on without loading one.
const char* enablerForRelease(int major) {
  if (major == 16) return "acISMobj16.dbx";
  if (major == 17) return "acISMobj17.dbx";
  return nullptr;
}

AcRx::AppRetCode initModule(void* appId, const PictureMakerCommands& commands) {
  // An application stays locked in the host unless it unlocks itself, and the host would then
  // refuse to unload it.
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  // This comes before the registrations, so a failed load returns with no command left behind in
  // the host.
  if (const char* enabler = enablerForRelease(hostRelease().major)) {
    if (!acrxDynamicLinker->loadModule(enabler, true, false)) return AcRx::kRetError;
  }
  acedRegCmds->addCommand(kGroup, "OVAX_IMGCREATE", "OVAX_IMGCREATE", ACRX_CMD_MODAL, commands.create);
  acedRegCmds->addCommand(kGroup, "OVAX_IMGEDIT", "OVAX_IMGEDIT", ACRX_CMD_MODAL, commands.edit);
  acedDefun("C:OVAX_IMGCREATE", kCreateCode);
  acedDefun("C:OVAX_IMGEDIT", kEditCode);
  return AcRx::kRetOK;
}

}  // namespace

CVexOApp::CVexOApp() = default;

CVexOApp::~CVexOApp() = default;

BOOL CVexOApp::InitInstance() {
  if (!CWinApp::InitInstance()) return FALSE;
  // Without a registry key, MFC's profile functions use the INI file named by m_pszProfileName,
  // which the settings code relies on.
  m_pszRegistryKey = nullptr;
  state_ = std::make_unique<PictureMakerState>(*this);
  PictureMakerSettings& settings = state_->settings;
  registerImageResources(m_hInstance);
  // The message file and the companion library are both found by appending their names to this
  // folder, so it has to be set first.
  settings.moduleFolder = folderOf(modulePath(m_hInstance));
  state_->texts = ImageTexts(settings.moduleFolder + "Picturemaker.msg");

  const char* companion = "PictureMakerDlg.dll";
  settings.companionLibrary = LoadLibrary((settings.moduleFolder + companion).c_str());
  if (!settings.companionLibrary) {
    const std::string text =
        state_->texts.message("FailedToLoadDll", "Unable to load dynamic library") + " " + companion;
    MessageBox(nullptr, text.c_str(), state_->texts.captions().mainTitle.c_str(), MB_OK);
    return FALSE;
  }
  return TRUE;
}

int CVexOApp::ExitInstance() {
  state_.reset();
  return CWinApp::ExitInstance();
}

AcRx::AppRetCode CVexOApp::entryPoint(AcRx::AppMsgCode msg, void* appId,
                                      const PictureMakerCommands& commands) {
  if (msg == AcRx::kInitAppMsg) return initModule(appId, commands);
  if (msg == AcRx::kUnloadAppMsg || msg == kUnloadAlias) return unloadModule();
  if (msg == AcRx::kInvkSubrMsg || msg == kInvokeAlias) {
    // The code is the one given to acedDefun: 32 runs the creation and 64 the editing. Any other
    // code does nothing and is still answered with kRetOK.
    const int code = acedGetFunCode();
    if (code == kCreateCode) runImgCreate();
    if (code == kEditCode) runImgEdit();
  }
  return AcRx::kRetOK;
}

AcRx::AppRetCode CVexOApp::unloadModule() {
  if (state_) {
    PictureMakerSettings& settings = state_->settings;
    if (settings.companionLibrary) FreeLibrary(settings.companionLibrary);
    // Clearing the handle keeps a second unload message from freeing the library again.
    settings.companionLibrary = nullptr;
  }
  acedRegCmds->removeGroup(kGroup);
  acedUndef("C:OVAX_IMGEDIT", kEditCode);
  acedUndef("C:OVAX_IMGCREATE", kCreateCode);
  return AcRx::kRetOK;
}

void CVexOApp::prepareCommand() {
  if (state_->prepared) return;
  // Set before the work is done, so a core function that gives no answer is not asked again by the
  // next command; its field just stays empty.
  state_->prepared = true;
  PictureMakerSettings& s = state_->settings;
  s.moduleKey = "OVAX_IMGCREATE";
  if (const auto help = corePathInfo("Picturemaker.chm")) {
    s.helpFolder = folderOf(*help);
    // The folder keeps its trailing separator, so its length is where the name starts:
    // "C:\Help\Picturemaker.chm" has a folder of 8 characters and the rest is the file name.
    s.helpFile = help->substr(s.helpFolder.size());
  }
  if (const auto folder = coreUserIniPath(s.moduleKey)) s.userIniFolder = *folder;
  if (const auto file = coreUserIniFile(s.moduleKey, "Picturemaker.ini")) s.userIniFile = *file;
  // Needs userIniFile from the step above and therefore comes last.
  readImageSettings(s, *this, state_->texts);
}

void CVexOApp::runImgCreate() {
  // Read before the next line replaces the handle; hostResources() hands it to code that needs the
  // host's resources.
  state_->keptHostResources = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hInstance);
  prepareCommand();
  CVexODialog dialog(*state_);
  dialog.DoModal();
  // The window is gone once DoModal returns and must not become the owner of a later box.
  state_->mainDialog = nullptr;
}

void CVexOApp::runImgEdit() {
  AfxSetResourceHandle(m_hInstance);
  prepareCommand();
  selectImageAndEdit(*state_);
}

}  // namespace ov::images
