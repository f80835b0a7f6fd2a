/*
 * Runs the main dialog on the shared module state: the constructor lays out the controls,
 * OnInitDialog fills them from the settings and the current plot set-up, and OnCommand routes
 * clicks and edits to the handlers. The plot file field is the source of the base path, the plot
 * type and the world file name, which updateFileFields derives together. Work in the host's own
 * windows goes between hideForHost and showAgain. The creation run gets the dialog itself and
 * reads its input through the accessors, so the controls must still exist while it runs.
 */
#include "images/dialogs/MainDialog.h"

#include "images/ImageFileNames.h"
#include "images/ImageHelp.h"
#include "images/ImageTexts.h"
#include "images/PictureMakerState.h"
#include "images/ProductCore.h"
#include "images/dialogs/GimpLocationDialog.h"
#include "images/dialogs/ImagePropertiesDialog.h"
#include "images/run/HostPlot.h"
#include "images/run/ImageCreation.h"
#include "images/run/ImageEdit.h"
#include "images/run/PlotFileNames.h"
#include "platform/cad/ed/View.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/win/Window.h"

namespace ov::images {

namespace {

// The order must match the raster format values, which start at 1: format 3 selects index 2, PNG.
constexpr const char* kRasterTypes[] = {"BMP", "JPG", "PNG", "TGA", "TIF"};

HICON moduleIcon(UINT id) {
  return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
}

}  // namespace

// Builds the template only. No window exists yet, so whatever reads or fills a control has to wait
// for OnInitDialog.
CVexODialog::CVexODialog(PictureMakerState& state) : CDialog(IDD), state_(state) {
  using S = TextSection;
  const auto text = [&texts = state_.texts](S section, const char* key, const char* defaultText) {
    return texts.lookUp(section, key, defaultText);
  };
  SetTemplate(text(S::Title, "MainDlgTitle", "Picturesmith").c_str(), 300, 250);
  const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD push = WS_VISIBLE | WS_TABSTOP;
  AddControl(kPlotterGroup, "Button", text(S::Group, "Plotter", "Plotter configuration:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 7, 286, 78);
  AddControl(kNameLabel, "Static", text(S::GroupPlotter, "Name", "Name:").c_str(), WS_VISIBLE, 14, 20, 50, 8);
  AddControl(kPlotter, "Edit", "", edit | ES_READONLY, 70, 18, 180, 12, "plotter");
  AddControl(kPlotProperties, "Button", "", push | BS_BITMAP, 256, 17, 30, 14, "plotProperties");
  AddControl(kPaperLabel, "Static", text(S::GroupPlotter, "PaperSize", "Paper size:").c_str(), WS_VISIBLE, 14,
             36, 50, 8);
  AddControl(kPaper, "Edit", "", edit | ES_READONLY, 70, 34, 180, 12, "paper");
  AddControl(kPlotPreview, "Button", "", push | BS_BITMAP, 256, 33, 30, 14, "plotPreview");
  AddControl(kPlotFileLabel, "Static", text(S::GroupPlotter, "PlotFile", "Plot file:").c_str(), WS_VISIBLE,
             14, 52, 50, 8);
  AddControl(kPlotFile, "Edit", "", edit, 70, 50, 180, 12, "plotFile");
  AddControl(kBrowse, "Button", "...", push, 256, 49, 30, 14, "browse");
  AddControl(kWorldFileLabel, "Static", text(S::GroupPlotter, "WorldFile", "World file:").c_str(), WS_VISIBLE,
             14, 68, 50, 8);
  // Disabled, since this name is derived from the plot file field and would be overwritten at the
  // next change there.
  AddControl(kWorldFile, "Edit", "", edit | WS_DISABLED, 70, 66, 180, 12, "worldFile");
  AddControl(kImageGroup, "Button", text(S::Group, "Image", "Image configuration:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 90, 286, 64);
  AddControl(kFileTypeLabel, "Static", text(S::GroupImage, "FileType", "File type:").c_str(), WS_VISIBLE, 14,
             104, 60, 8);
  AddControl(kFileType, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 80, 102, 60, 80,
             "fileType");
  AddControl(kImagePropertiesLabel, "Static",
             text(S::GroupImage, "ImageProperties", "Image properties:").c_str(), WS_VISIBLE, 150, 104, 70,
             8);
  AddControl(kImageProperties, "Button", "", push | BS_BITMAP, 256, 101, 30, 14, "imageProperties");
  AddControl(kLayerLabel, "Static", text(S::GroupImage, "Layer", "Layer:").c_str(), WS_VISIBLE, 14, 124, 60,
             8);
  AddControl(kSwatchFrame, "Static", "", WS_VISIBLE | SS_BLACKFRAME, 60, 116, 16, 20, "swatch");
  AddControl(kLayer, "Edit", "", edit | ES_READONLY, 80, 122, 170, 12, "layer");
  AddControl(kLayerChoice, "Button", "", push | BS_BITMAP, 256, 121, 30, 14, "layerChoice");
  AddControl(kGraphicGroup, "Button", text(S::Group, "Graphic", "Graphic program configuration:").c_str(),
             WS_VISIBLE | BS_GROUPBOX, 7, 158, 286, 36);
  AddControl(kEditorLabel, "Static", text(S::GroupGraphic, "Editor", "Editor:").c_str(), WS_VISIBLE, 14, 174,
             50, 8);
  AddControl(kEditor, "ComboBoxEx32", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 80, 172, 150, 80,
             "editor");
  AddControl(kEdit, "Button", text(S::Button, "Edit", "Edit").c_str(), push, 7, 228, 50, 14, "edit");
  AddControl(kOk, "Button", text(S::Button, "Ok", "Ok").c_str(), push | BS_DEFPUSHBUTTON, 119, 228, 50, 14,
             "ok");
  AddControl(kCancel, "Button", text(S::Button, "Cancel", "Cancel").c_str(), push, 175, 228, 50, 14,
             "cancel");
  AddControl(kHelp, "Button", text(S::Button, "Help", "Help").c_str(), push, 243, 228, 50, 14, "help");
}

CVexODialog::~CVexODialog() = default;

// The base call comes first because GetDlgItem finds nothing before the controls exist.
BOOL CVexODialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Set early so that message boxes of later steps and runs have this window as their owner.
  state_.mainDialog = GetSafeHwnd();
  using S = TextSection;
  const auto text = [&texts = state_.texts](S section, const char* key, const char* defaultText) {
    return texts.lookUp(section, key, defaultText);
  };
  tips_ = std::make_unique<CToolTipCtrl>();
  tips_->Create(this);
  const std::pair<int, std::string> tools[] = {
      {kPlotProperties, text(S::ToolTips, "PlotProperties", "Opens the Plot-Properties-Dialog")},
      {kPlotPreview, text(S::ToolTips, "PlotPreview", "Plot Preview")},
      {kBrowse, text(S::ToolTips, "PlotFile", "Opens the File-Dialog")},
      {kImageProperties, text(S::ToolTips, "ImageProperties", "Most used image properties")},
      {kLayerChoice, text(S::ToolTips, "LayerDialog", "Opens the Layer-Dialog")},
      {kEdit, text(S::ToolTips, "Edit", "Edit")},
      {kOk, text(S::ToolTips, "Ok", "Ok")},
      {kCancel, text(S::ToolTips, "Cancel", "Cancel")},
      {kHelp, text(S::ToolTips, "Help", "Help")},
  };
  for (const auto& [id, tip] : tools) tips_->AddTool(GetDlgItem(id), tip.c_str());
  tips_->Activate(TRUE);
  if (HICON icon = moduleIcon(5)) SetIcon(icon, TRUE);
  const std::pair<int, UINT> bitmaps[] = {
      {kPlotProperties, 12019}, {kPlotPreview, 12021}, {kImageProperties, 12033}, {kLayerChoice, 12024}};
  for (const auto& [id, bitmap] : bitmaps) {
    CBitmap image;
    // Detach takes the handle away from the CBitmap, whose destructor would otherwise delete the
    // bitmap at the end of this pass while the button still shows it. When loading fails, the
    // button just stays without a picture.
    if (image.LoadBitmap(bitmap))
      static_cast<CButton*>(GetDlgItem(id))->SetBitmap(static_cast<HBITMAP>(image.Detach()));
  }

  const PictureMakerSettings& s = state_.settings;
  auto* types = static_cast<CComboBox*>(GetDlgItem(kFileType));
  for (const char* type : kRasterTypes) types->AddString(type);
  // The format counts from 1 and the list from 0, so format 1 selects BMP at index 0. A format of
  // 0 gives -1, which leaves the box without a selection.
  types->SetCurSel(static_cast<int>(s.rasterFormat) - 1);
  auto* editor = static_cast<CComboBoxEx*>(GetDlgItem(kEditor));
  // Kept in a member because the combo box only refers to the image list and does not own it; the
  // list has to live as long as the control draws from it.
  editorImages_ = std::make_unique<CImageList>();
  editorImages_->Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
  // The icons go in the same order as the program names below, since item i shows image i.
  for (UINT icon : {12012u, 15011u})
    if (HICON handle = moduleIcon(icon)) editorImages_->Add(handle);
  editor->SetImageList(editorImages_.get());
  const char* programs[] = {"Adobe PhotoShop", "The Gimp"};
  for (int i = 0; i < 2; ++i) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    item.pszText = const_cast<char*>(programs[i]);
    item.iImage = item.iSelectedImage = i;
    editor->InsertItem(&item);
  }
  // Index 1 stands for Gimp and index 0 for Photoshop. edit() maps the selection back in the same
  // way, so both places must change together.
  editor->SetCurSel(s.program == Program::Gimp ? 1 : 0);

  // The layer: the record's, through its key when the core knows it, else the current one.
  std::string layer = s.layerName;
  // The key takes precedence over the stored name, so a name read through the key replaces the one
  // in the record. With an empty key, or when either call gives nothing, the stored name stays.
  if (!s.layerKey.empty() && coreNewLayer(s.moduleKey, s.layerKey)) {
    if (const auto name = coreLayerName(s.moduleKey, s.layerKey)) layer = *name;
  }
  // A layer whose colour cannot be read is replaced by the current layer, name and colour
  // together, so that the field and the swatch show the same layer.
  if (!getLayerColour(layer, layerColour_)) {
    layer = getCurrentLayerName();
    getLayerColour(layer, layerColour_);
  }
  SetDlgItemText(kLayer, layer.c_str());

  // The order of the last steps counts: readPlotSettings fills the plotter field, and
  // updateFileFields reads it back to work out the plot file type.
  state_.hostPlot.connect();
  refreshPlotLists();
  readPlotSettings();
  updateFileFields();
  return TRUE;
}

// Shows the current layout's device and paper and keeps its rotation for plotProperties and the
// creation run. With the configuration "None" there is nothing to plot on, so preview and OK are
// disabled; Edit stays usable as it needs no plotter.
void CVexODialog::readPlotSettings() {
  std::string configuration, media;
  getPlotDeviceInfo(configuration, media, rotation_);
  SetDlgItemText(kPlotter, configuration.c_str());
  SetDlgItemText(kPaper, media.c_str());
  const bool none = configuration == "None";
  GetDlgItem(kPlotPreview)->EnableWindow(!none);
  GetDlgItem(kOk)->EnableWindow(!none);
}

std::string CVexODialog::plotterName() const {
  CString value;
  GetDlgItemText(kPlotter, value);
  return value.str();
}

std::string CVexODialog::plotFileField() const {
  CString value;
  GetDlgItemText(kPlotFile, value);
  return value.str();
}

std::string CVexODialog::layerField() const {
  CString value;
  GetDlgItemText(kLayer, value);
  return value.str();
}

int CVexODialog::editorSelection() const { return static_cast<CComboBox*>(GetDlgItem(kEditor))->GetCurSel(); }

int CVexODialog::fileTypeSelection() const {
  return static_cast<CComboBox*>(GetDlgItem(kFileType))->GetCurSel();
}

// Commits the plot file field: the name is split into base and type, both are stored, and the two
// fields are written again from them. An empty field falls back to the drawing's base name, so
// clearing it restores the default. This runs at the start, after the page set-up and when the
// field loses the focus.
void CVexODialog::updateFileFields() {
  const std::string configuration = plotterName();
  basePath_ = plotFileField();
  if (basePath_.empty()) basePath_ = drawingBaseName();
  stripPlotFileType(configuration, basePath_, plotFileType_);
  worldExtension_ = worldFileExtension(plotFileType_);
  SetDlgItemText(kPlotFile, withExtension(basePath_, plotFileType_).c_str());
  SetDlgItemText(kWorldFile, withExtension(basePath_, worldExtension_).c_str());
}

// Follows the typing and therefore changes nothing but the world file field. Writing the plot file
// field here would move the caret and raise EN_CHANGE again, calling this method from within
// itself. The stored base and types wait for updateFileFields.
void CVexODialog::plotFileChanged() {
  const std::string configuration = plotterName();
  std::string base = plotFileField();
  if (base.empty()) base = drawingBaseName();
  std::string type;
  stripPlotFileType(configuration, base, type);
  SetDlgItemText(kWorldFile, withExtension(base, worldFileExtension(type)).c_str());
}

// The host's window is disabled while this modal dialog runs. It is enabled before the dialog
// hides, because Windows would otherwise find no usable window of the host to activate and could
// bring another program to the front.
void CVexODialog::hideForHost() {
  if (HWND host = adsw_acadMainWnd()) ::EnableWindow(host, TRUE);
  ShowWindow(SW_HIDE);
}

void CVexODialog::showAgain() {
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  ::SetActiveWindow(GetSafeHwnd());
}

// Lets the user change the page set-up in the host's dialog and then reads everything again, since
// the plotter, paper, rotation and plot file type may all differ afterwards.
void CVexODialog::plotProperties() {
  std::string field = plotFileField();
  const std::size_t dot = field.rfind('.');
  // The old extension goes first, so a field with "plan.tif" becomes "plan" and updateFileFields
  // can form the name anew for the plotter chosen.
  if (dot != std::string::npos) field.erase(dot);
  SetDlgItemText(kPlotFile, field.c_str());
  const HINSTANCE own = AfxGetResourceHandle();
  // The host's dialog has to find its own resources, so the handle is switched for the call. It
  // must be put back before this module loads texts, icons or templates again.
  AfxSetResourceHandle(state_.hostResources());
  hideForHost();
  openPageSetup();
  showAgain();
  AfxSetResourceHandle(own);
  refreshPlotLists();
  readPlotSettings();
  updateFileFields();
  // This only warns: the new set-up stays in force and OK is not disabled by the rotation.
  if (rotation_ != 0)
    state_.texts.warningBox(nullptr, state_.texts.lookUp(TextSection::GroupImage, "EtInvalidPlotRotation",
                                                         "You have chosen a wrong drawing alignment."));
}

void CVexODialog::plotPreview() {
  hideForHost();
  state_.hostPlot.showPreview();
  showAgain();
}

// A cancelled choice or an empty name changes nothing. Otherwise the name and key go into the
// settings at once, without waiting for OK.
void CVexODialog::chooseLayer() {
  std::string key, name;
  std::optional<std::uint32_t> colour;
  if (!chooseImageLayer(state_.settings, key, name, colour) || name.empty()) return;
  SetDlgItemText(kLayer, name.c_str());
  PictureMakerSettings& s = state_.settings;
  s.layerName = name;
  s.layerKey = key;
  // The colour is optional; without one the swatch keeps its former colour.
  if (colour) layerColour_ = *colour;
  // The swatch is no control of its own but is painted in WindowProc, so a repaint has to be
  // requested.
  Invalidate();
}

// Stores the chosen program, edits an image with it and closes the dialog. Gimp needs a known
// executable: when none is set the user is asked, and if the path is still empty the dialog stays
// open. The settings are written after the edit, so changes made to them on the way are included.
void CVexODialog::edit() {
  PictureMakerSettings& s = state_.settings;
  s.program = editorSelection() == 1 ? Program::Gimp : Program::Photoshop;
  if (s.program == Program::Gimp && s.gimpExecutable.empty()) {
    runGimpLocationDialog(state_.texts, s);
    if (s.gimpExecutable.empty()) return;
  }
  hideForHost();
  selectImageAndEdit(state_);
  showAgain();
  writeImageSettings(s, state_.app);
  state_.hostPlot.release();
  // Ends with 0, which is neither IDOK nor IDCANCEL, so a caller can tell an edit from the other
  // two ends.
  EndDialog(0);
}

// The two notifications of the plot file field are told apart here: each change updates the world
// file name, and only leaving the field commits it.
BOOL CVexODialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kPlotFile && code == EN_CHANGE) {
    plotFileChanged();
    return TRUE;
  }
  if (id == kPlotFile && code == EN_KILLFOCUS) {
    updateFileFields();
    return TRUE;
  }
  // Lets the base class have notifications such as a combo box's selection change, which carry the
  // same control ids in the low word but another code.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kBrowse: {
      CFileDialog files(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "All files (*.*)|*.*");
      // Setting the text raises EN_CHANGE, so the world file field follows the chosen file without
      // a further call. Cancelling leaves both fields alone.
      if (files.DoModal() == IDOK) SetDlgItemText(kPlotFile, files.GetPathName());
      return TRUE;
    }
    case kPlotProperties:
      plotProperties();
      return TRUE;
    case kPlotPreview:
      plotPreview();
      return TRUE;
    case kImageProperties: {
      // The plot type decides whether the resolution controls are enabled, so the type last stored
      // by updateFileFields is passed on.
      CVexOIPDialog properties(state_.texts, state_.settings, plotFileType_);
      properties.DoModal();
      return TRUE;
    }
    case kLayerChoice:
      chooseLayer();
      return TRUE;
    case kEdit:
      edit();
      return TRUE;
    case kOk:
      // The button ids are not the standard IDOK and IDCANCEL, so the clicks are led to the
      // virtual handlers by hand.
      OnOK();
      return TRUE;
    case kCancel:
      OnCancel();
      return TRUE;
    case kHelp:
      showImageHelp(state_.settings, "Main");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// The base OnOK is not called, as it would close the dialog even after a failed run. On false the
// dialog stays open with its entries.
void CVexODialog::OnOK() {
  if (runImageCreation(state_, *this)) EndDialog(IDOK);
}

// The host plot object is given up before the dialog ends, the counterpart of the connect in
// OnInitDialog.
void CVexODialog::OnCancel() {
  state_.hostPlot.release();
  EndDialog(IDCANCEL);
}

// Gives the swatch in client coordinates, starting 6 pixels below the top of the frame control.
// Painting and hit test share it, so the clickable area is the painted one.
CRect CVexODialog::swatchRect() const {
  CRect rect;
  GetDlgItem(kSwatchFrame)->GetWindowRect(&rect);
  ScreenToClient(&rect);
  rect.top += 6;
  return rect;
}

LRESULT CVexODialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // The base class paints first, which also validates the window; the swatch then goes on top. A
    // client DC is used because a paint DC would by now have an empty region to draw in.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    CClientDC dc(this);
    const CRect rect = swatchRect();
    dc.FillSolidRect(&rect, layerColour_);
    return result;
  }
  if (message == WM_LBUTTONDOWN) {
    // The casts keep the sign of the coordinates: a low word of 65535 means -1, left of the client
    // area, and not a point far to the right.
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (swatchRect().PtInRect(at)) {
      chooseLayer();
      return 0;
    }
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CVexODialog::PreTranslateMessage(MSG* msg) {
  // Messages can arrive before OnInitDialog has made the tooltip control, hence the test. Without
  // the relay the control would not see the mouse moving over the buttons.
  if (tips_) tips_->RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

}  // namespace ov::images
