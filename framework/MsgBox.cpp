#include "framework/MsgBox.h"

#include "framework/MsgTexts.h"
#include "platform/win/Window.h"

namespace {

std::string& caption() {
  static std::string text = "OV·HORTAVO";
  return text;
}

}  // namespace

void setMsgBoxTitle(const std::string& text) { caption() = text; }

const std::string& msgBoxTitle() { return caption(); }

int msgBox(const std::string& text, UINT flags) {
  return MessageBox(GetMainWindow(), text.c_str(), caption().c_str(), flags | MB_TASKMODAL);
}

int msgBoxTitled(const std::string& title, const std::string& text, UINT flags) {
  setMsgBoxTitle(title);
  return msgBox(text, flags);
}

int msgBoxInfo(const std::string& text) {
  return msgBoxTitled(msgTexts().Text(msgkey::TiMsgBoxInfo), text, MB_ICONINFORMATION);
}

int msgBoxWarning(const std::string& text) {
  return msgBoxTitled(msgTexts().Text(msgkey::TiMsgBoxWarn), text, MB_ICONWARNING);
}

int msgBoxError(const std::string& text) {
  return msgBoxTitled(msgTexts().Text(msgkey::TiMsgBoxError), text, MB_ICONERROR);
}

int msgBoxQuestion(const std::string& text, UINT buttons) {
  return msgBoxTitled(msgTexts().Text(msgkey::TiMsgBoxQuestion), text, MB_ICONQUESTION | buttons);
}
