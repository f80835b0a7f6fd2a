/*
 * Translates a form by using its present texts as keys into one section of a text file. The
 * constructor derives file, folder and section from the names and the module; the setters can
 * change these until Execute checks the owner, the file and the section in turn and then hands the
 * open file to relabel. A text without an entry is its own default and so stays. A changed text is
 * the key for the next run, so running twice can map it twice.
 */
#include "postinstall/TextFuerForm.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/Menu.h"
#include "platform/vcl/Utilities.h"
#include "platform/win/Module.h"

namespace {

std::string firstName(const TComponent* owner, const TComponent* self, const std::string& fallback) {
  if (owner && !owner->Name().empty()) return owner->Name();
  if (!self->Name().empty()) return self->Name();
  return fallback;
}

}  // namespace

// The names are read once, here: an owner or component named later keeps the defaults worked out
// without that name.
TTextFuerForm::TTextFuerForm(TComponent* owner) : TComponent(owner) {
  iniFileName_ = firstName(owner, this, "captions") + ".msg";
  iniPfad_ = moduleFolder();
  iniFilePath_ = iniPfad_ + iniFileName_;
  TextSection = firstName(owner, this, "captions");
}

std::string TTextFuerForm::moduleFolder() {
  HMODULE module = nullptr;
  char path[MAX_PATH * 4] = {};
  // An address inside this function identifies the module that holds it, even when that is a
  // library and not the program. The unchanged reference count means that no handle has to be
  // released.
  if (!GetModuleHandleEx(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<const char*>(&TTextFuerForm::moduleFolder), &module) ||
      GetModuleFileName(module, path, sizeof path) == 0)
    return ".\\";
  return ExtractFilePath(path);
}

void TTextFuerForm::SetIniPfad(const std::string& folder) {
  iniPfad_ = folder;
  iniFilePath_ = iniPfad_ + iniFileName_;
}

void TTextFuerForm::SetIniFileName(const std::string& name) {
  iniFileName_ = name;
  iniFilePath_ = iniPfad_ + iniFileName_;
}

void TTextFuerForm::SetIniFilePath(const std::string& path) {
  iniPfad_ = ExtractFilePath(path);
  iniFileName_ = ExtractFileName(path);
  iniFilePath_ = iniPfad_ + iniFileName_;
}

bool TTextFuerForm::Execute() {
  if (!dynamic_cast<TWinControl*>(Owner())) {
    ShowMessage("Owner is not TWinControl!");
    return false;
  }
  if (iniPfad_.empty()) SetIniPfad(moduleFolder());
  // SetIniPfad stores a folder as given, so D:\Texte without its separator is completed here.
  const std::string path = IncludeTrailingBackslash(iniPfad_) + iniFileName_;
  if (!FileExists(path)) {
    ShowMessage("Cannot access: " + path);
    return false;
  }
  TMemIniFile ini(path);
  if (!ini.SectionExists(TextSection)) {
    ShowMessage("Section " + TextSection + " does not exist in " + path);
    return false;
  }
  relabel(ini);
  return true;
}

void TTextFuerForm::relabel(TMemIniFile& ini) {
  const std::string& section = TextSection;
  // The key is the text without its surrounding blanks; a blank text stays.
  const auto lookUp = [&](const std::string& text) {
    // Blanks are dropped only to form the key: "  Verlassen " is looked up as "Verlassen", and a
    // hit replaces the blanks too.
    const std::string key = Trim(text);
    return key.empty() ? text : ini.ReadString(section, key, text);
  };
  // List items are looked up by their text exactly as it stands.
  const auto relabelItems = [&](TStrings& items) {
    for (int i = 0; i < items.Count(); ++i) {
      try {
        items.SetString(i, ini.ReadString(section, items[i], items[i]));
      } catch (const std::exception&) {
        // one item that cannot be replaced does not stop the others
      }
    }
  };

  TComponent* owner = Owner();
  if (auto* form = dynamic_cast<TCustomForm*>(owner); form && !form->Caption().empty())
    form->SetCaption(ini.ReadString(section, form->Caption(), form->Caption()));

  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    // These are separate ifs, as one component can need both its hint and its caption replaced. If
    // two of the tested types were related, both would match and a text could be mapped twice:
    // with A=B and B=C, "A" would end as "C".
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetHint(lookUp(control->Hint()));
    if (auto* edit = dynamic_cast<TEdit*>(c)) edit->SetText(lookUp(edit->Text()));
    if (auto* label = dynamic_cast<TLabel*>(c)) label->SetCaption(lookUp(label->Caption()));
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) sheet->SetCaption(lookUp(sheet->Caption()));
    if (auto* panel = dynamic_cast<TPanel*>(c)) panel->SetCaption(lookUp(panel->Caption()));
    if (auto* box = dynamic_cast<TGroupBox*>(c)) box->SetCaption(lookUp(box->Caption()));
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
      group->SetCaption(lookUp(group->Caption()));
      relabelItems(group->Items());
    }
    if (auto* button = dynamic_cast<TButton*>(c)) button->SetCaption(lookUp(button->Caption()));
    if (auto* dbCheck = dynamic_cast<TDBCheckBox*>(c)) dbCheck->SetCaption(lookUp(dbCheck->Caption()));
    if (auto* check = dynamic_cast<TCheckBox*>(c)) check->SetCaption(lookUp(check->Caption()));
    if (auto* item = dynamic_cast<TMenuItem*>(c)) item->Caption = lookUp(item->Caption);
    if (auto* radio = dynamic_cast<TRadioButton*>(c)) radio->SetCaption(lookUp(radio->Caption()));
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
      combo->SetText(lookUp(combo->Text()));
      relabelItems(combo->Items());
    }
    if (auto* grid = dynamic_cast<TDBGrid*>(c)) {
      // By reference, so that the new title reaches the grid's own column and not a copy.
      for (TColumn& column : grid->Columns()) {
        try {
          column.Title.Caption = lookUp(column.Title.Caption);
        } catch (const std::exception&) {
          // as for list items
        }
      }
    }
  }
}
