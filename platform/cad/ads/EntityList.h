// Entity lists: the host's result-buffer view of drawing objects. An
// entity name (ads_name) names an object of an open database; the list of
// an object is made and read through the object's group-code table (see
// platform/cad/db/FieldTable.h and ObjectTags.h), in the working database.
//
// Making complex entities follows the host: POLYLINE (or INSERT with
// (66 . 1)) starts a sequence that VERTEX (or ATTRIB) entities continue and
// SEQEND completes; the header answers RTNORM and is only added with the
// SEQEND. BLOCK starts a block definition: the entities made until ENDBLK
// go into it, and ENDBLK answers RTKWORD (-5005) when the definition is
// complete; the block's name (for an anonymous block the "*U<n>" the
// database chose) is then lastMadeBlockName(), which the host's keyword
// input hands out. Anything out of sequence answers RTERROR and drops the
// unfinished sequence. A list that cannot make a valid object (no group 0,
// an unknown type, a value of the wrong kind, an unknown linetype, text
// style or block) answers RTERROR and changes nothing; an unknown layer is
// created, as the host does. Entities on a locked layer are neither
// modified nor erased (RTERROR).
//
// A list of type LAYER, LTYPE, STYLE, APPID, UCS, VIEW or DIMSTYLE makes a
// new record of that table (acdbEntMakeX gives its name). A name the table
// has already, in any letter case, answers RTREJ; an invalid name, a list
// without its name (group 2) or with a bad value answers RTERROR. Either
// way nothing is added.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/db/ErrorStatus.h"
#include "platform/cad/db/ObjectId.h"

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);

resbuf* acdbEntGet(const ads_name ent);
// With the extended data of the applications named in apps (RTSTR buffers,
// wildcard patterns; "*" for all).
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);
int acdbEntMake(const resbuf* ent);
// Also makes non-graphical objects (owned by nothing until a dictionary
// takes them) and gives the new object's name.
int acdbEntMakeX(const resbuf* ent, ads_name result);
int acdbEntMod(const resbuf* ent);
int acdbEntUpd(const ads_name ent);
// Erases the entity, or unerases it when it is erased.
int acdbEntDel(const ads_name ent);
// The next entity after ent (sub-entities of a complex entity included;
// null ent: the drawing's first entity); RTERROR at the end.
int acdbEntNext(const ads_name ent, ads_name result);
int acdbEntLast(ads_name result);
int acdbHandEnt(const char* handle, ads_name entres);

// Symbol tables: "LAYER", "LTYPE", "STYLE", "BLOCK", "APPID", "UCS",
// "VIEW", "VPORT", "DIMSTYLE" (any letter case). Lists in the table form.
resbuf* acdbTblNext(const char* tblname, int rewind);
resbuf* acdbTblSearch(const char* tblname, const char* sym, int setnext);
int acdbTblObjName(const char* tblname, const char* sym, ads_name result);
// RTNORM when newly registered; RTERROR when registered already or invalid.
int acdbRegApp(const char* appname);
// RTNORM when the text may name a symbol-table record (the rule the tables
// apply when a record is added or renamed), RTERROR otherwise. With
// pipetest 0 a vertical bar passes (the names of records from an external
// reference hold one).
int acdbSNValid(const char* tbstr, int pipetest);

// Dictionaries.
int acdbNamedObjDict(ads_name result);
resbuf* acdbDictSearch(const ads_name dict, const char* sym, int setnext);
resbuf* acdbDictNext(const ads_name dict, int rewind);
// Adds an object that no one owns (made with acdbEntMakeX) under sym.
int acdbDictAdd(const ads_name dict, const char* sym, const ads_name newobj);
int acdbDictRemove(const ads_name dict, const char* sym);
int acdbDictRename(const ads_name dict, const char* oldsym, const char* newsym);

namespace ov {

// The name of the block definition the last ENDBLK completed.
const std::string& lastMadeBlockName();
// Drops an unfinished complex entity or block definition.
void discardEntityMakeSequence();

}  // namespace ov
