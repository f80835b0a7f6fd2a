// The spot-height module's texts: the numbered ERR and MSG tables of the
// model code, single texts of 3Dfall.MSG by section and key, help topics
// and the module's three message boxes. Every text has a compiled default;
// a non-empty value in 3Dfall.MSG (beside the module) replaces it. Texts are
// read anew at every lookup.
#pragma once

#include <string>

// Error codes of the model operations: indices of the ERR table.
enum SlopeError {
  kErrOK = 0,
  kErrInvalidPoint = 1,
  kErrOverlaps1stPoint = 2,
  kErrOverlaps2ndPoint = 3,
  kErrOverlaps3rdPoint = 4,
  kErrInvalidPointOrLine = 5,
  kErrOnLockedLayer = 6,
  kErrIllegalState = 7,
  kErrNotUniqueName = 8,
  kErrEditBetweenError = 9,
  kErrNameNeeded = 10,
};

// Indices of the MSG table.
enum SlopeMsg {
  kMsgYes = 1,
  kMsgNo = 2,
  kMsgDirection = 3,
  kMsgPerpendicular = 4,
  kMsgFirstPrompt = 5,
  kMsgNextPrompt = 6,
  kMsgSelectPoint = 7,
  kMsgBoxInfo = 8,
  kMsgBoxWarn = 9,
  kMsgBoxError = 10,
  kMsgBoxQuestion = 11,
  kMsgArc = 14,
  kMsgUndo = 15,
  kMsgLine = 16,
  kMsgPrev = 17,
  kMsgLeatTwoPoints = 20,
  kMsgPointOnArcPrompt = 28,
  kMsgPoint = 29,
  kMsgConnection = 30,
  kMsgAlreadyConnected = 31,
};

// Text index of the ERR table (0-10) into out; answers out.
const std::string& errText(std::string& out, int index);
// Text index of the MSG table (0-31) into out; answers out.
const std::string& msgText(std::string& out, int index);
// A text of 3Dfall.MSG by section and key (keys keep their trailing blanks).
std::string moduleText(const char* section, const char* key, const char* def);

// The page of a topic from 3Dfall.top, section "3Dfall", opened in
// 3Dfall.chm of the help folder; answers true.
bool showHelpTopic(const void* ignored, const char* topic);

// The module's boxes: title from the MSG table, the icon of the kind.
int showInfoBox(const std::string& text);
int showWarningBox(const std::string& text);
int showErrorBox(const std::string& text);
// Yes and No: IDYES or IDNO.
int showQuestionBox(const std::string& text);
