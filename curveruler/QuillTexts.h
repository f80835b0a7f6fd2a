// The curve ruler's texts: every text it shows has a key and a German
// default; shadowpen.msg beside the module (section "TEXTS") overrides any
// of them. A "\n" in a default stands for a line feed.
#pragma once

#include <initializer_list>
#include <string>

namespace qkey {
inline constexpr const char* MEMS = "SPN_TXT_MEMS";
inline constexpr const char* HELP = "SPN_TXT_HELP";
inline constexpr const char* PARM = "SPN_TXT_PARM";
inline constexpr const char* BAS1 = "SPN_TXT_BAS1";
inline constexpr const char* BACK = "SPN_TXT_BACK";
inline constexpr const char* BAS2 = "SPN_TXT_BAS2";
inline constexpr const char* BASN = "SPN_TXT_BASN";
inline constexpr const char* BASO = "SPN_TXT_BASO";
inline constexpr const char* CLOS = "SPN_TXT_CLOS";
inline constexpr const char* OPEN = "SPN_TXT_OPEN";
inline constexpr const char* RTRN = "SPN_TXT_RTRN";
inline constexpr const char* EXIT = "SPN_TXT_EXIT";
inline constexpr const char* SPLN = "SPN_TXT_SPLN";
inline constexpr const char* PREV = "SPN_TXT_PREV";
inline constexpr const char* NEXT = "SPN_TXT_NEXT";
inline constexpr const char* ADDB = "SPN_TXT_ADDB";
inline constexpr const char* DELB = "SPN_TXT_DELB";
inline constexpr const char* MOVB = "SPN_TXT_MOVB";
inline constexpr const char* UNDO = "SPN_TXT_UNDO";
inline constexpr const char* BASV = "SPN_TXT_BASV";
inline constexpr const char* NIN1 = "SPN_TXT_NIN1";
inline constexpr const char* NIN2 = "SPN_TXT_NIN2";
inline constexpr const char* NEWB = "SPN_TXT_NEWB";
inline constexpr const char* NDE1 = "SPN_TXT_NDE1";
inline constexpr const char* NDE2 = "SPN_TXT_NDE2";
inline constexpr const char* NDE3 = "SPN_TXT_NDE3";
inline constexpr const char* FARP = "SPN_TXT_FARP";
inline constexpr const char* SETV = "SPN_TXT_SETV";
inline constexpr const char* YES_ = "SPN_TXT_YES_";
inline constexpr const char* NO__ = "SPN_TXT_NO__";
inline constexpr const char* DELO = "SPN_TXT_DELO";
inline constexpr const char* POLY = "SPN_TXT_POLY";
inline constexpr const char* NPOL = "SPN_TXT_NPOL";
inline constexpr const char* NOBJ = "SPN_TXT_NOBJ";
inline constexpr const char* DRAW = "SPN_TXT_DRAW";
inline constexpr const char* FROM = "SPN_TXT_FROM";
inline constexpr const char* PLIN = "SPN_TXT_PLIN";
inline constexpr const char* EDIT = "SPN_TXT_EDIT";
inline constexpr const char* BASC = "SPN_TXT_BASC";
inline constexpr const char* ECAL = "SPN_TXT_ECAL";
inline constexpr const char* FehlerBei = "SPN_TXT_fehler_bei";
inline constexpr const char* CurveClosed = "SPN_TXT_closed";
inline constexpr const char* CurveOpen = "SPN_TXT_open";
inline constexpr const char* RsParamersTitle = "RsParamersTitle";
inline constexpr const char* RsFrmResolution = "RsFrmResolution";
inline constexpr const char* RsFrmMinPartRes = "RsFrmMinPartRes";
inline constexpr const char* RsFrmProperties = "RsFrmProperties";
inline constexpr const char* RsBtnColorDialog = "RsBtnColorDialog";
inline constexpr const char* RsTxtNumVertices = "RsTxtNumVertices";
inline constexpr const char* RsTxtCurveType = "RsTxtCurveType";
}  // namespace qkey

// Fills the module's table with its 78 keys in order and loads the file;
// the alerts name the first missing key and, from two on, their count.
bool loadQuillTexts(const std::string& msgPath);
// The key's current text.
const std::string& qtx(const char* key);

// A keyword list for acedInitGet: a blank, then the keys' texts separated by blanks.
std::string keywordList(std::initializer_list<const char*> keys);
// A prompt: a line feed, the keys' texts separated by "/", then ": ".
std::string promptOf(std::initializer_list<const char*> keys);
