/*
 * Supplies the wording of prompts, keywords, messages and dialog labels from one message table.
 * loadQuillTexts fills the table from three blocks of defaults and a file of overrides; qtx then
 * looks up single keys. keywordList and promptOf both build on qtx, so the keywords accepted at an
 * input and the prompt that shows them agree as long as they are given the same keys.
 */
#include "curveruler/QuillTexts.h"

#include <iterator>
#include <utility>

#include "framework/MsgTexts.h"

namespace {

// In the table's order: the framework's keys, then the curve ruler's.
const TextDefault kTextsBefore[] = {
    {"SyTrace", ""},
    {"TxSupplierName", "Orvane Vuridaz"},
    {"TxProductName", "OV·HORTAVO"},
    {"RsBtnYes", "Ja"},
    {"RsBtnNo", "Nein"},
    {"RsBtnOk", "OK"},
    {"RsBtnAccept", "Übernehmen"},
    {"RsBtnClose", "Schließen"},
    {"RsBtnCancel", "Abbrechen"},
    {"RsBtnQuit", "Beenden"},
    {"RsBtnHelpMenu", "?"},
    {"RsBtnHelp", "Hilfe"},
    {"RsBtnInfo", "Info"},
    {"TiMsgBoxInfo", "OV·HORTAVO Schattenwurf - Hinweis"},
    {"TiMsgBoxWarn", "OV·HORTAVO Schattenwurf - Warnung"},
    {"TiMsgBoxError", "OV·HORTAVO Schattenwurf - Fehler"},
    {"TiMsgBoxQuestion", "OV·HORTAVO Schattenwurf - Rückfrage"},
    {"TxDateTimeFormatCtrl", "W, {den} D. N Y, H:m {Uhr}"},
    {"TxAntePostMeridian", "vor Mittag,nach Mittag"},
    {"TxMonthNames", "Jan,Feb,Mrz,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez"},
    {"TxWeekDayNames", "So,Mo,Di,Mi,Do,Fr,Sa"},
};
// After the framework's service texts (kFrameworkServiceTexts).
const TextDefault kTextsAfter[] = {
    {"SPN_TXT_MEMS", "Nicht genügend Speicher verfügbar."},
    {"SPN_TXT_HELP", "Hilfe"},
    {"SPN_TXT_PARM", "Parameter"},
    {"SPN_TXT_BAS1", "<1. Stützpunkt wählen>"},
    {"SPN_TXT_BACK", "Zurück"},
    {"SPN_TXT_BAS2", "<2. Stützpunkt wählen>"},
    {"SPN_TXT_BASN", "<nächsten Stützpunkt wählen>"},
    {"SPN_TXT_BASO", "\nzuviele Stützpunkte"},
    {"SPN_TXT_CLOS", "Schließen"},
    {"SPN_TXT_OPEN", "Öffnen"},
    {"SPN_TXT_RTRN", "<Return>"},
    {"SPN_TXT_EXIT", "eXit"},
    {"SPN_TXT_SPLN", "<Kurve>"},
    {"SPN_TXT_PREV", "Voriger"},
    {"SPN_TXT_NEXT", "Nächster"},
    {"SPN_TXT_ADDB", "Zusatzpunkt"},
    {"SPN_TXT_DELB", "Löschen"},
    {"SPN_TXT_MOVB", "Bewegen"},
    {"SPN_TXT_UNDO", "Rückgängig"},
    {"SPN_TXT_BASV", "<verschobener Stützpunkt>"},
    {"SPN_TXT_NIN1", "\nNach dem letzten Stützpunkt kann nicht eingefügt werden."},
    {"SPN_TXT_NIN2", "\nEs sind maximal %d Stützpunkte möglich."},
    {"SPN_TXT_NEWB", "<neuer Stützpunkt>"},
    {"SPN_TXT_NDE1", "\nDer erste Stützpunkt kann nicht gelöscht werden."},
    {"SPN_TXT_NDE2", "\nDer letzte Stützpunkt kann nicht gelöscht werden."},
    {"SPN_TXT_NDE3", "\nDie Kurve muß wenigstens 3 Stützpunkte haben."},
    {"SPN_TXT_FARP",
     "\nDer Punkt liegt außerhalb des Zeichenbereichs (Koordinaten bis 1e10) und wird nicht genommen."},
    {"SPN_TXT_SETV", "\nUngültige Einstellung, es gilt der Vorgabewert:"},
    {"SPN_TXT_YES_", "Ja"},
    {"SPN_TXT_NO__", "Nein"},
    {"SPN_TXT_DELO", "Original löschen ?"},
    {"SPN_TXT_POLY", "<Polylinie wählen>"},
    {"SPN_TXT_NPOL", "Objekt nicht als Polylinie erkannt."},
    {"SPN_TXT_NOBJ", "kein Objekt ausgewählt."},
    {"SPN_TXT_DRAW", "Zeichnen"},
    {"SPN_TXT_FROM", "Aus"},
    {"SPN_TXT_PLIN", "Polylinie"},
    {"SPN_TXT_EDIT", "Editieren"},
    {"SPN_TXT_BASC", "Stützpunkt fällt mit benachbartem Stützpunkt zusammen."},
    {"SPN_TXT_ECAL", "Fehler bei Splineberechnung, Code:"},
    {"SPN_TXT_fehler_bei", "Fehler bei"},
    {"SPN_TXT_closed", "geschlossen"},
    {"SPN_TXT_open", "offen"},
    {"RsParamersTitle", "Kurvenlineal - Parameter"},
    {"RsFrmResolution", " Aulösungsfaktor "},
    {"RsFrmMinPartRes", " minimale Teilintervall-Auflösung "},
    {"RsFrmProperties", " Eigenschaften "},
    {"RsBtnColorDialog", "Farbe ..."},
    {"RsTxtNumVertices", "Anzahl Stützpunkte:"},
    {"RsTxtCurveType", "Die Kurve ist"},
};
// Adding or removing a text in one of the blocks means changing this number as well. With 21 texts
// before and 50 after, the sum holds only while the framework's block has 9.
static_assert(std::size(kTextsBefore) + std::size(kFrameworkServiceTexts) + std::size(kTextsAfter) == 80,
              "the table holds 80 texts");

}  // namespace

bool loadQuillTexts(const std::string& msgPath) {
  // The order of the blocks is the order of the table, so the framework's service texts have to
  // stay between the two local ones.
  return msgTexts().LoadTable({kTextsBefore, kFrameworkServiceTexts, kTextsAfter}, msgPath, "TEXTS");
}

const std::string& qtx(const char* key) { return msgTexts().Text(key); }

std::string keywordList(std::initializer_list<const char*> keys) {
  std::string list;
  // acedInitGet separates keywords at blanks and takes their capitals as the short form. A text
  // used here must therefore hold no blank, and its case matters: "eXit" can be answered with X.
  // PREV and NEXT give " Voriger Nächster", with the leading blank kept.
  for (const char* key : keys) list += " " + qtx(key);
  return list;
}

// PREV, NEXT and EXIT give a line feed and then "Voriger/Nächster/eXit: ". An empty list still
// gives the line feed and the colon.
std::string promptOf(std::initializer_list<const char*> keys) {
  std::string prompt = "\n";
  bool first = true;
  for (const char* key : keys) {
    // The flag goes by position, not by what has been collected so far, so a key with an empty
    // text still gets its slash.
    if (!first) prompt += "/";
    prompt += qtx(key);
    first = false;
  }
  return prompt + ": ";
}
