/*
 * Runs the dialog that shows and edits the name and folder of a favourite, or the name of a group.
 * Mode, IsGroup, FavorName, Path and the file fields must be set before the form is shown, because
 * FormShow copies them into the controls. Edits stay in the controls until Button_TakeItClick has
 * checked them and writes them back to FavorName and Path; OK does this first if anything is
 * pending. taken_ tells whether the fields match the edits, and canClose_ lets a refused entry
 * hold the form open. The window position is kept in the ini file between showings.
 */
#include "favorites/PropertysForm.h"

#include <cmath>

#include "favorites/FavorForm.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Profile.h"
#include "postinstall/PathDialog.h"
#include "postinstall/TextFuerForm.h"

namespace {

// Key names shared by the reading in FormShow and the writing in FormClose.
const char* const kTopKey = "PropertyTop";
const char* const kLeftKey = "PropertyLeft";

// Makes a label that serves as a store for text: its caption is read later as a message by refuse,
// as the folder dialog's title or as the caption of GroupBox_Favor.
TLabel* hiddenLabel(TComponent* owner, const std::string& name, TWinControl* parent,
                    const std::string& caption) {
  TLabel* label = MakeControl<TLabel>(owner, name, parent, 0, 0, 80, 13, caption);
  label->Hide();
  return label;
}

}  // namespace

TPropertys_Form::TPropertys_Form(TComponent* owner) : TForm(owner) {
  SetName("Propertys_Form");
  SetCaption("X_Propertys_Form");
  SetBounds(0, 0, 401, 291);
  GroupBox_Favor = MakeControl<TGroupBox>(this, "GroupBox_Favor", this, 8, 8, 377, 49, "Von Label_Favor...");
  Label_Favor = hiddenLabel(this, "Label_Favor", GroupBox_Favor, "X_Favor");
  Label_FavorGroup = hiddenLabel(this, "Label_FavorGroup", GroupBox_Favor, "X_FavorGroup");
  Label_MsgNoFavorit = hiddenLabel(this, "Label_MsgNoFavorit", GroupBox_Favor, "X_MsgNoFavorit");
  Label_MsgNameNotStorable =
      hiddenLabel(this, "Label_MsgNameNotStorable", GroupBox_Favor, "X_MsgNameNotStorable");
  Edit_FavorName = MakeControl<TEdit>(this, "Edit_FavorName", GroupBox_Favor, 8, 18, 361, 21);
  GroupBox_SavedIn = MakeControl<TGroupBox>(this, "GroupBox_SavedIn", this, 8, 120, 377, 89, "X_SavedIn");
  Label_TreeInfo = MakeControl<TLabel>(this, "Label_TreeInfo", GroupBox_SavedIn, 8, 18, 80, 13, "X_TreeInfo");
  Label_FavorInfo =
      MakeControl<TLabel>(this, "Label_FavorInfo", GroupBox_SavedIn, 8, 52, 80, 13, "X_FavorInfo");
  StaticText_TreeInfoFile =
      MakeControl<TStaticText>(this, "StaticText_TreeInfoFile", GroupBox_SavedIn, 8, 32, 361, 17);
  StaticText_TreeInfoFile->BorderStyle = sbsSunken;
  StaticText_FavorInfoFile =
      MakeControl<TStaticText>(this, "StaticText_FavorInfoFile", GroupBox_SavedIn, 8, 66, 361, 17);
  StaticText_FavorInfoFile->BorderStyle = sbsSunken;
  GroupBox_ConnectPath =
      MakeControl<TGroupBox>(this, "GroupBox_ConnectPath", this, 8, 64, 377, 49, "X_ConnectPath");
  Label_PathDlgTitle = hiddenLabel(this, "Label_PathDlgTitle", GroupBox_ConnectPath, "X_PathDlgTitle");
  Label_MsgPathNotExists =
      hiddenLabel(this, "Label_MsgPathNotExists", GroupBox_ConnectPath, "X_MsgPathNotExists");
  Label_MsgNoFavoritPath =
      hiddenLabel(this, "Label_MsgNoFavoritPath", GroupBox_ConnectPath, "X_MsgNoFavoritPath");
  Edit_ConnectPath = MakeControl<TEdit>(this, "Edit_ConnectPath", GroupBox_ConnectPath, 8, 18, 329, 21);
  Button_Browse = MakeControl<TButton>(this, "Button_Browse", GroupBox_ConnectPath, 344, 17, 25, 23, "&...");
  Button_OK = MakeControl<TButton>(this, "Button_OK", this, 8, 224, 89, 25, "X_OK");
  Button_OK->Default = true;
  Button_Cancel = MakeControl<TButton>(this, "Button_Cancel", this, 104, 224, 89, 25, "X_Cancel");
  Button_Cancel->Cancel = true;
  Button_TakeIt = MakeControl<TButton>(this, "Button_TakeIt", this, 296, 224, 89, 25, "X_TakeIt");
  Propertys_TextFuerForm = MakeComponent<TTextFuerForm>(this, "Propertys_TextFuerForm");
  Prop_PathDialog = MakeComponent<TPathDialog>(this, "Prop_PathDialog");

  // The handlers are attached last, when the controls they reach exist.
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
  Edit_FavorName->OnChange = [this](TObject* s) { EditChange(s); };
  Edit_ConnectPath->OnChange = [this](TObject* s) { EditChange(s); };
  Button_TakeIt->OnClick = [this](TObject* s) { Button_TakeItClick(s); };
  Button_OK->OnClick = [this](TObject* s) { Button_OKClick(s); };
  Button_Cancel->OnClick = [this](TObject* s) { Button_CancelClick(s); };
  Button_Browse->OnClick = [this](TObject* s) { Button_BrowseClick(s); };
}

// Halves are common because the form's own size is odd: a width of 401 on a 1024 screen gives
// 311.5 and so 312, a height of 291 on 768 gives 238.5 and so 238. A form larger than the screen
// gets a negative position.
int TPropertys_Form::centred(int screen, int size) {
  // The default rounding mode rounds a half to the even neighbour.
  return static_cast<int>(std::nearbyint((screen - size) / 2.0));
}

void TPropertys_Form::FormShow(TObject*) {
  // File and section are set before Execute, and Execute runs before the label captions are read
  // below.
  Propertys_TextFuerForm->SetIniFilePath(MsgFile);
  Propertys_TextFuerForm->TextSection = MsgFileSection;
  Propertys_TextFuerForm->Execute();
  canClose_ = true;

  int top = -1, left = -1;
  if (FileExists(IniFile)) {
    // Used for reading only; FormClose does the writing by another route.
    TMemIniFile settings(IniFile);
    top = settings.ReadInteger(IniFileSection, kTopKey, -1);
    left = settings.ReadInteger(IniFileSection, kLeftKey, -1);
  }
  // -1 stands for a missing key, so any negative coordinate counts as not saved. One bad value is
  // enough to centre both: top 40 with left -5 discards the 40.
  if (top < 0 || left < 0) {
    left = centred(Screen->Width(), Width());
    top = centred(Screen->Height(), Height());
  }
  SetBounds(left, top, Width(), Height());

  // Filling the edits fires their OnChange; the state is set afterwards.
  Edit_FavorName->SetText(FavorName);
  // Only a single favourite has a folder. For a group or the root the folder edit is disabled,
  // emptied and greyed, and the box takes the group caption. Button_TakeItClick repeats this
  // condition and must stay in step with it.
  const bool folderUsed = Mode == kNewFavourite || (Mode == kEdit && !IsGroup);
  Edit_ConnectPath->SetEnabled(folderUsed);
  Button_Browse->SetEnabled(folderUsed);
  Edit_ConnectPath->SetText(folderUsed ? Path : std::string());
  Edit_ConnectPath->SetColor(folderUsed ? clWindow : clInactiveCaptionText);
  GroupBox_Favor->SetCaption(folderUsed ? Label_Favor->Caption() : Label_FavorGroup->Caption());
  Edit_FavorName->SetEnabled(Mode != kRoot);
  if (Mode == kRoot) Edit_FavorName->SetColor(clInactiveCaptionText);

  StaticText_FavorInfoFile->SetCaption(FavorFile);
  StaticText_TreeInfoFile->SetCaption(TreeFile);
  // Undoes what EditChange did while the edits were being filled. With the button off and taken_
  // true, OK closes at once if nothing is changed.
  Button_TakeIt->SetEnabled(false);
  taken_ = true;
  // Remembered for Cancel, since FavorName itself may be overwritten by Button_TakeItClick while
  // the form is open.
  shownName_ = Edit_FavorName->Text();
  shownPath_ = Edit_ConnectPath->Text();
}

void TPropertys_Form::EditChange(TObject*) {
  // Compares with the fields, not with the texts first shown, so after an accepted change the new
  // values are the reference and typing them again turns the button off.
  const bool unchanged = Edit_FavorName->Text() == FavorName && Edit_ConnectPath->Text() == Path;
  taken_ = unchanged;
  Button_TakeIt->SetEnabled(!unchanged);
}

// Shows the label's caption as a warning and marks the entry as not taken. The close query then
// answers no until an entry is accepted or Cancel is pressed. Button_TakeIt is left as it is, so
// the next OK checks again.
void TPropertys_Form::refuse(const TLabel* message) {
  taken_ = false;
  Application->MessageBox(message->Caption(), Caption(), MB_OK | MB_ICONWARNING);
  canClose_ = false;
}

void TPropertys_Form::Button_TakeItClick(TObject*) {
  // Each check leaves through refuse at the first failure, so the user sees one message at a time.
  if (Edit_FavorName->Text().empty()) return refuse(Label_MsgNoFavorit);
  if (!TOVAX_FavorForm::isStorableCaption(Edit_FavorName->Text())) return refuse(Label_MsgNameNotStorable);
  FavorName = Edit_FavorName->Text();
  const bool favourite = Mode == kNewFavourite || (Mode == kEdit && !IsGroup);
  // For a group or the root neither the folder checks nor the assignment run, and Path keeps its
  // value.
  if (favourite) {
    if (Edit_ConnectPath->Text().empty()) return refuse(Label_MsgNoFavoritPath);
    if (!DirectoryExists(Edit_ConnectPath->Text())) return refuse(Label_MsgPathNotExists);
    Path = Edit_ConnectPath->Text();
  }
  taken_ = true;
  canClose_ = true;
  Button_TakeIt->SetEnabled(false);
}

void TPropertys_Form::Button_OKClick(TObject*) {
  // An enabled button means there are changes not yet taken. If they are refused, taken_ is false
  // and the form stays open.
  if (Button_TakeIt->Enabled()) Button_TakeItClick(Button_TakeIt);
  if (taken_) SetModalResult(mrOk);
}

void TPropertys_Form::Button_CancelClick(TObject*) {
  Edit_FavorName->SetText(shownName_);
  // Set directly because changing the edit does not write to the field, and an earlier take may
  // have stored another name.
  FavorName = shownName_;
  Edit_ConnectPath->SetText(shownPath_);
  // Must come before the modal result: a refused entry may have left canClose_ false, and the
  // close query would then hold the form open.
  canClose_ = true;
  SetModalResult(mrCancel);
}

void TPropertys_Form::Button_BrowseClick(TObject*) {
  Prop_PathDialog->Title = Label_PathDlgTitle->Caption();
  Prop_PathDialog->SetDirectory(Edit_ConnectPath->Text());
  // A cancelled dialog leaves the edit alone. A chosen folder goes only into the edit, so it
  // reaches Path through the same checks as typed text.
  if (Prop_PathDialog->Execute()) Edit_ConnectPath->SetText(Prop_PathDialog->Directory());
}

void TPropertys_Form::FormCloseQuery(TObject*, bool& canClose) { canClose = canClose_; }

void TPropertys_Form::FormClose(TObject*, TCloseAction&) {
  // Without an existing ini file the position is not saved, and closing the form does not create
  // one.
  if (!FileExists(IniFile)) return;
  // The profile functions change only these two lines of the container's file.
  WritePrivateProfileString(IniFileSection.c_str(), kTopKey, IntToStr(Top()).c_str(), IniFile.c_str());
  // Negative positions are written as they are; the next FormShow treats them as unsaved and
  // centres the form.
  WritePrivateProfileString(IniFileSection.c_str(), kLeftKey, IntToStr(Left()).c_str(), IniFile.c_str());
}
