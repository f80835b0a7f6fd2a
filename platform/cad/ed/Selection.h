// Picking entities and building selection sets at the command line.
//
// Scripts pick an entity by its handle, "#1A", or with a pick point,
// "#1A@10,20"; a plain point picks the entity under the pick box there.
//
// acedEntSel answers RTNORM with the entity and the pick point, RTERROR
// when the pick hits nothing or for Enter (nothing picked; RTNONE when
// acedInitGet allowed arbitrary input, and Enter is asked again with
// RSG_NONULL), RTKWORD for a keyword of acedInitGet, RTCAN for Escape. "L"
// picks the last entity.
//
// acedSSGet modes: "X" (the whole drawing, with the filter), "W"/"C" (a
// window or crossing window of pt1 and pt2), "L" (the last entity), "P"
// (the previous set), "I" (the implied set of acedSSSetFirst), and the
// interactive selection (null or an empty mode) with the modifiers ":S"
// (one selection ends it), ":$" (pt1 holds two prompts, for adding and
// removing) and ":K" (keywords: pt2 with ":$", else pt1, handled by the
// callback of acedSSSetKwordCallbackPtr). A leading '_' is ignored. At
// "Select objects:" the user gives entities, points, "W"/"C" windows, "L",
// "ALL", "P", "R" (remove), "A" (add), "U" (undo the last); Enter ends.
// An empty selection answers RTERROR.
#pragma once

#include "platform/cad/ads/ResBuf.h"

int acedEntSel(const char* str, ads_name entres, ads_point ptres);
// As acedEntSel; the transformation is the identity and no container
// list is given for top-level entities (refstkres receives nullptr). A
// pick on a POLYLINE answers its VERTEX that starts the segment nearest to
// the pick point.
int acedNEntSel(const char* str, ads_name entres, ads_point ptres, ads_point xformres[4],
                struct resbuf** refstkres);
int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
int acedSSSetKwordCallbackPtr(struct resbuf* (*pFunc)(const char*));
int acedSSGetKwordCallbackPtr(struct resbuf* (**pFunc)(const char*));
// The implied (pickfirst) selection: set, or cleared with nullptr.
int acedSSSetFirst(const ads_name pset, const ads_name unused);
int acedSSGetFirst(struct resbuf** gset, struct resbuf** pset);
// Transforms every entity of the set by the matrix.
int acedXformSS(const ads_name ssname, ads_matrix genmat);
