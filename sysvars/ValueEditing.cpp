// The main dialog's current variable: its description, value field and
// status, the commit of a typed value, and setting the marked variables
// in the host with the report of how many were set.
#include "framework/MsgBox.h"
#include "framework/TextFormat.h"
#include "sysvars/EnvReportContext.h"
#include "sysvars/EnvReportTexts.h"
#include "sysvars/MainDialog.h"

void cDlgEnvRep::ShowVariable(SysVarRecord* record) {
  if (!record) {
    current_ = nullptr;
    list_.SetFocus();
    value_.SetWindowText("");
    description_.SetWindowText("");
    updateDescriptionScrollBar();
    value_.SetReadOnly(TRUE);
    return;
  }
  current_ = record;
  value_.SetReadOnly(record->has(sysvarflag::ReadOnly));
  std::string text;
  record->editTextOf(context_.Model, text);
  value_.SetWindowText(text.c_str());
  description_.SetWindowText(record->description.c_str());
  updateDescriptionScrollBar();
}

void cDlgEnvRep::ShowVariableStatus(SysVarRecord* record) {
  if (!record) {
    SetStatusTexts("", "", "");
    return;
  }
  std::string topic;
  context_.Model.topicName(record->topicNumber, topic);
  SetStatusTexts(topic, etx(record->has(sysvarflag::ReadOnly) ? "StProtected" : "StChangeable"),
                 etx(record->has(sysvarflag::DrawingSpecific) ? "StDrawSpecific" : "StGlobal"));
}

void cDlgEnvRep::SetStatusTexts(const std::string& t0, const std::string& t1, const std::string& t2) {
  if (!status_.GetSafeHwnd()) return;
  const std::string* texts[] = {&t0, &t1, &t2};
  for (int part = 0; part < 3; ++part) {
    status_.SetText(texts[part]->c_str(), part, SBT_POPOUT);
    status_.SetTipText(part, texts[part]->c_str());
  }
}

void cDlgEnvRep::CommitValue() {
  // Moving the focus to the list ends the field's focus, which commits
  // again: once is enough.
  if (committing_ || (value_.GetStyle() & ES_READONLY)) return;
  committing_ = true;
  CString text;
  value_.GetWindowText(text);
  if (!current_) {
    committing_ = false;
    return;
  }
  const int row = findRowOf(current_);
  if (row >= 0 && context_.Model.contains(current_)) {
    if (current_->enterNewValue(context_.Model, std::string(text.GetString()))) {
      list_.SetItemText(row, 2, current_->newText.c_str());
    } else {
      // Refused: the field shows again what the variable keeps.
      std::string kept;
      current_->editTextOf(context_.Model, kept);
      value_.SetWindowText(kept.c_str());
    }
  }
  value_.SetModify(FALSE);
  list_.SetFocus();
  committing_ = false;
}

void cDlgEnvRep::SetMarkedVariables() {
  SysVarList& model = context_.Model;
  model.setToSetVariables();
  model.refreshAllCurrentValues();
  int successes = 0, failures = 0;
  for (const auto& r : model.records()) {
    if (!r->has(sysvarflag::ToSet)) continue;
    r->clear(sysvarflag::ToSet);
    if (r->has(sysvarflag::SetAccepted)) {
      r->clear(sysvarflag::SetAccepted);
      (r->currentText == r->newText ? successes : failures) += 1;
    } else if (r->has(sysvarflag::SetRefused)) {
      r->clear(sysvarflag::SetRefused);
      ++failures;
    } else if (r->has(sysvarflag::InputRefused)) {
      // A value typed and refused was not set: the user is told so here
      // too, not only by the field that showed the kept value again.
      ++failures;
    }
    r->clear(sysvarflag::InputRefused);
  }
  auto countText = [](int n, const char* once, const char* many) {
    if (n == 0) return std::string();
    if (n == 1) return etx(once);
    return ov::fw::formatText("%d %s", n, etx(many).c_str());
  };
  const std::string message = successes + failures > 0
                                  ? countText(successes, "TxWriteSuccessOnce", "TxWriteSuccess") + " " +
                                        countText(failures, "TxWriteFailureOnce", "TxWriteFailure")
                                  : etx("TxWriteNone");
  msgBoxInfo(message);
  SetStatusTexts(message, "", "");
  actionCode = 16;
}
