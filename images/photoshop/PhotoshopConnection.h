// The one connection of the image module to the graphics program Photoshop:
// it connects through the program's dispatch model and falls back to its
// control model, and carries out each operation the module needs by filling
// action descriptors and playing one event with them. The operations return
// what their event answered (see each); a failing call on the program raises
// _com_error, which the module's commands catch, report and follow with
// abandon().
#pragma once

#include <cstdint>
#include <string>

#include "platform/peers/photoshop/PhotoshopTypes.h"

namespace ov::images {

constexpr int kControlModel = 0;
constexpr int kDispatchModel = 1;

// The connection's objects of the model in use; the module's state holds
// the one connection, which lives as long as the module.
struct PhotoshopConnection {
  int modelKind = kControlModel;  // the model of the last connect
  IDispatch* dispatchApplication = nullptr;
  IDispatch* dispatchResult = nullptr;
  photoshop::IControlApplication* controlApplication = nullptr;
  photoshop::IActionControl* actionControl = nullptr;
  photoshop::IActionDescriptor* controlResult = nullptr;

  // False when the program answers through neither model.
  bool connect();
  // Asks the program to quit and empties the connection; never fails.
  void disconnect();
  // Forgets the connection's objects without releasing them or talking to
  // the program (after a COM error); the model stays.
  void abandon();
  // Shows the text at `Msge` of the result just played, when it has one.
  void showResultMessage();

  // True when a result came back:
  bool saveActiveDocument();
  bool openDocument(const std::string& path);
  bool openEpsDocument(const std::string& path, double pixelsPerInch);
  bool saveAsPsd(const std::string& path);
  bool saveAsTiff(const std::string& path);
  bool saveAsBmp(const std::string& path);
  bool saveAsJpeg(const std::string& path);
  bool saveAsPng(const std::string& path);
  bool saveAsTarga(const std::string& path);
  bool makeLayer(const std::string& name, std::int32_t colour, bool background);
  bool selectAll();
  // True when no result came back:
  bool closeDocumentUnsaved();
  bool duplicateLayerToDocument(const std::string& name, int documentId);
  bool deleteSelection();
  bool selectWhiteColourRange();
  bool setPaintColour(double red, double green, double blue, bool background);
  // Always true once played.
  bool deselectAll();
  // True when the program answered with a descriptor holding the value.
  bool getActiveDocumentId(int& id);
  bool getBackgroundLayerIndex(int& index);
};

}  // namespace ov::images
