// TFormInst: the one window of the post-installation program. It reads the
// list file beside the program, lists the files of the product tree that are
// to be moved aside under time-stamped backup names and the files to be
// replaced by copies from the program's folder, and performs both on
// "Ausführen".
//
// Every path a list line makes must stay where it belongs: targets inside the
// product root, copy sources inside the program's folder, both as they really
// lie on disk (links followed, "." and ".." as the system takes them, names
// compared as the disk stores them; rooted lines refused). The lists hold
// these real paths. Other lines are skipped and named once in a box. Right
// before each rename or copy the path is checked again, so that a link put in
// meanwhile leads nowhere; such entries and failed renames and copies are
// named in the final box.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Form.h"

class TFindFile;
class TPathDialog;
class TOVAXMemIniFile;

class TFormInst : public TForm {
 public:
  // The program file is the running program's.
  explicit TFormInst(TComponent* owner);
  // The program file given (its folder holds the list file and the sources).
  TFormInst(TComponent* owner, std::string programFile);
  ~TFormInst() override;

  // Controls, named as on the form.
  TPanel* PanelAction;
  TLabel* LabelOvhvDir;
  TEdit* EditHORTAVOVerzeichnis;
  TSpeedButton* ButtonSelectOvhv;
  TLabel* LabelDateiAction;
  TLabel* LabelTemp;
  TLabel* LabelTemp2;
  TLabel* LabelTemp3;
  TLabel* LabelTemp4;
  TLabel* LabelTempFileNotFound;
  TBitBtn* ButtonOk;
  TBitBtn* ButtonAbbruch;
  TPanel* PanelListenUndWarung;
  TPanel* PanelWarnung;
  TImage* Image;
  TMemo* MemoOperationen;
  TPanel* PanelListen;
  TPanel* PanelLoeschListe;
  TLabel* LabelLoeschen;
  TListBox* ListBoxLoeschen;
  TPanel* PanelKopierenVon;
  TLabel* LabelKopierenVon;
  TListBox* ListBoxKopierenVon;
  TPanel* PanelKopierenNach;
  TLabel* LabelKopierenNach;
  TListBox* ListBoxKopierenNach;
  TFindFile* FindFile;
  TPathDialog* PathDialog;

  const std::string& ProductRoot() const { return productRoot_; }
  const TStringList& DeleteList() const { return *deleteList_; }
  const TStringList& CopyList() const { return *copyList_; }

  void buildDeleteList();
  void buildCopyList();
  // "<folder>\<name>_bak<YYYYMMDDhhmmss><extension>" at the local time now.
  static std::string BackupFileName(const std::string& path);
  // The registered message that starts building the lists.
  static UINT listMessage();

 protected:
  void WndProc(TMessage& message) override;

 private:
  void createControls();
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void ButtonSelectOvhvClick(TObject* sender);
  void EditHORTAVOVerzeichnisExit(TObject* sender);
  void ButtonOkClick(TObject* sender);
  void ButtonAbbruchClick(TObject* sender);
  void applyLayout();

  std::unique_ptr<TOVAXMemIniFile> openListFile();
  // The candidate folders of a path holding "*" (real paths) and the tail
  // after it; false when the base folder does not exist or leads out of
  // realFolder (the line is then noted as refused).
  bool expandWildcard(const std::string& path, const std::string& realFolder, const std::string& line,
                      std::vector<std::string>& folders, std::string& tail);
  std::string programFolder() const;
  // Notes a line that leads out of its folder, once.
  void refuse(const std::string& line);
  // The real path on disk of path when it lies inside realFolder; else the
  // line is noted as refused and "" answered.
  std::string checkedPath(const std::string& path, const std::string& realFolder, const std::string& line);
  // True when the real path of a list entry is still path itself, inside
  // realFolder.
  static bool stillInside(const std::string& path, const std::string& realFolder);
  void reportRefusedLines();

  std::string programFile_;
  std::string listFileName_;
  std::string productRoot_;
  std::unique_ptr<TStringList> deleteList_;
  std::unique_ptr<TStringList> copyList_;
  // The real folders the lists were built against; "" when a list is empty.
  std::string deleteRoot_, copyRoot_, copySourceFolder_;
  bool listFileMissingReported_ = false;
  std::string textFileNotFound_, textTo_, textDone_, textDeleting_, textCopying_;
  // The listing of the last wildcard base folder within one building.
  std::string lastBase_;
  std::vector<std::string> lastFolders_;
  TStringList refusedLines_;
};
