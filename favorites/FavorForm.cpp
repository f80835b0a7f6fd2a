#include "favorites/FavorForm.h"

#include <optional>

#include "favorites/PropertysForm.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Menu.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Network.h"
#include "postinstall/TextFuerForm.h"

namespace {

// The keys of the text file with their defaults, read by Init.
const std::pair<const char*, const char*> kTextDefaults[] = {
    {"HeaderFavoriten", "Favorits"},
    {"NewFavorit", "New Favorit"},
    {"NewFavoritGroup", "New Group"},
    {"X_KM_New", "&New"},
    {"X_KM_AddActPath", "&Add current path"},
    {"X_KM_Favorit", "&Favorit"},
    {"X_KM_FavoritGroup", "Favorit&group"},
    {"X_KM_Cut", "&Cut"},
    {"X_KM_Copy", "C&opy"},
    {"X_KM_Paste", "&Paste"},
    {"X_KM_Delete", "&Delete"},
    {"X_KM_Rename", "&Rename"},
    {"X_KM_Properties", "Prop&erties"},
    {"X_KM_ImportFavorits", "&Favoriten importieren"},
    {"OpenDialogTitle", "Favoritendatei importieren:"},
    {"X_MsgUsedFileSelected", "Die verwendete Favoritendatei kann nicht importiert werden."},
    {"X_MsgGroupsAnd", "Gruppen und"},
    {"X_MsgFavorits", "Favoriten"},
    {"X_MsgInserted", "wurden importiert."},
    {"X_MsgNoFavoritsInserted", "Gewählte Favoritendatei enthielt keine Favoriten."},
    {"MsgPathNotFound", "Das angegebene Verzeichnis konnte nicht gefunden werden."},
    {"MsgNoNetworkLogin", "Die Anmeldung des Netzwerklaufwerkes wurde abgebrochen oder schlug fehl."},
    // An import pair whose files do not match is refused with this text.
    {"X_MsgImportMismatch",
     "Die gewählte Favoritendatei passt nicht zu ihrer Baumdatei. Es wurde nichts importiert."},
    // A caption refused in the tree, with the reason.
    {"X_MsgCaptionEmpty", "Ein Name darf nicht leer sein."},
    {"X_MsgCaptionNotStorable",
     "Dieser Name kann nicht gespeichert werden: Ein Name darf nicht mit einem Leerzeichen oder "
     "Tabulator beginnen, keinen Zeilenumbruch und nur Zeichen des westeuropäischen Zeichensatzes "
     "(Windows-1252) enthalten."},
};

const char* const kDefaultRootCaption = "Favorits";
const char* const kTreeSuffix = "_tree.fav";
const char* const kBoxCaption = "PathShelf";
enum ImageIndex { kGroupImage = 0, kGroupSelected = 1, kFavouriteImage = 2, kFavouriteSelected = 3 };

// An empty data file, or one whose only line is empty, is the single line "11".
void normaliseDataLines(TStringList& lines) {
  if (lines.Count() == 0 || (lines.Count() == 1 && lines[0].empty())) {
    lines.Clear();
    lines.Add("11");
  }
}

// The default of a key of the text file, or the key itself.
std::string defaultText(const std::string& key) {
  for (const auto& [k, def] : kTextDefaults)
    if (key == k) return def;
  return key;
}

bool isGroupLine(const std::string& line) { return line.size() >= 2 && line[0] == '1'; }

// A favourite's folder that the data file cannot hold as it stands: one
// that reads as a group's line ("10"), or one that reads as such a folder
// written with the prefix below.
bool needsPrefix(const std::string& path) {
  return isGroupLine(path) || (path.compare(0, 2, ".\\") == 0 && needsPrefix(path.substr(2)));
}

// A favourite's line of the data file: such a folder is written as the same
// folder relative to ".\" (dot, backslash), which no reader takes for a group, and read back
// without it. Every other folder is written as it is, so files of the older
// form read as before.
std::string favouriteLine(const std::string& path) { return needsPrefix(path) ? ".\\" + path : path; }
std::string favouritePath(const std::string& line) {
  return line.compare(0, 2, ".\\") == 0 && needsPrefix(line.substr(2)) ? line.substr(2) : line;
}

// A text that a line of the files holds as it is: no line break, and only
// characters of the files' code page.
bool fitsOneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos && ov::cp1252ToUtf8(ov::utf8ToCp1252(text)) == text;
}

// Writes two files that belong together, both or neither: when the second
// cannot be written, the first gets back the bytes it had (or goes, when it
// is new), and the failure goes on to the caller.
void writeFilePair(const std::string& first, const std::function<void()>& writeFirst,
                   const std::function<void()>& writeSecond) {
  const std::optional<std::string> before = ov::readWholeFile(first);
  writeFirst();
  try {
    writeSecond();
  } catch (...) {
    if (before)
      ov::writeFileAtomically(first, *before);
    else
      DeleteFile(first.c_str());
    throw;
  }
}

}  // namespace

bool TOVAX_FavorForm::isStorableCaption(const std::string& caption) {
  return !caption.empty() && caption[0] != ' ' && caption[0] != '\t' && fitsOneLine(caption);
}

std::string TOVAX_FavorForm::captionProblem(const std::string& caption) const {
  if (caption.empty()) return shownText("X_MsgCaptionEmpty");
  return isStorableCaption(caption) ? std::string() : shownText("X_MsgCaptionNotStorable");
}

bool TOVAX_FavorForm::isStorablePath(const std::string& path) { return fitsOneLine(path); }

TOVAX_FavorForm::TOVAX_FavorForm(TComponent* owner) : TActiveForm(owner) {
  SetName("OVAX_FavorForm");
  for (const auto& [key, def] : kTextDefaults) texts_.emplace_back(key, "");
  createControls();
}

void TOVAX_FavorForm::BeforeDestruction() {
  // The nodes release their data before the form goes.
  FavorTreeView->Items().Clear();
  TForm::BeforeDestruction();
}

void TOVAX_FavorForm::createControls() {
  SetBounds(0, 0, 220, 400);
  FavorTreeView = MakeComponent<TTreeView>(this, "FavorTreeView");
  FavorTreeView->SetParent(this);
  FavorTreeView->SetAlign(alClient);
  PopupMenuFavorits = MakeComponent<TPopupMenu>(this, "PopupMenuFavorits");
  FavorTreeView->PopupMenu = PopupMenuFavorits;
  OpenDialogImport = MakeComponent<TOpenDialog>(this, "OpenDialogImport");
  TextFuerForm1 = MakeComponent<TTextFuerForm>(this, "TextFuerForm1");

  int separators = 0;
  const auto item = [&](TMenuItem* parent, const std::string& name, const std::string& caption) {
    auto* it = MakeComponent<TMenuItem>(this, name.empty() ? "N" + IntToStr(++separators) : name);
    it->Caption = caption;
    parent->Add(it);
    return it;
  };
  TMenuItem& top = PopupMenuFavorits->Items();
  KM_New = item(&top, "KM_New", "X_KM_New");
  KM_AddActPath = item(KM_New, "KM_AddActPath", "X_KM_AddActPath");
  item(KM_New, "", "-");
  KM_Favorit = item(KM_New, "KM_Favorit", "X_KM_Favorit");
  KM_FavoritGroup = item(KM_New, "KM_FavoritGroup", "X_KM_FavoritGroup");
  item(KM_New, "", "-");
  KM_ImportFavorits = item(KM_New, "KM_ImportFavorits", "X_KM_ImportFavorits");
  item(&top, "", "-");
  KM_Cut = item(&top, "KM_Cut", "X_KM_Cut");
  KM_Copy = item(&top, "KM_Copy", "X_KM_Copy");
  KM_Paste = item(&top, "KM_Paste", "X_KM_Paste");
  item(&top, "", "-");
  KM_Delete = item(&top, "KM_Delete", "X_KM_Delete");
  KM_Rename = item(&top, "KM_Rename", "X_KM_Rename");
  item(&top, "", "-");
  KM_Properties = item(&top, "KM_Properties", "X_KM_Properties");

  PopupMenuFavorits->OnPopup = [this](TObject* s) { PopupMenuFavoritsPopup(s); };
  KM_AddActPath->OnClick = [this](TObject* s) { KM_AddActPathClick(s); };
  KM_Favorit->OnClick = [this](TObject* s) { KM_FavoritClick(s); };
  KM_FavoritGroup->OnClick = [this](TObject* s) { KM_FavoritGroupClick(s); };
  KM_Cut->OnClick = [this](TObject* s) { KM_CutClick(s); };
  KM_Copy->OnClick = [this](TObject* s) { KM_CopyClick(s); };
  KM_Paste->OnClick = [this](TObject* s) { KM_PasteClick(s); };
  KM_Delete->OnClick = [this](TObject* s) { KM_DeleteClick(s); };
  KM_Rename->OnClick = [this](TObject* s) { KM_RenameClick(s); };
  KM_Properties->OnClick = [this](TObject* s) { KM_PropertiesClick(s); };
  KM_ImportFavorits->OnClick = [this](TObject* s) { KM_ImportFavoritsClick(s); };

  FavorTreeView->OnDeletion = [](TObject*, TTreeNode* node) {
    delete static_cast<TFavorData*>(node->Data);
    node->Data = nullptr;
  };
  FavorTreeView->OnChanging = [this](TObject*, TTreeNode*, bool&) {
    previousNode_ = FavorTreeView->Selected();
  };
  FavorTreeView->OnChange = [this](TObject*, TTreeNode* node) { selectionRules(node); };
  FavorTreeView->OnEditing = [this](TObject*, TTreeNode*, bool&) {
    editing_ = true;
    fire(pathshelf::kOnEditing);
  };
  FavorTreeView->OnEdited = [this](TObject*, TTreeNode* node, std::string& text) {
    editing_ = false;
    // A caption the tree file cannot hold keeps the node's caption, and the
    // user is told why.
    const std::string problem = captionProblem(text);
    if (!problem.empty()) {
      text = node->Text;
      info(problem);
    }
    if (text != node->Text) modified_ = true;
    fire(pathshelf::kOnEdited);
  };
  FavorTreeView->OnKeyUp = [this](TObject*, WORD& key) {
    if (key != 27 || !editing_) return;
    editing_ = false;
    fire(pathshelf::kOnEdited);
  };
}

void TOVAX_FavorForm::fire(int id) {
  if (FireEvent) FireEvent(id);
}

void TOVAX_FavorForm::info(const std::string& text) {
  Application->MessageBox(text, kBoxCaption, MB_OK | MB_ICONINFORMATION);
}

const std::string& TOVAX_FavorForm::Text(const std::string& key) const {
  static const std::string none;
  for (const auto& [k, v] : texts_)
    if (k == key) return v;
  return none;
}

std::string TOVAX_FavorForm::shownText(const std::string& key) const {
  const std::string& text = Text(key);
  return text.empty() ? defaultText(key) : text;
}

std::string TOVAX_FavorForm::newCaption(const std::string& key) const {
  const std::string text = Trim(Text(key));
  return isStorableCaption(text) ? text : defaultText(key);
}

// ---- texts, loading and saving ------------------------------------------------

void TOVAX_FavorForm::readTexts() {
  if (!FileExists(MsgFile)) return;
  TMemIniFile texts(MsgFile);
  for (std::size_t i = 0; i < texts_.size(); ++i)
    texts_[i].second = texts.ReadString(MsgFileSection, kTextDefaults[i].first, kTextDefaults[i].second);
  const std::pair<TMenuItem*, const char*> captions[] = {
      {KM_New, "X_KM_New"},
      {KM_AddActPath, "X_KM_AddActPath"},
      {KM_Favorit, "X_KM_Favorit"},
      {KM_FavoritGroup, "X_KM_FavoritGroup"},
      {KM_Cut, "X_KM_Cut"},
      {KM_Copy, "X_KM_Copy"},
      {KM_Paste, "X_KM_Paste"},
      {KM_Delete, "X_KM_Delete"},
      {KM_Rename, "X_KM_Rename"},
      {KM_Properties, "X_KM_Properties"},
      {KM_ImportFavorits, "X_KM_ImportFavorits"},
  };
  for (const auto& [menuItem, key] : captions) menuItem->Caption = Text(key);
}

void TOVAX_FavorForm::Init() {
  clearClipboard();
  lines_ = std::make_unique<TStringList>();
  treeFile_ = ChangeFileExt(SaveFile, kTreeSuffix);
  previousNode_ = nullptr;
  connecting_ = false;
  readTexts();
  loadFavorites();
  if (TTreeNode* first = FavorTreeView->Items().GetFirstNode()) FavorTreeView->SetSelected(first);
}

void TOVAX_FavorForm::ActivateControl() {
  fire(pathshelf::kOnActivate);
  // Unsaved edits are kept: the files are read again only when they still
  // hold what the tree shows.
  if (lines_ && !modified_) loadFavorites();
}

TTreeNode* TOVAX_FavorForm::addNode(TTreeNode* parent, const std::string& caption, bool group,
                                    const std::string& path, TNodeAttachMode mode) {
  TTreeNode* node = mode == naAddChildFirst ? FavorTreeView->Items().AddChildFirst(parent, caption)
                                            : FavorTreeView->Items().AddChild(parent, caption);
  node->Data = new TFavorData{group, path};
  node->ImageIndex = group ? kGroupImage : kFavouriteImage;
  node->SelectedIndex = group ? kGroupSelected : kFavouriteSelected;
  return node;
}

TTreeNode* TOVAX_FavorForm::createRoot() {
  TTreeNodes& nodes = FavorTreeView->Items();
  if (nodes.Count() > 0) return nodes.GetFirstNode();
  std::string caption = Trim(Text("HeaderFavoriten"));
  if (caption.empty()) caption = kDefaultRootCaption;
  TTreeNode* root = addNode(nullptr, caption, true, "");
  root->SetExpanded(true);
  return root;
}

void TOVAX_FavorForm::clearClipboard() {
  if (clipNode_) clipNode_->Cut = false;
  clipState_ = ClipState::None;
  clipNode_ = nullptr;
}

void TOVAX_FavorForm::loadFavorites() {
  clearClipboard();
  previousNode_ = nullptr;
  editing_ = false;
  FavorTreeView->Items().Clear();
  lines_->Clear();
  modified_ = false;
  // Until the files were read whole, a save would replace them with the
  // part that was read.
  read_ = false;
  const bool dataExists = FileExists(SaveFile);
  if (dataExists && !FileExists(treeFile_)) {
    // The older single-file format: every favourite becomes a child of the
    // root, captioned with its path. An empty root caption would remove the
    // whole tree when the data is attached, so it is never written.
    TStringList old;
    old.LoadFromFile(SaveFile);
    std::string header = Trim(Text("HeaderFavoriten"));
    TStringList tree;
    tree.Add(header.empty() ? kDefaultRootCaption : header);
    for (int i = 1; i < old.Count(); ++i) tree.Add(" " + old[i]);
    tree.SaveToFile(treeFile_);
  }
  if (dataExists && FileExists(treeFile_)) {
    FavorTreeView->LoadFromFile(treeFile_);
    lines_->LoadFromFile(SaveFile);
    normaliseDataLines(*lines_);
    attachNodeData(*lines_);
    read_ = true;
    return;
  }
  if (FileExists(treeFile_)) DeleteFile(treeFile_.c_str());
  createRoot();
  read_ = true;
}

void TOVAX_FavorForm::attachNodeData(TStringList& lines) {
  if (FavorTreeView->Items().Count() == 0) createRoot();
  if (lines.Count() != FavorTreeView->Items().Count()) return;
  int n = 0;
  TTreeNode* node = FavorTreeView->Items().GetFirstNode();
  while (node) {
    if (node->Text.empty()) {
      // The node goes with its subtree and their lines; the walk goes on
      // with the node after the subtree.
      int removed = 1;
      for (TTreeNode* d = node->GetNext(); d && d->HasAsParent(node); d = d->GetNext()) ++removed;
      TTreeNode* next = node->getNextSibling();
      for (TTreeNode* up = node->Parent(); !next && up; up = up->Parent()) next = up->getNextSibling();
      node->Delete();
      for (int i = 0; i < removed; ++i) lines.Delete(n);
      node = next;
      continue;
    }
    const std::string& line = lines[n];
    const bool group = isGroupLine(line);
    node->Data = new TFavorData{group, group ? std::string() : favouritePath(line)};
    node->ImageIndex = group ? kGroupImage : kFavouriteImage;
    node->SelectedIndex = group ? kGroupSelected : kFavouriteSelected;
    node->SetExpanded(group && line[1] == '1');
    node = node->GetNext();
    ++n;
  }
  // A tree whose root had no caption is gone entirely: start with a new root.
  if (FavorTreeView->Items().Count() == 0) createRoot();
}

void TOVAX_FavorForm::SaveFavorits() {
  if (!lines_) return;
  if (!read_)
    throw Exception("The favourites files could not be read; they were not overwritten: " + treeFile_);
  TStringList lines;
  for (const TTreeNode* n = FavorTreeView->Items().GetFirstNode(); n; n = n->GetNext()) {
    const TFavorData* data = dataOf(n);
    // A node without data, or a caption or folder the files cannot hold as
    // it is, would leave files that do not read back as the tree: nothing
    // is written.
    if (!data)
      throw Exception("The favourite \"" + n->Text + "\" has no data; the favourites were not saved.");
    if (!isStorableCaption(n->Text) || (!data->IsGroup && !isStorablePath(data->Path)))
      throw Exception(
          "The favourite \"" + n->Text + "\" cannot be written as it is; the favourites were not saved. " +
          (isStorableCaption(n->Text) ? shownText("X_MsgCaptionNotStorable") : captionProblem(n->Text)));
    lines.Add(data->IsGroup ? std::string("1") + (n->Expanded() ? "1" : "0") : favouriteLine(data->Path));
  }
  lines_->Assign(lines);
  if (lines.Count() == 0) return;
  writeFilePair(
      treeFile_, [&] { FavorTreeView->SaveToFile(treeFile_); }, [&] { lines.SaveToFile(SaveFile); });
  modified_ = false;
}

void TOVAX_FavorForm::ExternAddFavorit(const std::string& path) {
  // The caption is the path: one that begins with a blank or a tab would be
  // read back as a deeper level.
  const std::string problem = captionProblem(path);
  if (!problem.empty() || !isStorablePath(path))
    throw Exception("The path cannot be a favourite's caption as it is: \"" + path + "\". " +
                    (problem.empty() ? shownText("X_MsgCaptionNotStorable") : problem));
  addNode(createRoot(), path, false, path);
  modified_ = true;
}

// ---- selection -------------------------------------------------------------------

int TOVAX_FavorForm::CurFavor() const {
  const TTreeNode* selected = FavorTreeView->Selected();
  return selected ? selected->AbsoluteIndex() : 0;
}

void TOVAX_FavorForm::SetCurFavor(int index) {
  if (index < 0 || index >= FavorTreeView->Items().Count()) return;
  previousNode_ = FavorTreeView->Selected();
  selectionRules(FavorTreeView->Items().Item(index));
}

bool TOVAX_FavorForm::isShareConnectable(const std::string& path) {
  const std::string p = Trim(path);
  if (p.size() < 3 || p[0] != '\\' || p[1] != '\\') return false;
  std::string rest = p.substr(2);
  if (!rest.empty() && rest.back() == '\\') rest.pop_back();  // "\\srv\share\" names the share too
  std::vector<std::string> parts;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t sep = rest.find('\\', pos);
    parts.push_back(rest.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos));
    if (sep == std::string::npos) break;
    pos = sep + 1;
  }
  if (parts.size() < 2) return false;
  if (parts[0] == "." || parts[0] == "?") return false;
  for (const std::string& part : parts)
    if (part.empty()) return false;
  return true;
}

bool TOVAX_FavorForm::connectNetworkPath(const std::string& path) {
  if (connecting_) return false;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{connecting_};
  connecting_ = true;
  std::string remote = Trim(path);
  const std::size_t serverEnd = remote.find('\\', 2);
  std::string server = remote.substr(0, serverEnd);
  NETRESOURCE resource;
  resource.dwType = RESOURCETYPE_DISK;
  resource.lpRemoteName = remote.data();
  const DWORD first = WNetAddConnection2A(&resource, nullptr, nullptr, CONNECT_UPDATE_PROFILE);
  if (first == NO_ERROR) return true;
  if (first == ERROR_DEVICE_ALREADY_REMEMBERED) return false;
  resource.lpRemoteName = server.data();
  return WNetAddConnection2A(&resource, nullptr, nullptr, CONNECT_INTERACTIVE) == NO_ERROR;
}

void TOVAX_FavorForm::selectionRules(TTreeNode* node) {
  if (!node) return;
  if (node == FavorTreeView->Items().GetFirstNode()) {
    FavorTreeView->ReadOnly = true;
    ActFilePath.clear();
    return;
  }
  FavorTreeView->ReadOnly = false;
  const TFavorData* data = dataOf(node);
  if (!data || data->IsGroup) return;
  const std::string before = ActFilePath;
  ActFilePath = data->Path;
  if (ActFilePath.size() >= 2 && ActFilePath.compare(0, 2, "\\\\") == 0) {
    Screen->Cursor = crHourGlass;
    // Only a well-formed share is handed to the network; anything else that
    // starts with "\\" (a device path, an empty server or share) is unreachable.
    const bool connected = isShareConnectable(ActFilePath) && connectNetworkPath(ActFilePath);
    if (connected) {
      fire(pathshelf::kOnChange);
    } else {
      // Back to the node selected before, quietly: its rules ran when it was
      // selected, so the container's folder returns to what it was.
      if (TTreeNode* previous = previousNode_) {
        auto onChange = std::move(FavorTreeView->OnChange);
        auto onChanging = std::move(FavorTreeView->OnChanging);
        FavorTreeView->SetSelected(previous);
        FavorTreeView->OnChange = std::move(onChange);
        FavorTreeView->OnChanging = std::move(onChanging);
        FavorTreeView->ReadOnly = previous == FavorTreeView->Items().GetFirstNode();
        ActFilePath = before;
      }
      info(Text("MsgNoNetworkLogin"));
    }
    previousNode_ = nullptr;
    Screen->Cursor = crDefault;
    return;
  }
  if (DirectoryExists(ActFilePath))
    fire(pathshelf::kOnChange);
  else
    info(Text("MsgPathNotFound"));
}

// ---- pop-up menu and commands ----------------------------------------------------

void TOVAX_FavorForm::PopupMenuFavoritsPopup(TObject*) {
  KM_Paste->Visible = clipState_ != ClipState::None;
  TTreeNode* selected = FavorTreeView->Selected();
  const TFavorData* data = dataOf(selected);
  if (data) {
    KM_FavoritGroup->Enabled = data->IsGroup;
  } else if (!ActFilePath.empty() && !DirectoryExists(ActFilePath)) {
    info(Text("MsgPathNotFound"));
  }
  KM_AddActPath->Enabled = data && !ActFilePath.empty() && DirectoryExists(ActFilePath);
  // A node without data (left by a load whose files did not match) takes no
  // command that would read its group flag or path.
  KM_Favorit->Enabled = data != nullptr;
  if (!data) KM_FavoritGroup->Enabled = false;
  KM_Paste->Enabled = data != nullptr;
  KM_Properties->Enabled = data != nullptr;
  const bool root = selected && selected == FavorTreeView->Items().GetFirstNode();
  for (TMenuItem* item : {KM_Cut, KM_Copy, KM_Delete, KM_Rename}) item->Visible = !root;
  KM_ImportFavorits->Visible = root;
}

TTreeNode* TOVAX_FavorForm::groupFor(TTreeNode* node) const {
  const TFavorData* data = dataOf(node);
  if (!data) return nullptr;
  return data->IsGroup ? node : node->Parent();
}

void TOVAX_FavorForm::KM_AddActPathClick(TObject*) {
  TTreeNode* group = groupFor(FavorTreeView->Selected());
  if (!group) return;
  TTreeNode* node = addNode(group, newCaption("NewFavorit"), false, ActFilePath);
  modified_ = true;
  FavorTreeView->SetSelected(node);
}

std::unique_ptr<TPropertys_Form, void (*)(TPropertys_Form*)> TOVAX_FavorForm::propertysDialog(
    int mode, const std::string& name, const std::string& path, bool group) {
  std::unique_ptr<TPropertys_Form, void (*)(TPropertys_Form*)> dialog(new TPropertys_Form(this),
                                                                      [](TPropertys_Form* f) { Free(f); });
  dialog->Mode = mode;
  dialog->FavorName = name;
  dialog->Path = path;
  dialog->IsGroup = group;
  dialog->FavorFile = SaveFile;
  dialog->TreeFile = treeFile_;
  dialog->IniFile = IniFile;
  dialog->IniFileSection = IniFileSection;
  dialog->MsgFile = MsgFile;
  dialog->MsgFileSection = MsgFileSection;
  return dialog;
}

void TOVAX_FavorForm::KM_FavoritClick(TObject*) {
  TTreeNode* group = groupFor(FavorTreeView->Selected());
  if (!group) return;
  const auto dialog = propertysDialog(TPropertys_Form::kNewFavourite, "", ActFilePath, false);
  dialog->ShowModal();
  if (dialog->FavorName.empty()) return;
  TTreeNode* node = addNode(group, dialog->FavorName, false, dialog->Path);
  modified_ = true;
  FavorTreeView->SetSelected(node);
}

void TOVAX_FavorForm::KM_FavoritGroupClick(TObject*) {
  TTreeNode* selected = FavorTreeView->Selected();
  if (!dataOf(selected)) return;
  TTreeNode* node = addNode(selected, newCaption("NewFavoritGroup"), true, "", naAddChildFirst);
  modified_ = true;
  FavorTreeView->SetSelected(node);
}

void TOVAX_FavorForm::KM_CutClick(TObject*) {
  TTreeNode* selected = FavorTreeView->Selected();
  if (!selected) return;
  clearClipboard();
  clipState_ = ClipState::Cut;
  clipNode_ = selected;
  selected->Cut = true;
}

void TOVAX_FavorForm::KM_CopyClick(TObject*) {
  TTreeNode* selected = FavorTreeView->Selected();
  if (!selected) return;
  clearClipboard();
  clipState_ = ClipState::Copy;
  clipNode_ = selected;
}

void TOVAX_FavorForm::KM_PasteClick(TObject*) {
  TTreeNode* target = FavorTreeView->Selected();
  TTreeNode* source = clipNode_;
  // Onto itself, into its own subtree, or with a node that has no data:
  // nothing is moved or copied, and the state stays.
  if (!target || !source || target == source || !dataOf(target) || !dataOf(source)) return;
  if (target->HasAsParent(source)) return;
  FavorTreeView->Items().BeginUpdate();
  if (clipState_ == ClipState::Cut) {
    NodeMove(target, source);
    clearClipboard();
  } else {
    NodeCopy(target, source);
  }
  FavorTreeView->Items().EndUpdate();
  modified_ = true;
  FavorTreeView->SetSelected(target);
}

void TOVAX_FavorForm::NodeMove(TTreeNode* target, TTreeNode* source) {
  const bool sourceGroup = dataOf(source)->IsGroup;
  const bool targetGroup = dataOf(target)->IsGroup;
  const TNodeAttachMode intoTarget = sourceGroup ? naAddChildFirst : naAddChild;
  if (!target->Parent())
    source->MoveTo(target, naAddChild);
  else if (target->getNextSibling())
    targetGroup ? source->MoveTo(target, intoTarget) : source->MoveTo(target, naInsert);
  else
    targetGroup ? source->MoveTo(target, intoTarget) : source->MoveTo(target->Parent(), intoTarget);
}

void TOVAX_FavorForm::NodeCopy(TTreeNode* target, TTreeNode* source) {
  if (!dataOf(target)->IsGroup) target = target->Parent();
  std::vector<std::pair<const TTreeNode*, TTreeNode*>> copies;  // original, copy
  const auto copyOf = [&](const TTreeNode* original, TTreeNode* parent) {
    const TFavorData* data = dataOf(original);
    TTreeNode* copy = addNode(parent, original->Text, data && data->IsGroup, data ? data->Path : "");
    copy->SetExpanded(original->Expanded());
    copies.emplace_back(original, copy);
  };
  std::vector<const TTreeNode*> below;
  for (const TTreeNode* n = source->GetNext(); n && n->HasAsParent(source); n = n->GetNext())
    below.push_back(n);
  copyOf(source, target);
  for (const TTreeNode* original : below) {
    TTreeNode* parentCopy = nullptr;
    for (const auto& [o, c] : copies)
      if (o == original->Parent()) parentCopy = c;
    copyOf(original, parentCopy);
  }
}

void TOVAX_FavorForm::KM_DeleteClick(TObject*) {
  TTreeNode* selected = FavorTreeView->Selected();
  if (!selected || selected == FavorTreeView->Items().GetFirstNode()) return;
  TTreeNode* before = selected->GetPrev();
  clearClipboard();
  selected->Delete();
  modified_ = true;
  FavorTreeView->SetSelected(before);
}

void TOVAX_FavorForm::KM_RenameClick(TObject*) {
  if (TTreeNode* selected = FavorTreeView->Selected()) selected->EditText();
}

void TOVAX_FavorForm::KM_PropertiesClick(TObject*) {
  TTreeNode* selected = FavorTreeView->Selected();
  TFavorData* data = dataOf(selected);
  if (!data) return;
  const bool root = selected == FavorTreeView->Items().GetFirstNode();
  const auto dialog = propertysDialog(root ? TPropertys_Form::kRoot : TPropertys_Form::kEdit, selected->Text,
                                      data->Path, data->IsGroup);
  dialog->SetFont(FavorTreeView->Font());
  dialog->ShowModal();
  if (dialog->FavorName != selected->Text) {
    selected->Text = dialog->FavorName;
    modified_ = true;
  }
  if (!data->IsGroup && dialog->Path != data->Path) {
    data->Path = dialog->Path;
    modified_ = true;
  }
}

std::string TOVAX_FavorForm::checkImportPair(const std::string& dataFile, const std::string& treeFile) {
  if (!FileExists(treeFile)) return "missing tree file";
  TTreeView tree(nullptr);
  try {
    tree.LoadFromFile(treeFile);
  } catch (const Exception& e) {
    return e.Message();
  }
  TStringList lines;
  lines.LoadFromFile(dataFile);
  normaliseDataLines(lines);
  if (lines.Count() != tree.Items().Count()) return "line counts differ";
  return {};
}

void TOVAX_FavorForm::KM_ImportFavoritsClick(TObject*) {
  const std::string ownData = SaveFile;
  const std::string ownTree = ChangeFileExt(SaveFile, kTreeSuffix);
  OpenDialogImport->InitialDir = ExtractFilePath(IniFile);
  OpenDialogImport->Title = Text("OpenDialogTitle");
  OpenDialogImport->Filter = "OVHV-Favoritendatei (*.fav)|*.fav";
  OpenDialogImport->DefaultExt = "*.fav";
  OpenDialogImport->Options = ofFileMustExist;
  if (!OpenDialogImport->Execute()) return;
  const std::string chosen = OpenDialogImport->FileName;
  std::string dataFile = chosen, treeFile;
  const std::string lower = ov::utf8Lower(chosen);
  const std::size_t suffix = lower.find("_tree.fav");
  if (suffix != std::string::npos) {
    treeFile = chosen;
    dataFile = chosen.substr(0, suffix) + chosen.substr(suffix + 5);
  } else {
    treeFile = ChangeFileExt(chosen, kTreeSuffix);
  }
  if (!FileExists(dataFile)) return;
  if (SameText(dataFile, ownData)) {
    info(Text("X_MsgUsedFileSelected"));
    return;
  }
  // The pair must match before the own files change: a mismatch would leave
  // every own node without data at the next load.
  if (!checkImportPair(dataFile, treeFile).empty()) {
    info(Text("X_MsgImportMismatch"));
    return;
  }
  SaveFavorits();
  TStringList importedData, importedTree, data, tree;
  importedData.LoadFromFile(dataFile);
  importedTree.LoadFromFile(treeFile);
  int groups = 0, favourites = 0;
  data.LoadFromFile(ownData);
  for (int i = 1; i < importedData.Count(); ++i) {
    (isGroupLine(importedData[i]) ? groups : favourites) += 1;
    data.Add(importedData[i]);
  }
  tree.LoadFromFile(ownTree);
  for (int i = 1; i < importedTree.Count(); ++i) tree.Add(importedTree[i]);
  writeFilePair(
      ownTree, [&] { tree.SaveToFile(ownTree); }, [&] { data.SaveToFile(ownData); });
  loadFavorites();
  if (groups + favourites > 0)
    info(IntToStr(groups) + " " + Text("X_MsgGroupsAnd") + " " + IntToStr(favourites) + " " +
         Text("X_MsgFavorits") + " " + Text("X_MsgInserted"));
  else
    info(Text("X_MsgNoFavoritsInserted"));
}
