// The product core's LISP functions, one wrapper each, and a few small host
// helpers that modules use next to them. Every wrapper builds the argument
// list (function name, then the arguments), invokes the function through
// the host and reads the answer element by element: when an expected
// element is missing or of another kind the wrapper answers RTERROR (-5001)
// and gives empty texts and zeros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cad/db/ObjectId.h"
#include "platform/cad/ge/Point2d.h"
#include "platform/cad/ge/Point3d.h"

class AcDbEntity;
class AcDbGroup;
class cColorValue;

class cOvInvoce {
 public:
  // ---- product-core functions ------------------------------------------------
  // (ovax_GetUserIniPath key): the folder of the user's INI files.
  int GetUserIniPath(std::string_view moduleKey, std::string& folder);
  // (ovax_GetUserIniFile key file): full path of the user's INI file.
  int GetUserIniFile(std::string_view moduleKey, std::string_view fileName, std::string& path);
  // (ovax_findfile a b): a path.
  int FindFile(std::string_view name, std::string_view where, std::string& path);
  // (ovax_dateiVerz key): a folder of the product.
  int GetFileFolder(std::string_view folderKey, std::string& folder);
  // (ovax_modulVerz key): the module's folder.
  int GetModuleFolder(std::string_view moduleKey, std::string& folder);
  // (ovax_pathInfo file): the file's full path.
  int PathInfo(std::string_view fileName, std::string& path);
  // (ovax_getObjektLayer key object class directory): layer key, layer name
  // and a flag, 0 while the layer does not exist yet.
  int GetObjectLayer(std::string_view moduleKey, std::string_view object, std::string_view objectClass,
                     std::string_view directory, std::string& layerKey, std::string& layerName,
                     short& exists);
  // (ovax_getLayerName key text): a layer name.
  int GetLayerName(std::string_view moduleKey, std::string_view text, std::string& layerName);
  // (ovax_LayerDialog key a b c): two texts and a short.
  int LayerDialog(std::string_view moduleKey, std::string_view a, std::string_view b, std::string_view c,
                  std::string& first, std::string& second, short& state);
  // (ovax_newLayer key layer): the short the core answers.
  int NewLayer(std::string_view moduleKey, std::string_view layerKey, short& result);
  // (ovax_setLayer key layer mode): the answer is written back into mode.
  int SetLayer(std::string_view moduleKey, std::string_view layerKey, short& mode);
  // (ovax_text a b c): a keyed text.
  int Text(std::string_view a, std::string_view b, std::string_view c, std::string& text);
  // (ovax_xload module function): RTNORM when anything came back.
  int XLoad(std::string_view module, std::string_view function);
  // (ovax_getLayerData key layer): text, long colour, text, text, short.
  int GetLayerData(std::string_view moduleKey, std::string_view layerKey, std::string& layerName,
                   std::int32_t& colour, std::string& text1, std::string& text2, short& value);
  // (ovax_getlayerkey key text): a layer key.
  int GetLayerKey(std::string_view moduleKey, std::string_view text, std::string& layerKey);
  // (ovax_iniSchreiben a b c).
  int WriteIni(std::string_view a, std::string_view b, std::string_view c);
  // (C:Ovax_Zoom_Dlg).
  int ZoomDialog();
  // Loads the text-height module, then (Ovax_TextHeightMB height file key
  // colour moduleKey scale metric); the answer (5100 real real) gives the
  // new height in its second real.
  int TextHeight(double& height, std::string_view settingsFile, std::string_view key, std::int32_t colour,
                 std::string_view moduleKey, std::string_view scaleText, std::int32_t metric);
  // Makes sure the block chooser is loaded and runs it (C:OVAX_Zibo text ""
  // "" module key); true and the chosen block file when it answered a text.
  // A failed load or start shows the module's alert texts.
  bool StartDetailModule(std::string_view text, std::string& chosen);
  // The product core's colour dialog on a colour value; RTNORM and the
  // choice in color (byLayer set for a by-layer choice), RTERROR otherwise.
  int ColorDialog(cColorValue& color, bool& byLayer);

  // The module key the framework passes where a call needs the module's own
  // ("OVAX_VERODUDUVU" unless the module sets its own).
  void SetModuleKey(std::string key) { moduleKey_ = std::move(key); }
  const std::string& ModuleKey() const { return moduleKey_; }

  // ---- layer helpers -----------------------------------------------------------
  // The layer of the object file at objectPath (file name and extension as
  // object, its drive and folder as directory), created and set current when
  // it does not exist yet; out gets the layer name ("0" without an answer).
  // Always RTNORM.
  int MakeObjectLayer(std::string_view moduleKey, std::string_view objectPath, std::string_view objectClass,
                      std::string& out);
  // Creates the object's layer when it does not exist yet. Always RTNORM.
  int EnsureObjectLayer(std::string_view moduleKey, std::string_view object, std::string_view objectClass,
                        std::string_view directory);

  // ---- host helpers ------------------------------------------------------------
  // Appends the entity to paper space when IsPaperSpace, else model space,
  // of the working drawing; closes it and adds it to the current group.
  // The null id on failure (the entity then stays the caller's).
  AcDbObjectId AppendToSpace(AcDbEntity* entity);
  // TILEMODE 0 and CVPORT 1.
  bool IsPaperSpace();
  // A short system variable.
  short GetVarInt(const char* name);
  // The text style's id in the working drawing, or the null id.
  AcDbObjectId GetTextStyleId(std::string_view name);
  // The value as the host writes a distance in the given unit (-1: LUNITS)
  // and the current precision; "0" or an empty result gives zeroText.
  std::string ConvertDoubleToString(double value, int unit, std::string_view zeroText);
  // The current CMDECHO, which becomes 0; CmdEchoRestore puts it back.
  short CmdEchoOff();
  void CmdEchoRestore(short value);
  // Locks the current document for writing under the module title; 1 on
  // success, 0 without a document or when the lock fails.
  int LockDocument(std::string_view moduleTitle);

  // The group AppendToSpace adds entities to (an open group, or nullptr).
  void SetCurrentGroup(AcDbGroup* group) { group_ = group; }
  AcDbGroup* CurrentGroup() const { return group_; }

 private:
  std::string moduleKey_ = "OVAX_VERODUDUVU";
  AcDbGroup* group_ = nullptr;
};

// A module's 2D point (anything with x and y) as a host point.
template <class P>
AcGePoint3d toPoint3d(P point) {
  return AcGePoint3d(point.x, point.y, 0.0);
}
template <class P>
AcGePoint2d toPoint2d(P point) {
  return AcGePoint2d(point.x, point.y);
}
