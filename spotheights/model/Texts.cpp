/*
 * Turns text numbers into user-visible strings and shows the module's message boxes and help
 * pages. A number picks a key and default from one of two tables, and the lookup then asks the
 * message file for that key, keeping the default when the file gives nothing. Box titles take the
 * same route, so they can be replaced like any other text. File paths come from the shared
 * settings at each call, so no text is cached here.
 */
#include "spotheights/model/Texts.h"

#include "framework/MsgBox.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "spotheights/model/IniFile.h"
#include "spotheights/model/SlopeSettings.h"

namespace {

struct KeyedText {
  const char* key;
  const char* def;
};

// The position of an entry is its number, matching SlopeError: "NameNeeded" stands at 10, as
// kErrNameNeeded. An entry inserted in the middle would shift every later code.
constexpr KeyedText kErrTable[] = {
    {"OK", "OK"},
    {"InvalidPoint", "Invalid point."},
    {"Overlaps1stPoint", "Overlaps first point."},
    {"Overlaps2ndPoint", "Overlaps second point."},
    {"Overlaps3rdPoint", "Overlaps third point."},
    {"InvalidPointOrLine", "Invalid point or line"},
    {"OnLockedLayer", "This operation is impossible because one of the objects is on the locked layer."},
    {"IllegalState", "Illegal state."},
    {"NotUniqueName", "Point name is not unique."},
    {"EditBetweenError",
     "The selected points don't have connections between each other. Select other points"},
    {"NameNeeded", "A point needs a name: type a number or a text."},
};

// Ordered by number like the table above, with an empty entry at 0 because SlopeMsg starts at 1.
// The bytes C2 B7 in the titles are a middle dot in UTF-8.
constexpr KeyedText kMsgTable[] = {
    {"", ""},
    {"Yes", "yes"},
    {"No", "no"},
    {"Direction", "Direction"},
    {"Perpendicular", "PErpendicular"},
    {"FirstPrompt", "select point or Enter to quit"},
    {"NextPrompt", "select next point or Enter to quit"},
    {"SelectPoint", "Select point:"},
    {"MsgBoxInfo", "OV\xC2\xB7Vuzad - Info"},
    {"MsgBoxWarn", "OV\xC2\xB7Vuzad - Warning"},
    {"MsgBoxError", "OV\xC2\xB7Vuzad  - Error"},
    {"MsgBoxQuestion", "OV\xC2\xB7Vuzad  - Question"},
    {"SelectPointsToEdit", "select point(s):"},
    {"SelectPointsToDelete", "Select point(s) or line(s) to delete:"},
    {"Arc", "Arc"},
    {"Undo", "Undo"},
    {"Line", "Line"},
    {"Prev", "Previous"},
    {"EraseConfirmation", "Do you really want to erase the marked points?"},
    {"EraseQuestion", "Erase all selected points?"},
    {"LeatTwoPoints", "For this option is necesary at leat two points selected"},
    {"SelectFirst", "Select first point:"},
    {"SelectSecond", "Select second point:"},
    {"SelectAngle", "Select angle:"},
    {"XYFixed", "The XY coordinate status of Point will be changed. Do you realy want to change it?"},
    {"ZFixed", "The Z coordinate status of Point will be changed. Do you realy want to change it?"},
    {"FixedCaption", "Attention! Changing coordinate status"},
    {"Fixed", "This coordinate is globally fixed. Do you realy want to unfix it?"},
    {"PointOnArcPrompt", "Pick point on arc"},
    {"Point", "POint"},
    {"Connection", "Connection"},
    {"AlreadyConnected", "These points are already connected."},
};

// Taking the table by reference lets N follow its length. The result refers to the caller's own
// string.
template <std::size_t N>
const std::string& tableText(std::string& out, const KeyedText (&table)[N], const char* section, int index) {
  // With 11 error texts, 10 is the last valid index; 11 or -1 empties out, so no earlier text
  // lingers.
  if (index < 0 || static_cast<std::size_t>(index) >= N) {
    out.clear();
    return out;
  }
  out = moduleText(section, table[index].key, table[index].def);
  return out;
}

// The icon argument also carries the button flags: without any, the box has just OK, since MB_OK
// is zero.
int typedBox(const std::string& text, int titleIndex, UINT icon) {
  std::string title;
  msgText(title, titleIndex);
  return msgBoxTitled(title, text, icon);
}

}  // namespace

std::string moduleText(const char* section, const char* key, const char* def) {
  const CIniFile file(g_settings.msgFilePath().c_str());
  const std::string value = file.readText(section, key, def);
  // An empty value counts as absent, so the file cannot blank out a text.
  return value.empty() ? std::string(def ? def : "") : value;
}

const std::string& errText(std::string& out, int index) { return tableText(out, kErrTable, "ERR", index); }

const std::string& msgText(std::string& out, int index) { return tableText(out, kMsgTable, "MSG", index); }

bool showHelpTopic(const void*, const char* topic) {
  const std::string folder = g_settings.helpFolder;
  // Nothing is put between folder and file name, so the setting must end in a separator.
  const CIniFile topics((folder + "3Dfall.top").c_str());
  const std::string page = topics.readText("3Dfall", topic, "");
  // The page is appended as it stands and must bring its own "::/" prefix; an empty page leaves
  // the path of the help file alone.
  const std::string path = folder + "3Dfall.chm" + page;
  HtmlHelp(nullptr, path.c_str(), HH_DISPLAY_TOPIC, 0);
  return true;
}

int showInfoBox(const std::string& text) { return typedBox(text, kMsgBoxInfo, MB_ICONINFORMATION); }
int showWarningBox(const std::string& text) { return typedBox(text, kMsgBoxWarn, MB_ICONEXCLAMATION); }
int showErrorBox(const std::string& text) { return typedBox(text, kMsgBoxError, MB_ICONSTOP); }
int showQuestionBox(const std::string& text) {
  return typedBox(text, kMsgBoxQuestion, MB_ICONQUESTION | MB_YESNO);
}
