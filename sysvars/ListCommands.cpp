// The main dialog's personal value list commands: New, Open, Save, Save as,
// Add, Delete, and the configuration that may load another description file.
#include "framework/MsgBox.h"
#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/mfc/FileDialog.h"
#include "sysvars/ConfigDialog.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"
#include "sysvars/SelectDialog.h"
#include "sysvars/UserVarList.h"
#include "sysvars/WindowHelpers.h"

namespace {

// The filter for the list's own files stands first, so the file dialog starts with it.
std::string listFilter() {
  std::string first, second;
  makeFileFilter(first, etx("FiUserVarList"), "var", false);
  makeFileFilter(second, etx("FiAll"), "*", true);
  return first + second;
}

// Writes with a blank between coordinates, so any drawing reads it back.
bool saveWithBlankSeparator(SysVarList& model, const std::string& folder, const std::string& name,
                            UserListChoice choice) {
  // The model stays in use after the write, so its separator is put back whether or not saving
  // succeeded.
  const char separator = model.separator;
  model.separator = ' ';
  const bool saved = saveUserVarList(model, folder, name, choice);
  model.separator = separator;
  return saved;
}

}  // namespace

// Returns false when the user declines to give up the loaded list; OpenList then stops as well. A
// list without marked records is replaced without a question.
bool cDlgEnvRep::NewList() {
  SysVarList& model = context_.Model;
  context_.Settings.ViewUserList = 1;
  FillList();
  if (model.anyRecordInUserList() && msgBoxQuestion(etx("TxVarLoaded")) != IDYES) return false;
  model.listName = etx("TxNewVarFile");
  model.clearAllNewValues();
  setView(1);
  setTitle();
  return true;
}

void cDlgEnvRep::OpenList() {
  // NewList comes first, with its question, so cancelling the file dialog afterwards leaves the
  // list under the name for a new file.
  if (!NewList()) return;
  const std::string filter = listFilter();
  CFileDialog dialog(TRUE, "var", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLESIZING,
                     filter.c_str(), this, 88);
  if (dialog.DoModal() != IDOK) return;
  SysVarList& model = context_.Model;
  const std::string path(dialog.GetPathName().GetString());
  model.listName = fileNameExt(path);
  // Folder and name are joined elsewhere without adding anything between them, so listFolder has
  // to keep its closing separator.
  model.listFolder = driveDir(path);
  std::vector<std::string> errors;
  const int n = loadUserVarList(model, errors);
  // The result is one more than the number of failed inserts: 1 stays silent, 2 gives the fixed
  // text for a single failure, and 5 gives a message starting with 4.
  if (n >= 1) {
    if (!errors.empty())
      msgBoxError(etx("TxReadErrorStart") + " " + model.listFolder + model.listName + " " +
                  etx("TxReadErrorEnd"));
    if (n == 2) msgBoxWarning(etx("TxInsertErrorOnce"));
    if (n > 2) msgBoxWarning(ov::fw::formatText("%d %s", n - 1, etx("TxInsertError").c_str()));
    setTitle();
  }
  setView(1);
  FillList();
}

// Works in pair with SaveListAs. The full view and a list still named as new are passed on to it;
// it calls back once a name is stored, and a name other than the one for new files then reaches
// the write below.
void cDlgEnvRep::SaveList() {
  SysVarList& model = context_.Model;
  if (!context_.Settings.ViewUserList) {
    SaveListAs();
    return;
  }
  if (!model.anyRecordInUserList()) {
    msgBoxInfo(etx("TxNoUserList"));
    return;
  }
  if (model.listName == etx("TxNewVarFile")) {
    SaveListAs();
    return;
  }
  saveWithBlankSeparator(model, model.listFolder, model.listName, UserListChoice::InUserList);
}

// The view decides what is saved: the full view needs at least one selected row, the personal view
// at least one record in the list. Only the personal view takes over the chosen name and folder.
void cDlgEnvRep::SaveListAs() {
  SysVarList& model = context_.Model;
  const bool allView = !context_.Settings.ViewUserList;
  if (allView && list_.GetSelectedCount() == 0) {
    msgBoxInfo(etx("TxNoSelection"));
    return;
  }
  if (!allView && !model.anyRecordInUserList()) {
    msgBoxInfo(etx("TxNoUserList"));
    return;
  }
  const std::string filter = listFilter();
  const std::string initial = model.listFolder + model.listName;
  CFileDialog dialog(FALSE, "var", initial.c_str(), OFN_PATHMUSTEXIST | OFN_ENABLESIZING, filter.c_str(),
                     this, 88);
  if (dialog.DoModal() != IDOK) return;
  const std::string path(dialog.GetPathName().GetString());
  if (allView) {
    // An export of the selected variables: the personal list keeps its name.
    RememberSelection();
    // RememberSelection has to run before this, because the Preselect choice picks the records to
    // write.
    saveWithBlankSeparator(model, driveDir(path), fileNameExt(path), UserListChoice::Preselect);
    FillList();
    return;
  }
  model.listName = fileNameExt(path);
  model.listFolder = driveDir(path);
  setTitle();
  SaveList();
}

void cDlgEnvRep::AddVariables() {
  cDlgSlctSysVar dialog(context_);
  dialog.DoModal();
  // The rows are rebuilt however the dialog was closed, as its result is not looked at.
  FillList();
}

void cDlgEnvRep::DeleteVariables() {
  // The loop only clears flags and removes no row, so the row numbers stay valid until FillList
  // rebuilds the list.
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (SysVarRecord* record = RecordOfRow(row);
        record && (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
      record->clear(sysvarflag::InUserList);
  FillList();
}

void cDlgEnvRep::Configure() {
  cDlgConfig dialog(context_);
  if (dialog.DoModal() != IDOK) return;
  SysVarList& model = context_.Model;
  EnvReportSettings& s = context_.Settings;
  // The model still holds the folder and name it was loaded from; when the configured path is the
  // same, the records and the user's marks are kept.
  if (s.AutoCADVarList == model.descriptionFolder + model.descriptionName) return;
  if (model.anyRecordInUserList() &&
      MessageBox((etx("TxNewAcadListSelected") + " " + etx("TxSaveUserList")).c_str(),
                 etx("TiMsgBoxQuestion").c_str(), MB_YESNO) == IDYES) {
    // SaveListAs would export just the selected rows in the full view, so the view is switched
    // first to save the whole personal list.
    s.ViewUserList = 1;
    SaveListAs();
  }
  // The rows carry the records' addresses: empty the list before the model.
  ShowVariable(nullptr);
  list_.DeleteAllItems();
  model.clearSysVarList();
  // With the count at zero LoadVariables starts a new log with its own header, and the emptied
  // model makes it read the description file again.
  s.ErrorCount = 0;
  LoadVariables();
  setView(0);
}
