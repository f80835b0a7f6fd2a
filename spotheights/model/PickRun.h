// Interactive pick runs: a chain of spot heights picked one after the other
// at the command line, numbered, connected by straight or arc connections,
// with keywords that switch the run's options and undo the last step.
#pragma once

#include <cstdint>
#include <string>

class CSlopePoint;
class CSlopeConnection;
class CPageCreate;
class CLineJig;
class CPreviewJig;

enum RunOption : std::uint32_t {
  kOptDirection = 0x01,
  kOptPerpendicular = 0x02,
  kOptArc = 0x04,
  kOptLine = 0x08,
  kOptPoint = 0x10,
  kOptConnection = 0x20,
};

struct PickRunState {
  CSlopePoint* previousPoint = nullptr;
  CSlopePoint* currentPoint = nullptr;
  CSlopeConnection* connectionOn = nullptr;
  std::uint32_t options = 0;
  std::int32_t nextNumber = 0;
  std::int32_t pickCounter = 0;
  bool undoneToStart = false;
};

enum class KeywordCode { Direction, Perpendicular, Point, Connection, Line, Arc, Undo };

// The code of a keyword text: its upper-case letters, each inserted at
// min(length, 5), in lower case; fallback when the text has none.
std::string keywordCodeOf(const std::string& text, const char* fallback);
// The run's current code of a keyword (built by pickFirstPoint).
const std::string& keywordCode(KeywordCode code);
void buildKeywordCodes();

extern PickRunState* g_runState;
extern CLineJig* g_lineJig;
extern CPreviewJig* g_previewJig;
extern std::string g_pointPrompt;
extern std::string g_arcPrompt;

// The whole run of the create page's "Pick points in drawing"; the number
// of points taken into the run.
int runPickPoints(CPageCreate* page);
bool pickFirstPoint(PickRunState& state);
bool pickNextPoint(PickRunState& state);
// Takes back the run's last step: the last connection (and the point it
// brought, unless the point was there before the run), else the last point,
// else the first point; a point picked again only gets its former step back.
// True when the run's first point was taken back (the state then has no
// current point and its undone flag set).
bool undoRunStep(PickRunState& state);
CPageCreate* getCreatePage();
CSlopeConnection* getLastConnection();
void setLastConnection(CSlopeConnection* connection);
int setPointSysVar(const char* name, double x, double y, double z);

// The input-values dialog that continues a run when OpenInputDialog is
// set: installed by the dialogs; it receives the run and a copy of its
// first point.
using InputDialogRunner = void (*)(PickRunState& state, CSlopePoint* firstPointCopy);
void setInputDialogRunner(InputDialogRunner runner);

// A point record is going away: the run lets go of it.
void forgetRunPoint(const CSlopePoint* point);
void forgetRunConnection(const CSlopeConnection* connection);
