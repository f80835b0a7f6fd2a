/*
 * Holds the module's German default texts and gives the rest of the module access to the loaded
 * ones. Two tables here enclose the framework's service texts, and loadTileCraftTexts hands all
 * three to the shared text store together with the path of the message file. After that, ttx looks
 * a text up by its key. Loading must come first, which cTileCraftContext::Init does at module
 * start, before the reactors run and a command can ask for a text. Some defaults carry their own
 * leading line breaks or padding spaces, which belong to the text and must survive an edit.
 */
#include "roofoptions/TileCraftTexts.h"

#include <iterator>
#include <utility>

#include "framework/MsgTexts.h"

namespace {

// In the table's order: the general texts, the options dialog's and the
// roof-hatching library's.
const TextDefault kTextsBefore[] = {
    {"RsVersionTitle", "OV·HORTAVO Entwurf"},
    {"RsVersionText1", "Version:"},
    {"RsVersionText2", "Build-Nr:"},
    {"RsVersionText3", "Hinweis:"},
    {"TxProductName", "OV·HORTAVO"},
    {"TiMsgBoxInfo", "OV·HORTAVO Dachschraffur, Hinweis"},
    {"TiMsgBoxWarn", "OV·HORTAVO Dachschraffur, Warnung"},
    {"TiMsgBoxError", "OV·HORTAVO Dachschraffur, Fehler"},
    {"TiMsgBoxQuestion", "OV·HORTAVO Dachschraffur, Rückfrage"},
    {"BtnOk", "OK"},
    {"BtnApply", "Anwenden"},
    {"BtnCancel", "Abbrechen"},
    {"BtnClose", "Schliessen"},
    {"BtnHelp", "Hilfe"},
    {"BtnYes", "Ja"},
    {"BtnNo", "Nein"},
    {"BtnZoom", "Zoom"},
    {"BtnPreview", "Vorschau"},
    {"BtnDetails", "Details"},
};
// After the framework's service texts (kFrameworkServiceTexts).
const TextDefault kTextsAfter[] = {
    {"MsgGetFirstPoint", "Ersten Punkt angeben:"},
    {"ErrEditValueWrong", "Unzulässige Werteingabe"},
    {"TiTileCraftOptions", "Dachschraffur - Optionen"},
    {"FrmCommon", " Allgemeines "},
    {"FrmSunAlignment", " Sonnenrichtung definieren "},
    {"FrmCatchObjects", " Spezielle Objektfänge für ... "},
    {"FrmBuildTileCraft", " Gesamte Dachschraffur ausbilden "},
    {"FrmSunnyside", " Sonnenseite "},
    {"FrmShadyside", " Schattenseite "},
    {"FrmRidge", " First "},
    {"FrmTileCraft", " Dachschraffur "},
    {"FrmRoofEdge", " Dachkante "},
    {"ChkFillBackground", "Hintergrundfüllung erstellen"},
    {"ChkAsk4SunAlignment", "Sonnenrichtung immer abfragen (Satteldach und Gaube)"},
    {"ChkDefinePoint4Hatch", "Einzelpunkt als First definieren (nur Dreiecksfläche)"},
    {"ChkHatchSync", "Schraffursynchronisation (nur Seitenfläche)"},
    {"ChkRoofDist2Wall", "Dachüberstand"},
    {"ChkAsGroup", "als Gruppe"},
    {"ChkAsBlock", "als Block"},
    {"StcHatchDistance", "Schraffurabstand"},
    {"BtnLines", "Linien"},
    {"BtnRidge", "First"},
    {"BtnDormer", "Gaube"},
    {"LspTxRfhNoDoslib", "\nProgrammabbruch, wegen fehlender DosLib.ARX"},
    {"LspTxRhfReturn", "Return.."},
    {"LspTxRhfFinish", "\n... fertig !"},
    {"LspTxRhfFuncCancel", "Funktion abgebrochen"},
    {"LspTxRhfUserCancel", "\nbenutzerdefinierter Programmabbruch !"},
    {"LspTxRhfCreateTilecraft", "\nErstellen von Dachschraffuren"},
    {"LspTxRhfTypGabled", "\nDachschraffur - Satteldach"},
    {"LspTxRhfTypTriangle", "\nDachschraffur - Dreiecksfläche"},
    {"LspTxRhfTypDormer", "\nDachschraffur - Gaube"},
    {"LspTxRhfTypSideArea", "\nDachschraffur - Seitenfläche"},
    {"LspTxRhfCmdHelp", "Hilfe"},
    {"LspTxRhfCmdGo", "Weiter"},
    {"LspTxRhfCmdMultiline", "Multilinie"},
    {"LspTxRhfCmdPara", "Parameter"},
    {"LspTxRhfCmdFinish", "Ende"},
    {"LspTxRhfCmdOpt", "Optionen"},
    {"LspTxRhfCmdUseSpec", "Anwendenspezial"},
    {"LspTxRhfCmdMiddle", "Mitte"},
    {"LspTxRhfCmdElement", "Element"},
    {"LspTxRhfCmdPoints", "Punkte"},
    {"LspTxRhfCmdToplineMiddle", "Firstmitte"},
    {"LspTxRhfCmdNoElem", "kein Element"},
    {"LspTxRhfSide1", "\n1.Dachseite:"},
    {"LspTxRhfSide2", "\n2.Dachseite:"},
    {"LspTxRhfPoint1", "1. Punkt:"},
    {"LspTxRhfPoint2", "2. Punkt:"},
    {"LspTxRhfPoint3", "3.Dachpunkt"},
    {"LspTxRhfToplinePkt", "Firstpunkt"},
    {"LsptxRhfPointx", ". Punkt wählen"},
    {"LspTxRhfBaseline", "\nBasisseite:"},
    {"LspTxRhfRoofBorder", "\nDachkante:"},
    {"LspTxRhfRoofTopline", "\nFirstkante:"},
    {"LspTxRhfRoofRefLine", "\nReferenzlinie für die Ausrichtung der Schraffur:"},
    {"LspTxRhfHatchWidth", "Abstand der Schraffurlinien"},
    {"LspTxRhfCircleOrArc", "\nKreis oder Bogenlinie:"},
    {"LspTxRhfRefPointOrNot", "\n(Ja.. Bezugspunkt zeigen / Nein.. rechte Maustaste)"},
    {"LspTxRhfToplinePoint1", "\n1.Punkt für die Firstrichtung"},
    {"LspTxRhfToplinePoint2", "\n2.Punkt für die Firstrichtung"},
    {"LspTxRhfEle4Parallel", "\nElement für die Parallele"},
    {"LspTxRhfParallelPoint1", "\n1.Punkt für die Paralleldefinition:"},
    {"LspTxRhfParallelPoint2", "\n2.Punkt für die Paralleldefinition:"},
    {"LspTxRhfSelLineOrPline", "\nWählen Sie eine Linie oder eine Polylinie"},
    {"LspQuRhfChangeSunAngle", "Beleuchtungsrichtung umdrehen ?"},
    {"LspTxRhfHatchSyncr", "\n\n\nSynchronisation der Dachschraffuren durchführen ?"},
    {"LspTxRhfUnableTopline", "Ungültige Firstdefinition !"},
    {"LspTxRhfCancelCrossBorder", "Programmabbruch !\n\nDie Dachseiten schneiden sich !"},
    {"LspTxRhfCancelCrossOrTouchBaseline",
     "Programmabbruch aufgrund sich kreuzender\noder berührender Bezugslinien !"},
    {"LspTxRhfUnableElement", "\nEs wurde ein unzulässiges Element gewählt !"},
    {"LspTxRhfUnableArc", "ungültiges Bogenelement gewählt !"},
    {"LspTxRhfIdentPoints", "\nIdentische Punkte gewählt !"},
    {"LspTxRhfToMuchChar", "unzulässige Anzahl von Buchstaben !"},
    {"LspTxRhfNoLayerDefine", "kein Layername angegeben !"},
    {"LspTxRhfUnallowChar", "unzulässige Zeichen im Layernamen !"},
    {"LspTxRhfUnallowInput", "\nunzulässige Eingabe !"},
    {"LspTxRhfUnallowElemSelCircArc", "\nungültiges Element !\nbitte wählen Sie eine Kreis- oder Bogenlinie"},
    {"LspTxRhfSunAngle2TopLine", "\nSonnenrichtung veläuft in Firstrichtung"},
    {"LspTxRhfToplineLikeBorder", "First identisch mit Linienpunkt !"},
    {"LspTxRhfToplineLikeBaseline", "First auf Basislinie !"},
};
// The sum is 19 texts before, 9 from the framework and 81 after. It is checked while compiling, so
// adding or removing a text in any of the three tables, the framework's included, stops the build
// until the number is adjusted. Only the total is compared: swapping one key for another, or
// entering a key twice in place of a different one, still passes.
static_assert(std::size(kTextsBefore) + std::size(kFrameworkServiceTexts) + std::size(kTextsAfter) == 109,
              "the table holds 109 texts");

}  // namespace

// The path comes complete from cTileCraftContext::Init, which joins module folder, module title
// and ".msg" without adding a separator, so the folder has to end with its own. Init drops the
// result returned here, and startTileCraftModule therefore goes on to the pictures and reactors
// even when loading reports false.
bool loadTileCraftTexts(const std::string& msgPath) {
  // The braces fix the order of the table: general texts, service texts, then the dialog's and the
  // library's. The section name is a literal while the file name follows ModuleTitle(), so a
  // changed module title looks for another file but still for the section "TileCraft".
  return msgTexts().LoadTable({kTextsBefore, kFrameworkServiceTexts, kTextsAfter}, msgPath, "TileCraft");
}

// Keys are plain strings that the compiler does not compare with the tables, so a key renamed
// there must be renamed at its callers too. acceptedLayerName, for example, asks for
// "LspTxRhfUnallowChar" and appends a line break and the quoted layer name to a new string,
// leaving the stored text unchanged.
const std::string& ttx(const char* key) { return msgTexts().Text(key); }
