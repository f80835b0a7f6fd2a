#include "framework/MsgBox.h"

#include "framework/MsgTexts.h"
#include "platform/win/Window.h"

namespace {

std::string& caption() {
  static std::string text = "OV·HORTAVO";
  return text;
}

// A typed box shows its own caption for itself only: the module's caption
// stays for the plain boxes that follow (a question after an error box is
// no error).
int showBox(const std::string& title, const std::string& text, UINT flags) {
  return MessageBox(GetMainWindow(), text.c_str(), title.c_str(), flags | MB_TASKMODAL);
}

}  // namespace

void setMsgBoxTitle(const std::string& text) { caption() = text; }

const std::string& msgBoxTitle() { return caption(); }

int msgBox(const std::string& text, UINT flags) { return showBox(caption(), text, flags); }

int msgBoxTitled(const std::string& title, const std::string& text, UINT flags) {
  setMsgBoxTitle(title);
  return msgBox(text, flags);
}

int msgBoxInfo(const std::string& text) {
  return showBox(msgTexts().Text(msgkey::TiMsgBoxInfo), text, MB_ICONINFORMATION);
}

int msgBoxWarning(const std::string& text) {
  return showBox(msgTexts().Text(msgkey::TiMsgBoxWarn), text, MB_ICONWARNING);
}

int msgBoxError(const std::string& text) {
  return showBox(msgTexts().Text(msgkey::TiMsgBoxError), text, MB_ICONERROR);
}

int msgBoxQuestion(const std::string& text, UINT buttons) {
  return showBox(msgTexts().Text(msgkey::TiMsgBoxQuestion), text, MB_ICONQUESTION | buttons);
}
