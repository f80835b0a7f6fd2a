// The standard controls the programs place on their forms, with the user
// actions a script performs on them:
//   @click NAME        buttons, speed buttons, check boxes, radio buttons
//   @set NAME VALUE    edits and memos (the text, then the focus leaves),
//                      check and radio boxes (on/off), combo and list boxes
//                      and radio groups (an item's text or #N)
//   @select NAME VALUE list boxes (an item's text or #N)
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Control.h"
#include "platform/vcl/StringList.h"

// Modal results of buttons and forms.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner) {}
  std::string ClassName() const override { return "TLabel"; }
};

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner) : TControl(owner) {}
  std::string ClassName() const override { return "TImage"; }
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TStaticText : public TWinControl {
 public:
  explicit TStaticText(TComponent* owner) : TWinControl(owner) {}
  std::string ClassName() const override { return "TStaticText"; }
  TStaticBorderStyle BorderStyle = sbsNone;
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) {}
  std::string ClassName() const override { return "TPanel"; }
};

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner) : TWinControl(owner) {}
  std::string ClassName() const override { return "TTabSheet"; }
};

class TCustomGroupBox : public TWinControl {
 public:
  explicit TCustomGroupBox(TComponent* owner) : TWinControl(owner) {}
};

class TGroupBox : public TCustomGroupBox {
 public:
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
  std::string ClassName() const override { return "TGroupBox"; }
};

// Edits fire OnChange whenever their text changes, by the user or by code.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }
  void SetCaption(const std::string& text) override;
  bool ReadOnly = false;
  TNotifyEvent OnChange;
  bool UserAction(const ov::DialogAction& action, std::string& error) override;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
  std::string ClassName() const override { return "TEdit"; }
};

// A memo's text is its lines, each ended by CR LF.
class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner) : TCustomEdit(owner) {}
  std::string ClassName() const override { return "TMemo"; }
  void SetCaption(const std::string& text) override;
  TStringList& Lines() { return lines_; }

 private:
  TStringList lines_;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) {}
  std::string ClassName() const override { return "TButton"; }
  // A click also sets the form's modal result to this one when it is not mrNone.
  void Click() override;
  TModalResult ModalResult = mrNone;
  bool Default = false;  // the button @click OK presses
  bool Cancel = false;   // the button @click Cancel presses
  bool UserAction(const ov::DialogAction& action, std::string& error) override;
};

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner) : TButton(owner) {}
  std::string ClassName() const override { return "TBitBtn"; }
};

// A speed button is a graphic control: no window, no focus.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TComponent* owner) : TControl(owner) {}
  std::string ClassName() const override { return "TSpeedButton"; }
  bool UserAction(const ov::DialogAction& action, std::string& error) override;
};

class TCustomCheckBox : public TWinControl {
 public:
  explicit TCustomCheckBox(TComponent* owner) : TWinControl(owner) {}
  bool Checked() const { return checked_; }
  // A change fires OnClick, as the user's click does.
  void SetChecked(bool checked);
  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 private:
  bool checked_ = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
  std::string ClassName() const override { return "TCheckBox"; }
};

// The data-aware check box: here only its caption (no data source).
class TDBCheckBox : public TCustomCheckBox {
 public:
  explicit TDBCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
  std::string ClassName() const override { return "TDBCheckBox"; }
};

class TRadioButton : public TCustomCheckBox {
 public:
  explicit TRadioButton(TComponent* owner) : TCustomCheckBox(owner) {}
  std::string ClassName() const override { return "TRadioButton"; }
};

// Lists of items with one selected index (-1: none).
class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }
  std::string ClassName() const override { return "TListBox"; }
  TStringList& Items() { return items_; }
  int ItemIndex = -1;
  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 private:
  TStringList items_;
};

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner) : TWinControl(owner) { SetColor(clWindow); }
  std::string ClassName() const override { return "TComboBox"; }
  TStringList& Items() { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // Selects an item and shows its text; fires OnChange.
  void SetItemIndex(int index);
  TNotifyEvent OnChange;
  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 private:
  TStringList items_;
  int itemIndex_ = -1;
};

class TRadioGroup : public TCustomGroupBox {
 public:
  explicit TRadioGroup(TComponent* owner) : TCustomGroupBox(owner) {}
  std::string ClassName() const override { return "TRadioGroup"; }
  TStringList& Items() { return items_; }
  int ItemIndex = -1;
  bool UserAction(const ov::DialogAction& action, std::string& error) override;

 private:
  TStringList items_;
};

// The data-aware grid: here only its columns' titles.
struct TColumnTitle {
  std::string Caption;
};
struct TColumn {
  TColumnTitle Title;
};

class TDBGrid : public TWinControl {
 public:
  explicit TDBGrid(TComponent* owner) : TWinControl(owner) {}
  std::string ClassName() const override { return "TDBGrid"; }
  std::vector<TColumn>& Columns() { return columns_; }

 private:
  std::vector<TColumn> columns_;
};

namespace ov::vcl {

// The index of the item an action's value names ("#N" or an item's text,
// ignoring case), or -1 with error set.
int itemOfAction(const TStrings& items, const std::string& value, const std::string& control,
                 std::string& error);

}  // namespace ov::vcl
