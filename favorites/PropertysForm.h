// TPropertys_Form: the modal dialog in which the user names a favourite or
// a group and chooses a favourite's folder. Its texts come from the
// container's text file through the relabelling component (captions
// beginning with "X_" are keys); its position is kept in the container's
// settings file when that file exists.
#pragma once

#include <string>

#include "platform/vcl/Form.h"

class TTextFuerForm;
class TPathDialog;

class TPropertys_Form : public TForm {
 public:
  enum Mode { kEdit = 0, kNewFavourite = 1, kRoot = 2 };

  explicit TPropertys_Form(TComponent* owner);

  // Set by the caller before ShowModal; Name and Path are read back after.
  std::string FavorName;
  std::string Path;
  int Mode = kEdit;
  bool IsGroup = false;
  std::string FavorFile, TreeFile;
  std::string IniFile, IniFileSection;
  std::string MsgFile, MsgFileSection;

  TGroupBox* GroupBox_Favor;
  TLabel* Label_Favor;
  TLabel* Label_FavorGroup;
  TLabel* Label_MsgNoFavorit;
  // A name the favourites files cannot hold as it is (a blank or tab first,
  // a character outside their code page).
  TLabel* Label_MsgNameNotStorable;
  TEdit* Edit_FavorName;
  TGroupBox* GroupBox_SavedIn;
  TLabel* Label_TreeInfo;
  TLabel* Label_FavorInfo;
  TStaticText* StaticText_TreeInfoFile;
  TStaticText* StaticText_FavorInfoFile;
  TGroupBox* GroupBox_ConnectPath;
  TLabel* Label_PathDlgTitle;
  TLabel* Label_MsgPathNotExists;
  TLabel* Label_MsgNoFavoritPath;
  TEdit* Edit_ConnectPath;
  TButton* Button_Browse;
  TButton* Button_OK;
  TButton* Button_Cancel;
  TButton* Button_TakeIt;
  TTextFuerForm* Propertys_TextFuerForm;
  TPathDialog* Prop_PathDialog;

  bool Taken() const { return taken_; }

  // The centred position: (screen - dialog) / 2, a half rounded to even.
  static int centred(int screen, int size);

 private:
  void FormShow(TObject* sender);
  void EditChange(TObject* sender);
  void Button_TakeItClick(TObject* sender);
  void Button_OKClick(TObject* sender);
  void Button_CancelClick(TObject* sender);
  void Button_BrowseClick(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void FormClose(TObject* sender, TCloseAction& action);
  void refuse(const TLabel* message);

  bool taken_ = false;
  bool canClose_ = true;
  std::string shownName_, shownPath_;
};
