/*
 * Plays a SketchUp process inside the host. The peer factory builds a SketchUpProcess, whose
 * constructor opens the windows and hooks up a key sink and a script-answer receiver. Keys are
 * only queued on arrival; waitForInputIdle works them off, which may open the import dialog, and
 * its OK button loads the named drawing into the model. A "return" answer writes that model to the
 * file named under the hand-off registry key, stores the units there and then posts the done
 * message. Ending the process withdraws the callbacks, because they point into the object.
 */
#include "platform/peers/sketchup/SimulatedSketchUp.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/CodePage.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/GuiThreads.h"
#include "platform/win/Input.h"
#include "platform/win/Path.h"
#include "platform/win/Process.h"
#include "platform/win/Registry.h"

namespace ov::sketchup {

namespace {

namespace fs = std::filesystem;

constexpr UINT kDoneMessage = 0x700;
constexpr int kFileNameEdit = 1152;
constexpr int kFileTypes = 1136;
// Both directions of the exchange use this key: the target file and the window handle are read
// from it, and UnitsFormat is written to it.
constexpr const char* kHandOffKey = "Software\\Orvane Vuridaz\\OV-HORTAVO\\Skp2Ovhv";

void note(const std::string& text) { transcript().record(TranscriptKind::Call, "SketchUp: " + text); }

// Release 5 has a root of its own; every other major number gets the release 6 root.
std::string registryRoot(int major) {
  return major == 5 ? "Software\\@Last Software\\SketchUp5" : "Software\\Google\\SketchUp6";
}

// True only when the value was read. Callers set a default first, and a key that cannot be opened
// leaves that default alone.
bool readDword(const std::string& keyPath, const char* name, DWORD& value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = sizeof value;
  const bool ok =
      RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

std::string readText(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char buffer[1024] = {};
  // One byte is held back from the zeroed buffer, so text stored without a terminator still ends
  // in a null. Longer text fails the query and comes back empty.
  DWORD size = sizeof buffer - 1;
  const bool ok =
      RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok ? std::string(buffer) : std::string();
}

// An object opened for reading must be closed again, or later opens for writing are refused. A
// model space that cannot be opened counts as 0.
std::size_t modelSpaceCount(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return 0;
  const std::size_t count = space->ovEntities().size();
  space->close();
  return count;
}

// Declared ahead because the dialog keeps a reference to its owner; the two handlers that call
// into it are defined once SketchUpProcess is complete.
class SketchUpProcess;

// The modeller's file-import dialog.
class ImportDialog : public CDialog {
 public:
  ImportDialog(SketchUpProcess& owner, bool withDrawings)
      : CDialog(30000), owner_(owner), withDrawings_(withDrawings) {
    SetTemplate("Import", 260, 80, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP;
    AddControl(kFileNameEdit, "Edit", "", tab | ES_AUTOHSCROLL | WS_BORDER, 60, 8, 190, 12);
    AddControl(kFileTypes, "ComboBox", "", tab | CBS_DROPDOWNLIST, 60, 26, 190, 60);
    AddControl(IDOK, "Button", "Open", tab | BS_DEFPUSHBUTTON, 140, 58, 50, 14);
    AddControl(IDCANCEL, "Button", "Cancel", tab | BS_PUSHBUTTON, 200, 58, 50, 14);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* types = static_cast<CComboBox*>(GetDlgItem(kFileTypes));
    types->AddString("SketchUp Models (*.skp)");
    types->AddString("3DS Files (*.3ds)");
    types->AddString(withDrawings_ ? "Drawing Files (*.DWG, *.DXF)" : "Drawing Exchange (*.dxf)");
    // The list starts on the .skp entry, so an import succeeds only after the drawing type has
    // been chosen; see the check in importFile.
    types->SetCurSel(0);
    return TRUE;
  }
  // Neither handler calls the base class, so the dialog closes only through closeDialog and stays
  // open after a failed import.
  void OnOK() override;
  void OnCancel() override;

 private:
  SketchUpProcess& owner_;
  bool withDrawings_;
};

// One running program. The thread id in start_ is the key under which its windows, input sink and
// GUI state are registered, and shutDown uses the same id to remove them.
class SketchUpProcess : public PeerProcess {
 public:
  explicit SketchUpProcess(const PeerStart& start) : start_(start), file_(start.file) {
    major_ = file_.version[0];
    const fs::path folder = fs::path(file_.path).parent_path();
    german_ = fs::exists(folder / "SketchUpDeu.dll") || fs::exists(folder / "sketchupdeu.dll");
    setThreadProcess(start.threadId, start.processId);
    GuiThreadState state;
    if (!file_.has("nomainwindow")) {
      const RECT r{0, 0, 1024, 768};
      main_ = CreateWindowFor(nullptr, "SketchUp", "Untitled - SketchUp", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r,
                              nullptr, 0);
      view_ = CreateWindowFor(nullptr, "SketchUpView", "", WS_CHILD | WS_VISIBLE, r, main_, 1);
      setWindowThread(main_, start.threadId);
      setWindowThread(view_, start.threadId);
      state.active = main_;
      state.focus = view_;
      SetForegroundWindow(main_);
    }
    // The refusal is part of the state handed over on the next line, so it has to be set before
    // that call.
    if (file_.has("guifails")) state.refusedWith = ERROR_ACCESS_DENIED;
    setGuiThreadState(start.threadId, state);
    if (file_.has("locked")) {
      const RECT r{0, 0, 300, 100};
      intruder_ = CreateWindowFor(nullptr, "Notice", "Another program", WS_POPUP | WS_VISIBLE, r, nullptr, 0);
      // Thread and process ids two above the program's own make this window belong to somebody
      // else. The foreground is locked to it only after the main window has asked for the
      // foreground.
      setWindowThread(intruder_, start.threadId + 2);
      setThreadProcess(start.threadId + 2, start.processId + 2);
      lockForeground(intruder_);
    }
    // The sink only stores the key; returning false reports it as refused. The menu reacts later,
    // in handlePendingKeys.
    setThreadInputSink(start.threadId, [this](const KEYBDINPUT& key) {
      if (file_.has("refuseinput")) return false;
      keysSeen_ = true;
      pending_.push_back(key);
      return true;
    });
    answerReceiver_ = addPeerAnswerReceiver(
        [this](const std::string& answer, std::string& error) { return onAnswer(answer, error); });
    // Decided once: installing the provider while the program runs has no effect until another
    // start.
    providerLoaded_ = providerInstalled();
    note(std::string("started release ") + std::to_string(major_) + (german_ ? " (German)" : "") +
         (providerLoaded_ ? " with the bridge" : ""));
  }

  ~SketchUpProcess() override { shutDown(); }

  DWORD waitForInputIdle(DWORD) override {
    // "hangs" answers normally until the first key is accepted, and since keysSeen_ is never
    // cleared it times out from then on.
    if (file_.has("busy") || (file_.has("hangs") && keysSeen_)) return WAIT_TIMEOUT;
    if (file_.has("idlefails")) {
      SetLastError(ERROR_ACCESS_DENIED);
      return WAIT_FAILED;
    }
    // This is the one place where queued keys take effect, so a shortcut opens nothing until the
    // host waits for idle.
    handlePendingKeys();
    return 0;
  }
  bool running() const override { return running_; }
  void terminate(DWORD) override { shutDown(); }

  // Button 1 of the import dialog.
  void importFile() {
    auto* types = static_cast<CComboBox*>(dialog_->GetDlgItem(kFileTypes));
    CString type;
    if (types->GetCurSel() >= 0) types->GetLBText(types->GetCurSel(), type);
    const std::string name = ov::utf8Lower(type.GetString());
    CString typed;
    dialog_->GetDlgItemText(kFileNameEdit, typed);
    const std::string path = typed.GetString();
    // The type was lowercased, so "Drawing Files (*.DWG, *.DXF)" matches while "Drawing Exchange
    // (*.dxf)" does not. With the "nodwg" switch every import therefore ends here, with the dialog
    // still open.
    if (name.find("*.dwg") == std::string::npos) {
      note("\"" + path + "\" is not of the chosen file type");
      return;
    }
    // The database is built without default contents, as readDwgFile requires, and without a
    // document. It replaces model_ only after a successful read, so a failed import keeps the
    // earlier model.
    auto db = std::make_unique<AcDbDatabase>(false, true);
    const auto real = findPathNoCase(nativePath(path));
    if (!real || db->readDwgFile(real->c_str()) != Acad::eOk) {
      note("cannot read \"" + path + "\"");
      return;
    }
    note("imported " + std::to_string(modelSpaceCount(*db)) + " entities from " + path);
    model_ = std::move(db);
    closeDialog();
    if (file_.has("rogue") && providerLoaded_) postDone();
  }

  void closeDialog() {
    if (!dialog_) return;
    dialog_->DestroyWindow();
    // The dialog may be closing from its own button's handler, which still
    // runs on the object: it is released when the next dialog opens or the
    // program ends, never under its own feet.
    closed_ = std::move(dialog_);
    // Focus goes back to the view and the caret is gone, as before the dialog opened. shutDown
    // calls this before it forgets the thread, while the state still exists.
    if (GuiThreadState* state = guiThreadState(start_.threadId)) {
      state->caret = nullptr;
      state->focus = view_;
      state->active = main_;
    }
  }

 private:
  bool providerInstalled() const {
    const fs::path plugins = fs::path(file_.path).parent_path() / "Plugins";
    DWORD on = 0;
    // Both script files must exist and the extension value must be exactly 1; a missing value
    // leaves 0 and counts as switched off.
    return fs::exists(plugins / "OvhvTools.rb") && fs::exists(plugins / "OvhvTools" / "Bridge.rb") &&
           readDword(registryRoot(major_) + "\\Extensions", "OVHV Tools", on) && on == 1;
  }

  // The keys that arrived, in order: the menu letter with Alt opens the
  // File menu, I its import entry (release 5: then 3 its drawing entry).
  void handlePendingKeys() {
    const WORD menuLetter = german_ ? 'D' : 'F';
    for (const KEYBDINPUT& key : pending_) {
      const bool up = key.dwFlags & KEYEVENTF_KEYUP;
      if (key.wVk == VK_MENU) {
        altDown_ = !up;
        continue;
      }
      // Releases and the other modifiers are skipped before the steps are tested; otherwise
      // letting go of F would cancel the menu it had just opened.
      if (up || key.wVk == VK_SHIFT || key.wVk == VK_CONTROL || key.wVk == VK_CAPITAL) continue;
      if (key.wVk == menuLetter && altDown_) {
        menuStep_ = 1;
        note(std::string("menu ") + (german_ ? "Datei" : "File"));
      } else if (menuStep_ == 1 && key.wVk == 'I') {
        menuStep_ = major_ == 5 ? 2 : 0;
        if (major_ != 5) openImportDialog();
      } else if (menuStep_ == 2 && key.wVk == '3') {
        menuStep_ = 0;
        openImportDialog();
      } else {
        // Any other key press abandons the sequence, which must then start again with Alt and the
        // menu letter.
        menuStep_ = 0;
      }
    }
    pending_.clear();
  }

  void openImportDialog() {
    if (file_.has("noimportdialog") || dialog_) return;
    // By now the handler that closed the previous dialog has returned, so that object can be
    // released.
    closed_.reset();
    dialog_ = std::make_unique<ImportDialog>(*this, !file_.has("nodwg"));
    if (!dialog_->Create(30000, CWnd::FromHandle(main_))) {
      dialog_.reset();
      return;
    }
    const HWND hwnd = dialog_->GetSafeHwnd();
    // The dialog and each of its child controls are assigned to the program's thread, like the
    // main window.
    setWindowThread(hwnd, start_.threadId);
    for (HWND c = GetNextChild(hwnd, nullptr); c; c = GetNextChild(hwnd, c))
      setWindowThread(c, start_.threadId);
    dialog_->ShowWindow(SW_SHOW);
    // Caret and focus are reported in the file-name edit, which is where a host reading the thread
    // state finds the place to type the path.
    const HWND edit = ::GetDlgItem(hwnd, kFileNameEdit);
    if (GuiThreadState* state = guiThreadState(start_.threadId)) {
      state->active = hwnd;
      state->focus = edit;
      state->caret = edit;
    }
    note("import dialog");
  }

  bool onAnswer(const std::string& answer, std::string& error) {
    std::istringstream words(answer);
    std::string verb;
    words >> verb;
    if (!utf8EqualNoCase(verb, "return")) {
      error = "SketchUp knows the answer \"return [FILE] [UNITS]\"";
      return false;
    }
    std::string file;
    int units = -1;
    // A word made of digits alone is the units code and any other word is the file; a later word
    // of the same kind replaces the earlier. "return plan.dwg 4" gives the file plan.dwg and units
    // 4.
    for (std::string word; words >> word;) {
      if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
        units = std::stoi(word);
      else
        file = word;
    }
    // The answer was understood, so this and the missing hand-off below return true although
    // nothing is sent; false is kept for answers that end in an error text.
    if (!providerLoaded_) {
      note("the bridge is not loaded: nothing goes back");
      return true;
    }
    const std::string target = readText("SKP2DWG_FileName");
    if (target.empty()) {
      note("the bridge finds no hand-off");
      return true;
    }
    // The file comes first, then the units, then the message, so that whoever receives the message
    // finds both in place.
    if (!writeModel(target, file, error)) return false;
    if (units < 0) units = importUnitsAsHostUnits();
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kHandOffKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      const DWORD value = static_cast<DWORD>(units);
      RegSetValueEx(key, "UnitsFormat", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
      RegCloseKey(key);
    }
    note("returned the model to " + target + " in units " + std::to_string(units));
    postDone();
    return true;
  }

  bool writeModel(const std::string& target, const std::string& file, std::string& error) {
    const std::string nativeTarget = nativePath(target);
    // A named file is copied over the target as it is, and model_ is neither used nor changed.
    if (!file.empty()) {
      const auto source = findPathNoCase(nativePath(file));
      std::error_code ec;
      if (!source || !fs::copy_file(*source, nativeTarget, fs::copy_options::overwrite_existing, ec)) {
        error = "SketchUp cannot return \"" + file + "\"";
        return false;
      }
      return true;
    }
    // When nothing was imported, a new database with default contents is returned, and it stays
    // the model for later answers.
    if (!model_) model_ = std::make_unique<AcDbDatabase>(true, true);
    if (model_->saveAs(nativeTarget.c_str()) != Acad::eOk) {
      error = "SketchUp cannot write \"" + target + "\"";
      return false;
    }
    return true;
  }

  int importUnitsAsHostUnits() const {
    DWORD unit = 4;
    // The default is set again after a failed read, since the query may have touched the variable.
    // A stored 2 becomes 4, for example, while a missing value or anything above 3 becomes 6.
    if (!readDword(registryRoot(major_) + "\\Preferences", "ImportDwgUnits", unit)) unit = 4;
    switch (unit) {
      case 0:
        return 1;
      case 1:
        return 2;
      case 2:
        return 4;
      case 3:
        return 5;
      default:
        return 6;
    }
  }

  void postDone() {
    DWORD handle = 0;
    if (!readDword(kHandOffKey, "ArxWindowHandle", handle)) return;
    note("posts 0x700");
    // The handle is stored as 32 bits and widened without sign extension. Posting returns at once
    // and does not wait for the host to handle the message.
    PostMessage(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)), kDoneMessage, 0, 0);
  }

  void shutDown() {
    // Both terminate and the destructor come here; the flag makes the second call do nothing.
    if (!running_) return;
    running_ = false;
    closeDialog();
    // The receiver and the sink captured this object, so both must be gone before it is destroyed.
    removePeerAnswerReceiver(answerReceiver_);
    removeThreadInputSink(start_.threadId);
    forgetGuiThread(start_.threadId);
    if (intruder_) {
      // The foreground lock is lifted before the window that holds it disappears.
      lockForeground(nullptr);
      if (IsWindow(intruder_)) DestroyWindow(intruder_);
    }
    if (main_ && IsWindow(main_)) DestroyWindow(main_);
  }

  PeerStart start_;
  PeerFile file_;
  int major_ = 6;
  bool german_ = false;
  bool providerLoaded_ = false;
  bool running_ = true;
  bool altDown_ = false;
  bool keysSeen_ = false;
  // 0: no menu open; 1: the File menu is open; 2: release 5 waits for the drawing entry.
  int menuStep_ = 0;
  HWND main_ = nullptr;
  HWND view_ = nullptr;
  HWND intruder_ = nullptr;
  int answerReceiver_ = 0;
  std::vector<KEYBDINPUT> pending_;
  std::unique_ptr<ImportDialog> dialog_;
  std::unique_ptr<ImportDialog> closed_;
  // Null until a drawing is imported or an answer returns an empty model.
  std::unique_ptr<AcDbDatabase> model_;
};

void ImportDialog::OnOK() { owner_.importFile(); }
void ImportDialog::OnCancel() { owner_.closeDialog(); }

// The processes stay until the host ends or quits them (the program keeps
// running after the exchange); never destroyed with the program's statics.
std::vector<std::shared_ptr<SketchUpProcess>>& processes() {
  static auto* list = new std::vector<std::shared_ptr<SketchUpProcess>>;
  return *list;
}

}  // namespace

void installSimulatedSketchUp() {
  registerPeerProgram("SketchUp", [](const PeerStart& start) -> std::shared_ptr<PeerProcess> {
    // A null process together with the last error is how a failed start is reported.
    if (start.file.has("nostart")) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    auto process = std::make_shared<SketchUpProcess>(start);
    processes().push_back(process);
    return process;
  });
}

void quitSimulatedSketchUps() {
  // Others may share ownership of a process, so emptying the list alone might not end it;
  // terminate does so in any case.
  for (const auto& process : processes()) process->terminate(0);
  processes().clear();
}

}  // namespace ov::sketchup
