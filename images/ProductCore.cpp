/*
 * Calls the product core's LISP functions through acedInvoke and turns their result buffers into
 * C++ values. invokeCore builds the argument chain and gives null for a failed call; firstText or
 * the calling function then checks the types in the answer before using it. chooseImageLayer joins
 * several of these calls: it shows the layer dialog, has the layer created and looks up its
 * colour.
 */
#include "images/ProductCore.h"

#include "images/PictureMakerSettings.h"
#include "images/run/HostPlot.h"
#include "platform/cad/ads/ResBuf.h"
#include "platform/cad/app/Lisp.h"

namespace ov::images {

namespace {

// Calls function with text arguments; the answer when the call ran and
// answered anything.
ResBufPtr invokeCore(const char* function, std::initializer_list<std::string> texts) {
  // The function's name heads the chain and the texts follow in order, so coreUserIniFile sends
  // the name, the module key and the file name.
  ResBufPtr args(acutBuildList(RTSTR, function, 0));
  resbuf* tail = args.get();
  for (const std::string& text : texts) {
    tail->rbnext = acutBuildList(RTSTR, text.c_str(), 0);
    tail = tail->rbnext;
  }
  resbuf* answer = nullptr;
  if (acedInvoke(args.get(), &answer) != RTNORM) {
    acutRelRb(answer);
    return nullptr;
  }
  return ResBufPtr(answer);
}

// Looks at the first buffer only. An empty text counts as no answer, so callers need not test for
// it.
std::optional<std::string> firstText(const ResBufPtr& answer) {
  if (!answer || answer->restype != RTSTR || !answer->resval.rstring || !*answer->resval.rstring) {
    return std::nullopt;
  }
  return std::string(answer->resval.rstring);
}

}  // namespace

std::optional<std::string> coreUserIniPath(const std::string& moduleKey) {
  return firstText(invokeCore("ovax_getUserIniPath", {moduleKey}));
}

std::optional<std::string> coreUserIniFile(const std::string& moduleKey, const std::string& fileName) {
  return firstText(invokeCore("ovax_getUserIniFile", {moduleKey, fileName}));
}

std::optional<std::string> corePathInfo(const std::string& fileName) {
  return firstText(invokeCore("Ovax_pathInfo", {fileName}));
}

std::optional<std::string> coreLayerName(const std::string& moduleKey, const std::string& layerKey) {
  return firstText(invokeCore("Ovax_getLayerName", {moduleKey, layerKey}));
}

bool coreNewLayer(const std::string& moduleKey, const std::string& layerKey) {
  const ResBufPtr answer = invokeCore("Ovax_newLayer", {moduleKey, layerKey});
  return answer && answer->restype == RTSHORT;
}

std::optional<CoreLayerChoice> coreLayerDialog(const std::string& moduleKey, const std::string& object,
                                               const std::string& objectClass, const std::string& folder) {
  const ResBufPtr answer = invokeCore("Ovax_layerDialog", {moduleKey, object, objectClass, folder});
  if (!answer) return std::nullopt;
  // An answer of key, name and 1 fills both texts. With 0, or with fewer than three buffers, both
  // stay empty, yet the choice is returned, which tells it apart from a failed call.
  CoreLayerChoice choice;
  const resbuf* key = answer.get();
  const resbuf* name = key->rbnext;
  const resbuf* chosen = name ? name->rbnext : nullptr;
  // Both texts count only when the third answer says a layer was chosen.
  if (chosen && chosen->restype == RTSHORT && chosen->resval.rint == 1) {
    if (key->restype == RTSTR && key->resval.rstring) choice.key = key->resval.rstring;
    if (name->restype == RTSTR && name->resval.rstring) choice.name = name->resval.rstring;
  }
  return choice;
}

bool chooseImageLayer(const PictureMakerSettings& s, std::string& key, std::string& name,
                      std::optional<std::uint32_t>& colour) {
  const auto choice = coreLayerDialog(s.moduleKey, "ImageLayer", "Picturemaker", s.userIniFolder);
  if (!choice) return false;
  // The caller's key and name are overwritten from here on, even when the colour lookup below
  // makes the result false.
  key = choice->key;
  name = choice->name;
  colour.reset();
  if (!key.empty() && !coreNewLayer(s.moduleKey, key)) return true;
  std::uint32_t rgb = 0;
  // Has to follow coreNewLayer, because a layer that is new to the drawing has no colour to read
  // before that.
  if (!getLayerColour(name, rgb)) return false;
  colour = rgb;
  return true;
}

}  // namespace ov::images
