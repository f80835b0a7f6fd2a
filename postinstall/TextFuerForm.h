// TTextFuerForm: replaces the visible texts of the form that owns it
// (caption, control captions and texts, hints, list items, menu items, grid
// column titles) by texts from a section of an INI-format text file. A
// text's key is the text itself as designed, so one file translates a form
// without knowing its control names.
#pragma once

#include <string>

#include "platform/vcl/Component.h"

class TMemIniFile;

class TTextFuerForm : public TComponent {
 public:
  // Defaults: the file "<owner name>.msg" (else "<own name>.msg", else
  // "captions.msg") in the folder of the module holding this code, and the
  // section named like the owner (else the component, else "captions").
  explicit TTextFuerForm(TComponent* owner);
  std::string ClassName() const override { return "TTextFuerForm"; }

  const std::string& IniPfad() const { return iniPfad_; }
  const std::string& IniFileName() const { return iniFileName_; }
  const std::string& IniFilePath() const { return iniFilePath_; }
  std::string TextSection;
  // Each keeps IniFilePath equal to IniPfad followed by IniFileName.
  void SetIniPfad(const std::string& folder);
  void SetIniFileName(const std::string& name);
  // Splits into IniPfad (with its trailing separator) and IniFileName.
  void SetIniFilePath(const std::string& path);

  // Relabels the owner form: true when the section was found and applied;
  // false after a message box when the owner is no window control, the file
  // is missing or the section is.
  bool Execute();

  // The folder of the module (program or library) that holds this code,
  // with a trailing separator; ".\" when it cannot be had.
  static std::string moduleFolder();

 private:
  void relabel(TMemIniFile& ini);

  std::string iniPfad_;
  std::string iniFileName_;
  std::string iniFilePath_;
};
