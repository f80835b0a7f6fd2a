// TOVAX_FavorForm: the favourites control's form. A tree of favourite
// folders in groups, kept in two text files that the container names through
// SaveFile: the data file (one line per node: "1" and "1"/"0" for an expanded
// or collapsed group, the folder for a favourite) and the tree file
// ("<SaveFile without extension>_tree.fav": one line per node, as many tabs
// as its depth, then its caption). The pop-up menu edits the tree; selecting
// a favourite reports its folder to the container (ActFilePath and the
// OnChange event), connecting a network share first.
//
// Events reach the container through FireEvent with their dispatch ids
// (pathshelf::EventId).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "favorites/PathShelfTypes.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/TreeView.h"

class TPopupMenu;
class TMenuItem;
class TOpenDialog;
class TTextFuerForm;
class TPropertys_Form;

// The data every node owns.
struct TFavorData {
  bool IsGroup = false;
  std::string Path;
};

class TOVAX_FavorForm : public TActiveForm {
 public:
  explicit TOVAX_FavorForm(TComponent* owner);
  void BeforeDestruction() override;

  // The container's properties.
  std::string SaveFile;
  std::string ActFilePath;
  std::string IniFile, IniFileSection;
  std::string MsgFile, MsgFileSection;
  bool ShowHintFlag = false;

  // Reads the texts, loads the favourites and selects the first node.
  // Throws Exception when the tree file cannot be read.
  void Init();
  // Writes both files; nothing before Init. Throws Exception when the files
  // could not be read at the last load, when a node lacks its data or holds
  // a caption or folder the files cannot hold as it is, or when a file
  // cannot be written; both files then keep their content.
  void SaveFavorits();
  // Adds a favourite captioned with its path as the root's last child.
  // Throws Exception for a path that is no storable caption.
  void ExternAddFavorit(const std::string& path);
  // The absolute index of the selected node (0 when none); putting an index
  // applies the selection rules to that node, as if the user had selected it.
  int CurFavor() const;
  void SetCurFavor(int index);
  // The container's notification of the form's activation: the favourites are
  // read again when nothing changed since they were last loaded or saved.
  void ActivateControl();

  std::function<void(int dispatchId)> FireEvent;

  TTreeView* FavorTreeView;
  TPopupMenu* PopupMenuFavorits;
  TMenuItem *KM_New, *KM_AddActPath, *KM_Favorit, *KM_FavoritGroup, *KM_ImportFavorits;
  TMenuItem *KM_Cut, *KM_Copy, *KM_Paste, *KM_Delete, *KM_Rename, *KM_Properties;
  TOpenDialog* OpenDialogImport;
  TTextFuerForm* TextFuerForm1;  // placed on the form, never run

  // The text of a key of the text file (its default until Init read it).
  const std::string& Text(const std::string& key) const;
  // The text, or its default when it is empty (no text file was read).
  std::string shownText(const std::string& key) const;
  // The caption of a new group or favourite: the text, or its default when
  // the text is no caption the files can hold (empty without a text file).
  std::string newCaption(const std::string& key) const;
  const std::string& TreeFile() const { return treeFile_; }
  bool Modified() const { return modified_; }

  // Whether the files hold a caption or a favourite's folder as it is, so
  // that it reads back the same: no line break, only characters of the
  // files' code page, and for a caption not empty (a node without caption
  // is dropped with its subtree when read) and no blank or tab first (the
  // tree file counts those as levels).
  static bool isStorableCaption(const std::string& caption);
  static bool isStorablePath(const std::string& path);
  // Why the files cannot hold a caption, for the user; "" when they can.
  std::string captionProblem(const std::string& caption) const;

  // A "\\server\share..." path that may be handed to the network: server
  // and share not empty, no device prefix ("\\.\", "\\?\"), no empty part.
  static bool isShareConnectable(const std::string& path);

 private:
  enum class ClipState { None, Copy, Cut };

  void createControls();
  void fire(int id);
  void info(const std::string& text);
  void readTexts();
  void loadFavorites();
  void attachNodeData(TStringList& lines);
  TTreeNode* createRoot();
  TTreeNode* addNode(TTreeNode* parent, const std::string& caption, bool group, const std::string& path,
                     TNodeAttachMode mode = naAddChild);
  static TFavorData* dataOf(const TTreeNode* node) {
    return node ? static_cast<TFavorData*>(node->Data) : nullptr;
  }
  TTreeNode* groupFor(TTreeNode* node) const;
  void clearClipboard();

  void selectionRules(TTreeNode* node);
  bool connectNetworkPath(const std::string& path);

  void PopupMenuFavoritsPopup(TObject* sender);
  void KM_AddActPathClick(TObject* sender);
  void KM_FavoritClick(TObject* sender);
  void KM_FavoritGroupClick(TObject* sender);
  void KM_CutClick(TObject* sender);
  void KM_CopyClick(TObject* sender);
  void KM_PasteClick(TObject* sender);
  void KM_DeleteClick(TObject* sender);
  void KM_RenameClick(TObject* sender);
  void KM_PropertiesClick(TObject* sender);
  void KM_ImportFavoritsClick(TObject* sender);
  // The properties dialog with the fields of a node and the control's files.
  std::unique_ptr<TPropertys_Form, void (*)(TPropertys_Form*)> propertysDialog(int mode,
                                                                               const std::string& name,
                                                                               const std::string& path,
                                                                               bool group);
  void NodeMove(TTreeNode* target, TTreeNode* source);
  void NodeCopy(TTreeNode* target, TTreeNode* source);
  // Why an import pair cannot be taken, or "" when it can.
  std::string checkImportPair(const std::string& dataFile, const std::string& treeFile);

  std::unique_ptr<TStringList> lines_;  // the working line list; none before Init
  std::string treeFile_;
  std::vector<std::pair<std::string, std::string>> texts_;
  ClipState clipState_ = ClipState::None;
  TTreeNode* clipNode_ = nullptr;
  TTreeNode* previousNode_ = nullptr;
  bool connecting_ = false;
  bool editing_ = false;
  bool modified_ = false;
  bool read_ = false;  // the files were read whole at the last load
};
