// A layer row and a colour row that a group links: the layer comes from the
// product's layer system (by the object it is for, or chosen in its layer
// dialog), and choosing a layer sets the colour row to that layer's colour,
// by layer. The colour row chooses through the product's colour dialog.
#pragma once

#include <string>

#include "frames/core/FrameGeometry.h"
#include "framework/ColorValue.h"
#include "platform/uikits/PropertyGridItem.h"

class COVPropGridItemLayer;
class cLayerDesc;

class COVAcadItemColor : public CXTPPropertyGridItemColor {
 public:
  explicit COVAcadItemColor(const CString& caption);
  using CXTPPropertyGridItemColor::SetColor;
  // The colour and its by-layer flag; the bound data follow; reported.
  void SetColor(const cColorValue& value, int byLayer);
  // The same with the stored flag, not reported.
  void ChangeColorValue(const cColorValue& value);
  void SetColorData(const CColorData& data);
  // The row's colour is written into the data now and at every change.
  void BindToColorData(CColorData* bound);
  // Typed text changes only the text, never the colour.
  void SetValue(CString value) override;
  void OnInplaceButtonDown() override;
  void Link(COVPropGridItemLayer* layer) { layer_ = layer; }
  int ByLayer() const { return byLayer_; }

 private:
  void show(bool report);
  COVPropGridItemLayer* layer_ = nullptr;
  cColorValue color_;
  CColorData* bound_ = nullptr;
  int byLayer_ = 0;
};

class COVPropGridItemLayer : public CXTPPropertyGridItem {
 public:
  explicit COVPropGridItemLayer(const CString& caption);
  void SetObject(const std::string& object, const std::string& objectClass);
  void SetDirectory(const std::string& folder) { folder_ = folder; }
  void SetModuleKey(const std::string& key) { key_ = key; }
  // The layer the layer system gives the object (nothing while a query
  // text is missing).
  void RefreshFromObject();
  // A layer given by its key; no key: the object's layer, as
  // RefreshFromObject gives it.
  void SetLayer(const std::string& name);
  // The layer key goes into the string now and at every change.
  void BindToText(std::string* bound);
  // The layer dialog; a chosen layer is taken, a cancel changes nothing.
  void OnInplaceButtonDown() override;
  void Link(COVAcadItemColor* color) { color_ = color; }
  const cColorValue& LayerColor() const { return layerColor_; }
  const std::string& LayerKey() const { return layerKey_; }

 private:
  void take(const std::string& key, const cColorValue& color, const std::string& name);
  std::string object_, class_, folder_, key_;
  cColorValue layerColor_;
  COVAcadItemColor* color_ = nullptr;
  std::string layerKey_;
  std::string* bound_ = nullptr;
};
