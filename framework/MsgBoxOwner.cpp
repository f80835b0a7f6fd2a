#include "framework/MsgBoxOwner.h"

namespace {

struct Titles {
  std::string product = "OV·HORTAVO";
  std::string error = "OV·HORTAVO";
  std::string warning = "OV·HORTAVO";
  std::string information = "OV·HORTAVO";
  std::string question = "OV·HORTAVO";
};

Titles& titles() {
  static Titles instance;
  return instance;
}

}  // namespace

int msgBoxOwner(const std::string& caption, const std::string& text, UINT flags, HWND owner) {
  return MessageBox(owner, text.c_str(), caption.c_str(), flags);
}

int msgBoxOwnerInfo(const std::string& text, HWND owner) {
  return msgBoxOwner(titles().information, text, MB_OK | MB_ICONINFORMATION, owner);
}

int msgBoxOwnerError(const std::string& text, HWND owner) {
  return msgBoxOwner(titles().error, text, MB_OK | MB_ICONERROR, owner);
}

void setMsgBoxOwnerTitles(const std::string& product, const std::string& error, const std::string& warning,
                          const std::string& information, const std::string& question) {
  titles() = Titles{product, error, warning, information, question};
}

const std::string& msgBoxOwnerProductTitle() { return titles().product; }
