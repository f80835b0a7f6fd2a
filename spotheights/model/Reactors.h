// The module's reactors: the database reactor that takes the user's edits
// of spot-height entities over or undoes them, the editor reactor that
// finishes them at the end of a command (and rebuilds the model after UNDO,
// REDO and MREDO), and the document-manager reactor that keeps one set of
// per-document data per drawing.
#pragma once

class AcDbDatabase;
class CSlopePoint;
class CDbReactor;
class CEdReactor;
class CDocManReactor;
class AcDbObject;
class AcDbObjectId;

extern CDbReactor* g_dbReactor;
extern CEdReactor* g_edReactor;
extern CDocManReactor* g_docManReactor;
extern bool g_reactorsSuspended;
extern bool g_modelChangedInCommand;
extern bool g_pointMovePending;
extern CSlopePoint* g_movedPoint;
extern CSlopePoint* g_reactorPoint;
// Set while the module writes a point's attributes itself: what it writes is
// no edit of the user's that a hand-placed text would have to learn.
extern bool g_writingPointTexts;
// 1 when the host is release 16.2 or later.
extern int g_hostRelease16_2;

bool attachReactors(AcDbDatabase* database);
bool detachReactors(AcDbDatabase* database, bool deleteDatabaseReactor);
// Creates the document-manager reactor and adds it; false when it cannot be made.
bool createDocManReactor();
void unloadApplication();

bool eraseDependents(const AcDbObject* erased);
bool removeErasedConnection(AcDbObjectId curveId, AcDbObjectId pointBlockId);

// A point record is about to be destroyed: module-wide pointers to it are cleared.
void forgetPoint(const CSlopePoint* point);
