/*
 * Builds a form in code, fills two work lists from an ini file and carries them out on a button
 * click. FormCreate sets up the lists and the default root, and FormShow must run next, because it
 * derives the ini name and then posts the registered message. WndProc answers that message by
 * building the delete list and the copy list, which share the wildcard folder cache and the
 * collection of refused lines. ButtonOkClick later works from the finished lists and from the real
 * roots stored with them, not from the ini file.
 */
#include "postinstall/FormInst.h"

#include <cstdio>

#include "platform/vcl/Utilities.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Time.h"
#include "postinstall/FindFile.h"
#include "postinstall/OVAXMemIniFile.h"
#include "postinstall/PathDialog.h"

namespace {

const char* const kDeleteSection = "Loeschen";
const char* const kCopySection = "Kopieren";

TPanel* panel(TComponent* owner, const std::string& name, TWinControl* parent, TAlign align, int height) {
  TPanel* p = MakeControl<TPanel>(owner, name, parent, 0, 0, 0, height);
  p->SetAlign(align);
  return p;
}

}  // namespace

// The static local registers the message on the first call, and later calls return the same
// number. The constructor calls this early so that the number exists before the form posts it.
UINT TFormInst::listMessage() {
  static const UINT message = RegisterWindowMessage("OVHORTAVO.Razazuvavudiradu.BuildLists");
  return message;
}

TFormInst::TFormInst(TComponent* owner) : TFormInst(owner, Application->ExeName()) {}

TFormInst::TFormInst(TComponent* owner, std::string programFile)
    : TForm(owner), programFile_(std::move(programFile)) {
  listMessage();
  SetName("FormInst");
  SetCaption("Installations-Datenabgleich");
  Position = poScreenCenter;
  createControls();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
}

TFormInst::~TFormInst() = default;

void TFormInst::createControls() {
  SetBounds(0, 0, 300, 460);
  PanelAction = panel(this, "PanelAction", this, alTop, 112);
  LabelOvhvDir = MakeControl<TLabel>(this, "LabelOvhvDir", PanelAction, 8, 6, 260, 13,
                                     "OV·HORTAVO-Stammverzeichnis: (z.B: C:\\OV2007\\)");
  EditHORTAVOVerzeichnis = MakeControl<TEdit>(this, "EditHORTAVOVerzeichnis", PanelAction, 8, 22, 240, 21);
  EditHORTAVOVerzeichnis->SetHint("OV·HORTAVO-Stammverzeichnis eingeben");
  EditHORTAVOVerzeichnis->SetShowHint(true);
  ButtonSelectOvhv = MakeControl<TSpeedButton>(this, "ButtonSelectOvhv", PanelAction, 256, 21, 23, 22);
  ButtonSelectOvhv->SetHint("OV·HORTAVO-Stammverzeichnis wählen");
  ButtonSelectOvhv->SetShowHint(true);
  LabelDateiAction = MakeControl<TLabel>(this, "LabelDateiAction", PanelAction, 8, 50, 240, 13);
  // This label shows progress. The five after it only hold texts: FormShow copies their captions
  // into the text members and hides them, which is why they may overlap one another.
  LabelTemp = MakeControl<TLabel>(this, "LabelTemp", PanelAction, 8, 66, 60, 13, "Kopiere...");
  LabelTemp2 = MakeControl<TLabel>(this, "LabelTemp2", PanelAction, 72, 66, 90, 13, "Vorgang beendet!");
  LabelTemp3 = MakeControl<TLabel>(this, "LabelTemp3", PanelAction, 166, 66, 24, 13, "nach");
  LabelTemp4 = MakeControl<TLabel>(this, "LabelTemp4", PanelAction, 194, 66, 50, 13, "Lösche...");
  LabelTempFileNotFound = MakeControl<TLabel>(this, "LabelTempFileNotFound", PanelAction, 8, 66, 130, 13,
                                              "Kann Datei nicht finden:");
  ButtonOk = MakeControl<TBitBtn>(this, "ButtonOk", PanelAction, 8, 82, 100, 25, "Ausführen");
  ButtonOk->SetHint("Datenabgleich starten");
  ButtonOk->SetShowHint(true);
  ButtonAbbruch = MakeControl<TBitBtn>(this, "ButtonAbbruch", PanelAction, 176, 82, 100, 25, "Verlassen");
  ButtonAbbruch->SetHint("Programm beenden");
  ButtonAbbruch->SetShowHint(true);

  PanelListenUndWarung = panel(this, "PanelListenUndWarung", this, alClient, 0);
  PanelWarnung = panel(this, "PanelWarnung", PanelListenUndWarung, alTop, 48);
  Image = MakeControl<TImage>(this, "Image", PanelWarnung, 8, 8, 32, 32);
  MemoOperationen = MakeControl<TMemo>(this, "MemoOperationen", PanelWarnung, 48, 8, 220, 32,
                                       "Beim Ausführen werden folgende Dateioperationen vorgenommen:");
  MemoOperationen->ReadOnly = true;
  PanelListen = panel(this, "PanelListen", PanelListenUndWarung, alClient, 0);

  // The reference members bind to the form's pointer fields, so the loop below stores each new
  // control straight into its field while the table supplies names, captions and alignment.
  struct ListPanel {
    TPanel*& panel;
    const char* panelName;
    TLabel*& label;
    const char* labelName;
    const char* caption;
    TListBox*& list;
    const char* listName;
    TAlign align;
  };
  const ListPanel lists[] = {
      {PanelLoeschListe, "PanelLoeschListe", LabelLoeschen, "LabelLoeschen",
       "Gelöscht werden:", ListBoxLoeschen, "ListBoxLoeschen", alTop},
      {PanelKopierenVon, "PanelKopierenVon", LabelKopierenVon, "LabelKopierenVon",
       "Kopiert  werden: ", ListBoxKopierenVon, "ListBoxKopierenVon", alTop},
      {PanelKopierenNach, "PanelKopierenNach", LabelKopierenNach, "LabelKopierenNach",
       "nach:", ListBoxKopierenNach, "ListBoxKopierenNach", alClient},
  };
  for (const ListPanel& l : lists) {
    l.panel = panel(this, l.panelName, PanelListen, l.align, 90);
    l.label = MakeControl<TLabel>(this, l.labelName, l.panel, 8, 2, 200, 13, l.caption);
    l.list = MakeControl<TListBox>(this, l.listName, l.panel, 0, 16, 0, 0);
    // Bottom alignment leaves the top strip of the panel to the label; applyLayout later gives the
    // list its height.
    l.list->SetAlign(alBottom);
  }

  FindFile = MakeComponent<TFindFile>(this, "FindFile");
  PathDialog = MakeComponent<TPathDialog>(this, "PathDialog");

  ButtonSelectOvhv->OnClick = [this](TObject* s) { ButtonSelectOvhvClick(s); };
  EditHORTAVOVerzeichnis->OnExit = [this](TObject* s) { EditHORTAVOVerzeichnisExit(s); };
  ButtonOk->OnClick = [this](TObject* s) { ButtonOkClick(s); };
  ButtonAbbruch->OnClick = [this](TObject* s) { ButtonAbbruchClick(s); };
}

std::string TFormInst::programFolder() const { return ExtractFilePath(programFile_); }

// Until this has run both list pointers are null, so nothing may build or read the lists earlier.
// The root starts as the program's own folder and is shown in the edit field.
void TFormInst::FormCreate(TObject*) {
  deleteList_ = std::make_unique<TStringList>();
  copyList_ = std::make_unique<TStringList>();
  productRoot_ = IncludeTrailingBackslash(programFolder());
  EditHORTAVOVerzeichnis->SetText(productRoot_);
}

void TFormInst::FormShow(TObject*) {
  // The list file takes the program's name, so setup.exe reads setup.ini. This has to be set
  // before the message posted below is handled, since openListFile uses it.
  listFileName_ = ChangeFileExt(ExtractFileName(programFile_), ".ini");
  textTo_ = LabelTemp3->Caption();
  textDone_ = LabelTemp2->Caption();
  textDeleting_ = LabelTemp4->Caption();
  textCopying_ = LabelTemp->Caption();
  textFileNotFound_ = LabelTempFileNotFound->Caption();
  for (TLabel* hidden : {LabelTemp, LabelTemp2, LabelTemp3, LabelTemp4, LabelTempFileNotFound})
    hidden->Hide();
  LabelDateiAction->SetWidth(EditHORTAVOVerzeichnis->Width());
  LabelDateiAction->SetCaption("");
  SetBounds(Left(), Top(), 300, 460);
  applyLayout();
  // Posting instead of calling lets this handler finish first; the lists, and any message box they
  // raise, come when the message loop delivers the message.
  PostMessage(Handle(), listMessage(), 0, 0);
}

void TFormInst::FormResize(TObject*) {
  // The delete list doubles as a sign that FormCreate has run; a resize before that is ignored.
  if (deleteList_) applyLayout();
}

// Shares the height among the three list panels and fits the controls to the current width. With
// PanelListen 270 high, each panel gets 90 and each list 90 - 16 = 74; the lower bound of 0 keeps
// a very small window from producing a negative height.
void TFormInst::applyLayout() {
  const int third = PanelListen->Height() / 3;
  PanelLoeschListe->SetHeight(third);
  PanelKopierenVon->SetHeight(third);
  PanelKopierenNach->SetHeight(third);
  for (TListBox* list : {ListBoxLoeschen, ListBoxKopierenVon, ListBoxKopierenNach})
    list->SetHeight(std::max(0, list->Parent()->Height() - 16));
  MemoOperationen->SetWidth(PanelWarnung->Width() - MemoOperationen->Left() - Image->Left());
  // The button must be placed before the edit field, whose width is computed from the button's new
  // position. For a panel 300 wide, the button goes to 300 - 23 - 8 = 269 and the edit field
  // becomes 269 - 8 - 8 = 253 wide.
  ButtonSelectOvhv->SetLeft(PanelAction->Width() - ButtonSelectOvhv->Width() -
                            EditHORTAVOVerzeichnis->Left());
  EditHORTAVOVerzeichnis->SetWidth(ButtonSelectOvhv->Left() - EditHORTAVOVerzeichnis->Left() -
                                   EditHORTAVOVerzeichnis->Left());
  ButtonAbbruch->SetLeft(PanelAction->Width() - ButtonAbbruch->Width() - ButtonOk->Left());
}

void TFormInst::WndProc(TMessage& message) {
  if (message.Msg == listMessage()) {
    // Both builders add to the same collection, so it is emptied once before them and reported
    // once after them. The message ends here and is not passed to the base class.
    refusedLines_.Clear();
    buildDeleteList();
    buildCopyList();
    reportRefusedLines();
    return;
  }
  TForm::WndProc(message);
}

std::unique_ptr<TOVAXMemIniFile> TFormInst::openListFile() {
  const std::string path = IncludeTrailingBackslash(programFolder()) + listFileName_;
  if (FileExists(path)) return std::make_unique<TOVAXMemIniFile>(path);
  // Both builders come through here, so the flag limits the warning to one box for the life of the
  // form. On a null result they leave their lists empty.
  if (!listFileMissingReported_) {
    listFileMissingReported_ = true;
    Application->MessageBox(textFileNotFound_ + " " + path, Caption(), MB_OK | MB_ICONWARNING);
  }
  return nullptr;
}

// Replaces the first "*" by the direct subfolders of what stands before it. For "C:\OV\*\a.txt"
// the base is "C:\OV\" and the tail "a.txt"; a further "*" would stay in the tail. The path must
// contain a "*", which both callers test first, because without one star + 1 wraps to 0 and the
// tail becomes the whole path.
bool TFormInst::expandWildcard(const std::string& path, const std::string& realFolder,
                               const std::string& line, std::vector<std::string>& folders,
                               std::string& tail) {
  const std::size_t star = path.find('*');
  const std::string base = path.substr(0, star);
  if (!DirectoryExists(base)) return false;
  // The folder listed is the one the base really leads to, and only when it
  // lies in the tree: a link must not let the listing wander outside.
  const std::string realBase = checkedPath(base, realFolder, line);
  if (realBase.empty()) return false;
  tail = path.substr(star + 1);
  // One leading separator is dropped because the callers put their own "/" between folder and
  // tail.
  if (!tail.empty() && (tail[0] == '\\' || tail[0] == '/')) tail.erase(0, 1);
  // Successive lines with the same base reuse the previous listing. Each builder clears lastBase_
  // at its start, and realBase is not empty here, so a new building always lists the disk afresh.
  if (realBase != lastBase_) {
    lastBase_ = realBase;
    lastFolders_.clear();
    // Searching for directories alone gives the mask 16, which still excludes hidden and system
    // entries; such folders are therefore no wildcard candidates.
    FindFile->FileAttr = {ffaDirectory};
    FindFile->InSubFolders = false;
    FindFile->FileMask = "*.*";
    FindFile->SetPath(realBase + "/");
    const TStringList& entries = FindFile->Execute();
    // Only real subfolders are candidates: not "." and "..", not files (the
    // listing of folders holds the files too).
    for (int i = 0; i < entries.Count(); ++i) {
      const std::string name = ExtractFileName(entries[i]);
      if (name == "." || name == ".." || !DirectoryExists(entries[i])) continue;
      lastFolders_.push_back(entries[i]);
    }
  }
  folders = lastFolders_;
  return true;
}

void TFormInst::refuse(const std::string& line) {
  // A wildcard line can fail once per folder, and both builders report here, so the lookup keeps
  // the text from being repeated.
  if (refusedLines_.IndexOf(line) < 0) refusedLines_.Add(line);
}

std::string TFormInst::checkedPath(const std::string& path, const std::string& realFolder,
                                   const std::string& line) {
  // A path without a real path on disk is refused just like one that leads outside. Callers have
  // to test for the empty result before using it.
  const auto real = ov::realPathOnDisk(path);
  if (real && ov::isSameOrInsideFolder(*real, realFolder)) return *real;
  refuse(line);
  return {};
}

bool TFormInst::stillInside(const std::string& path, const std::string& realFolder) {
  // Whatever changed on disk since the lists were built (a folder replaced by
  // a link, say) shows as a different real path.
  return ov::realPathOnDisk(path) == path && ov::isSameOrInsideFolder(path, realFolder);
}

// Turns the lines of the delete section into real paths of existing files. Everything from an
// earlier building is cleared first, so a missing ini file or root folder leaves an empty list and
// an empty list box.
void TFormInst::buildDeleteList() {
  ListBoxLoeschen->Items().Clear();
  deleteList_->Clear();
  deleteRoot_.clear();
  lastBase_.clear();
  const auto ini = openListFile();
  if (ini && DirectoryExists(productRoot_)) {
    productRoot_ = IncludeTrailingBackslash(productRoot_);
    // The real root is kept apart from productRoot_, which the user can still edit afterwards;
    // ButtonOkClick checks the entries against the root they were built with.
    deleteRoot_ = ov::realPathOnDisk(productRoot_).value_or("");
    TStringList lines;
    ini->ReadSectionValues(kDeleteSection, lines);
    // Each candidate keeps its line (as the object's index) for messages.
    TStringList candidates;
    for (int i = 0; i < lines.Count(); ++i) {
      // This test has to come before the root is prepended, since the joined string would no
      // longer show that the line was rooted.
      if (ov::vcl::isRootedPath(lines[i])) {
        refuse(lines[i]);
        continue;
      }
      candidates.AddObject(productRoot_ + lines[i],
                           reinterpret_cast<TObject*>(static_cast<std::intptr_t>(i)));
    }
    // Sorting brings equal wildcard bases together, which suits the one-entry cache in
    // expandWildcard. The stored index moves with its string and is only cast back to an integer,
    // never dereferenced, so it still finds the original line.
    candidates.Sort();
    for (int i = 0; i < candidates.Count(); ++i) {
      const std::string& candidate = candidates[i];
      const std::string& line =
          lines[static_cast<int>(reinterpret_cast<std::intptr_t>(candidates.Objects(i)))];
      std::vector<std::string> folders;
      std::string tail;
      if (candidate.find('*') == std::string::npos) {
        const std::string path = checkedPath(candidate, deleteRoot_, line);
        if (!path.empty() && FileExists(path)) deleteList_->Add(path);
      } else if (expandWildcard(candidate, deleteRoot_, line, folders, tail)) {
        for (const std::string& folder : folders) {
          // The check is repeated for the joined path, because the tail may contain ".." or the
          // subfolder may be a link, even though the base was inside.
          const std::string path = checkedPath(folder + "/" + tail, deleteRoot_, line);
          if (!path.empty() && FileExists(path)) deleteList_->Add(path);
        }
      }
    }
  }
  ListBoxLoeschen->Items().Assign(*deleteList_);
}

// Reads lines of the form target=source, the target relative to the product root and the source
// relative to the program's folder. A line "Daten\a.dat=a.dat" yields an entry with the real
// target path on the left and the real source path on the right, so Names gives the target and
// ValueFromIndex the source.
void TFormInst::buildCopyList() {
  ListBoxKopierenVon->Items().Clear();
  ListBoxKopierenNach->Items().Clear();
  copyList_->Clear();
  copyRoot_.clear();
  copySourceFolder_.clear();
  lastBase_.clear();
  const auto ini = openListFile();
  if (ini && DirectoryExists(productRoot_)) {
    productRoot_ = IncludeTrailingBackslash(productRoot_);
    copyRoot_ = ov::realPathOnDisk(productRoot_).value_or("");
    const std::string sourceFolder = IncludeTrailingBackslash(programFolder());
    copySourceFolder_ = ov::realPathOnDisk(sourceFolder).value_or("");
    TStringList lines;
    ini->ReadSectionValues(kCopySection, lines);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string& line = lines[i];
      const std::string name = line.substr(0, line.find('='));
      const std::string value = ini->ReadString(kCopySection, name, "");
      if (ov::vcl::isRootedPath(value) || ov::vcl::isRootedPath(name)) {
        refuse(line);
        continue;
      }
      const std::string source = checkedPath(sourceFolder + value, copySourceFolder_, line);
      // The source is settled before the target is looked at, so a line without an existing source
      // file adds nothing and causes no folder listing.
      if (source.empty() || !FileExists(source)) continue;
      const std::string target = productRoot_ + name;
      std::vector<std::string> folders;
      std::string tail;
      if (target.find('*') == std::string::npos) {
        const std::string checked = checkedPath(target, copyRoot_, line);
        // A plain target must already exist as a file; this kind of line replaces files and does
        // not add them.
        if (!checked.empty() && FileExists(checked)) copyList_->Add(checked + "=" + source);
      } else if (expandWildcard(target, copyRoot_, line, folders, tail)) {
        for (const std::string& folder : folders) {
          if (!DirectoryExists(folder)) continue;
          const std::string checked = checkedPath(folder + "/" + tail, copyRoot_, line);
          // A wildcard target is not tested with FileExists: its folder must exist and the joined
          // path must pass checkedPath.
          if (!checked.empty()) copyList_->Add(checked + "=" + source);
        }
      }
    }
  }
  // Both boxes are filled from one list in one order, so equal row numbers belong to the same
  // copy.
  for (int i = 0; i < copyList_->Count(); ++i) {
    ListBoxKopierenVon->Items().Add(copyList_->ValueFromIndex(i));
    ListBoxKopierenNach->Items().Add(copyList_->Names(i));
  }
}

void TFormInst::reportRefusedLines() {
  if (refusedLines_.Count() == 0) return;
  std::string text =
      "Diese Zeilen der Listendatei zeigen aus dem Stammverzeichnis oder dem Programmverzeichnis hinaus und "
      "werden übergangen:";
  for (int i = 0; i < refusedLines_.Count(); ++i) text += "\n" + refusedLines_[i];
  Application->MessageBox(text, Caption(), MB_OK | MB_ICONWARNING);
}

// Puts the stamp between name and extension and keeps the folder, so "a.txt" becomes "a_bak", the
// stamp and ".txt". Month, day and time parts are padded to two digits, so 9:05:03 ends the stamp
// with 090503 and the names sort by time. A file without an extension gets the stamp at its end.
std::string TFormInst::BackupFileName(const std::string& path) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%d%2.2d%2.2d%2.2d%2.2d%2.2d", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
  const std::string ext = ExtractFileExt(path);
  const std::string name = ExtractFileName(path);
  return ExtractFilePath(path) + name.substr(0, name.size() - ext.size()) + "_bak" + stamp + ext;
}

void TFormInst::ButtonSelectOvhvClick(TObject*) {
  PathDialog->Title = "HORTAVO Verzeichnis wählen:";
  PathDialog->SetDirectory(EditHORTAVOVerzeichnis->Text());
  // Cancelling leaves root and edit field as they were. Otherwise both are set, so that a later
  // exit from the field writes the same folder back.
  if (!PathDialog->Execute()) return;
  productRoot_ = PathDialog->Directory();
  EditHORTAVOVerzeichnis->SetText(PathDialog->Directory());
}

// The text is taken as typed; the builders add a missing trailing backslash when they use it.
void TFormInst::EditHORTAVOVerzeichnisExit(TObject*) { productRoot_ = EditHORTAVOVerzeichnis->Text(); }

// Carries out the delete list first, as renames to backup names, and then the copy list. An entry
// that fails does not stop the run: its progress text goes into one of two local lists, refused
// when the path check fails and failed when the file operation itself does.
void TFormInst::ButtonOkClick(TObject*) {
  TStringList failed;
  TStringList refused;
  if (deleteList_->Count() > 0) {
    for (int i = 0; i < deleteList_->Count(); ++i) {
      const std::string& path = (*deleteList_)[i];
      // Waiting messages are handled before the path check, so no handler runs between the check
      // and the rename.
      Application->ProcessMessages();
      LabelDateiAction->SetColor(clBtnFace);
      LabelDateiAction->SetCaption(textDeleting_ + " " + path);
      if (!stillInside(path, deleteRoot_))
        refused.Add(LabelDateiAction->Caption());
      else if (!RenameFile(path, BackupFileName(path)))
        failed.Add(LabelDateiAction->Caption());
    }
    // The green "done" label appears only when every rename succeeded; a copy list that is not
    // empty sets the colour back before its first copy.
    if (failed.Count() == 0 && refused.Count() == 0) {
      LabelDateiAction->SetColor(clLime);
      LabelDateiAction->SetCaption(textDone_);
    }
  }
  if (copyList_->Count() > 0) {
    LabelDateiAction->SetColor(clBtnFace);
    for (int i = 0; i < copyList_->Count(); ++i) {
      const std::string target = copyList_->Names(i);
      const std::string source = copyList_->ValueFromIndex(i);
      Application->ProcessMessages();
      LabelDateiAction->SetCaption(textCopying_ + " " + source + " " + textTo_ + " " + target);
      // Both ends are checked, each against its own root. The FALSE argument lets CopyFileA
      // overwrite an existing target, which a plain target line depends on.
      if (!stillInside(source, copySourceFolder_) || !stillInside(target, copyRoot_))
        refused.Add(LabelDateiAction->Caption());
      else if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        failed.Add(LabelDateiAction->Caption());
    }
  }
  // The box opens with the done text in every case, even when both lists were empty, and each
  // group of problems is added only if it has entries.
  std::string text = textDone_;
  if (failed.Count() > 0) {
    text += "\n\n" + IntToStr(failed.Count()) + " Dateioperation(en) fehlgeschlagen:";
    for (int i = 0; i < failed.Count(); ++i) text += "\n" + failed[i];
  }
  if (refused.Count() > 0) {
    text += "\n\n" + IntToStr(refused.Count()) +
            " Dateioperation(en) übergangen, da der Pfad inzwischen aus dem Stammverzeichnis oder dem "
            "Programmverzeichnis hinausführt:";
    for (int i = 0; i < refused.Count(); ++i) text += "\n" + refused[i];
  }
  Application->MessageBox(text, Caption(), MB_ICONEXCLAMATION);
}

void TFormInst::ButtonAbbruchClick(TObject*) { Close(); }
