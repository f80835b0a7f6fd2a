/*
 * Keeps a layer row, a colour row and the data bound to them in step. Each new layer goes through
 * take, which stores key and colour, passes the colour to the linked row as by layer and then
 * fills the bound string. The colour row's setters for cColorValue end in show, which writes the
 * bound data before it changes the text. Links and bound targets are plain pointers, so they must
 * stay valid as long as they are set.
 */
#include "frames/dialogs/LayerColorItems.h"

#include "frames/core/FrameTexts.h"
#include "framework/LayerDesc.h"
#include "framework/OvInvoce.h"
#include "platform/cad/ads/ResBuf.h"

// ---- colour ---------------------------------------------------------------------------

COVAcadItemColor::COVAcadItemColor(const CString& caption) : CXTPPropertyGridItemColor(caption) {
  SetFlags(xtpGridItemHasExpandButton);
}

void COVAcadItemColor::show(bool report) {
  // The bound data are written before the text, so whoever reacts to OnValueChanged already finds
  // the new colour in them.
  if (bound_) {
    bound_->byLayer = byLayer_;
    bound_->code = static_cast<std::int32_t>(color_.GetCode());
    bound_->colorName = color_.ColorName();
    bound_->bookName = color_.BookName();
  }
  CXTPPropertyGridItemColor::SetColor(color_.ToColorRef());
  const CString text(byLayer_ ? frameText("RsTxColorByLayer") : color_.GetText());
  if (report)
    OnValueChanged(text);
  else
    SetValue(text);
}

void COVAcadItemColor::SetColor(const cColorValue& value, int byLayer) {
  byLayer_ = byLayer;
  color_ = value;
  show(true);
}

void COVAcadItemColor::ChangeColorValue(const cColorValue& value) {
  color_ = value;
  show(false);
}

void COVAcadItemColor::SetColorData(const CColorData& data) {
  cColorValue value;
  value.SetCode(static_cast<std::uint32_t>(data.code));
  value.SetNames(data.bookName, data.colorName);
  // The flag must be set before ChangeColorValue, because show takes it from byLayer_ for the
  // bound data and the text.
  byLayer_ = data.byLayer;
  ChangeColorValue(value);
}

void COVAcadItemColor::BindToColorData(CColorData* bound) {
  bound_ = bound;
  // Binding overwrites what the data held with the row's present state, so stored settings have to
  // go into the row first. Null ends the binding.
  if (!bound_) return;
  bound_->byLayer = byLayer_;
  bound_->code = static_cast<std::int32_t>(color_.GetCode());
  bound_->colorName = color_.ColorName();
  bound_->bookName = color_.BookName();
}

void COVAcadItemColor::SetValue(CString value) { CXTPPropertyGridItem::SetValue(value); }

void COVAcadItemColor::OnInplaceButtonDown() {
  // The dialog works on copies, so leaving it without RTNORM changes neither the row nor its data.
  cColorValue chosen = color_;
  bool byLayer = byLayer_ != 0;
  if (cOvInvoce().ColorDialog(chosen, byLayer) != RTNORM) return;
  // With by layer and a linked layer row, the change is reported twice: first with the chosen
  // colour, then with the layer's.
  SetColor(chosen, byLayer ? 1 : 0);
  // By layer shows the layer's own colour.
  if (layer_ && byLayer) SetColor(layer_->LayerColor(), 1);
}

// ---- layer ----------------------------------------------------------------------------

COVPropGridItemLayer::COVPropGridItemLayer(const CString& caption) : CXTPPropertyGridItem(caption) {
  SetFlags(xtpGridItemHasExpandButton);
}

void COVPropGridItemLayer::SetObject(const std::string& object, const std::string& objectClass) {
  object_ = object;
  class_ = objectClass;
}

void COVPropGridItemLayer::take(const std::string& key, const cColorValue& color, const std::string& name) {
  layerKey_ = key;
  layerColor_ = color;
  // The linked colour row reports its own change here, before this row's text and bound string are
  // updated.
  if (color_) color_->SetColor(layerColor_, 1);
  // The row shows the layer's name, while the bound string receives its key.
  CXTPPropertyGridItem::SetValue(CString(name));
  if (bound_) *bound_ = layerKey_;
  // A group's layer row takes the key into its data here.
  OnValueChanged(CString(name));
}

void COVPropGridItemLayer::RefreshFromObject() {
  if (object_.empty() || class_.empty() || folder_.empty() || key_.empty()) return;
  cLayerDesc layer;
  layer.InitByObject(object_, class_, folder_, key_, true);
  take(layer.LayerKey(), layer.Color(), layer.LayerName());
}

void COVPropGridItemLayer::SetLayer(const std::string& name) {
  // Settings read for another unit, or a template, without a layer of
  // their own: the object's layer, never what the row showed before.
  if (name.empty()) {
    RefreshFromObject();
    return;
  }
  cLayerDesc layer;
  layer.InitByKey(name, key_, true);
  take(layer.LayerKey(), layer.Color(), layer.LayerName());
}

void COVPropGridItemLayer::BindToText(std::string* bound) {
  bound_ = bound;
  if (bound_) *bound_ = layerKey_;
}

void COVPropGridItemLayer::OnInplaceButtonDown() {
  cLayerDesc layer;
  layer.SetCommand(key_);
  layer.InitByObject(object_, class_, folder_, key_, false);
  cLayerChoice choice;
  // The shown name goes into the choice, and the name to show afterwards is read back from it.
  choice.layerName = GetValue().str();
  // A failed dialog and one that ends without a choice both leave the row as it was.
  if (!layer.Choose(choice) || !choice.chosen) return;
  take(layer.LayerKey(), layer.Color(), choice.layerName);
}
