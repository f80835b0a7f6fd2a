// A stand-in for the graphics program the image module automates: an
// automation server in either or both of its object models (action
// descriptors and references, events played on documents with layers,
// reads by reference), a top-level window of class "Photoshop" on a thread
// of its own, and a user who closes the document or quits the program when
// the host waits (asked through the interaction driver: "close", "quit", or
// anything else to go on working).
//
// Every event is written into the transcript with its descriptor ("Photoshop:
// Play save { As  : class Pht3; ... }"). Tests ask failures and messages of
// it directly; a script sets them in the environment before the host starts:
//   OV_PHOTOSHOP_FAIL=CODE[:HEX]      the first event CODE fails with HEX
//                                     (default 80004005) and error info
//   OV_PHOTOSHOP_MESSAGE=CODE:TEXT    results of CODE carry the Msge TEXT
// (CODE as its characters, trailing blanks may be left out: "Opn", "save").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/peers/photoshop/PhotoshopImages.h"
#include "platform/peers/photoshop/PhotoshopTypes.h"
#include "platform/win/Window.h"

namespace ov::photoshop {

constexpr int kDispatchModel = 1;
constexpr int kControlModel = 2;

struct Document {
  int id = 0;
  std::string path;  // the file it was opened from or last saved as
  int width = 0, height = 0;
  std::vector<Layer> layers;  // the bottom one first
  int currentLayer = 0;
  std::vector<std::uint8_t> selection;  // one byte per pixel; empty: nothing selected
};

class SimulatedPhotoshop {
 public:
  static SimulatedPhotoshop& instance();

  // Registers the class objects of the models (kDispatchModel,
  // kControlModel, both or 0) in this process, replacing what was there.
  void registerModels(int models);
  // The class object for a class id of a model (the server library's entry).
  HRESULT classObject(REFCLSID clsid, REFIID iid, void** object);

  // The next event with this code fails with the code and error info.
  void failNext(std::int32_t event, HRESULT code, std::string description);
  // Results of events with this code carry the text at `Msge` (empty: none).
  void setResultMessage(std::int32_t event, std::string text);
  // Quits, forgets injections and the event list (between tests).
  void reset();

  bool running() const { return window_ != nullptr; }
  HWND window() const { return window_; }
  const std::vector<Document>& documents() const { return documents_; }
  // The events played, as the transcript shows them.
  const std::vector<std::string>& events() const { return events_; }

  // --- what the automation objects call ---------------------------------
  // Starts the program (its window) when it is not running.
  void start();
  void quit();
  struct Failure {
    HRESULT code;
    std::string description;
  };
  // The result descriptor's entries, or nothing when the event answers
  // nothing; throws Failure.
  class Descriptor;
  class Reference;
  Descriptor* play(std::int32_t event, const Descriptor* descriptor);
  Descriptor* get(const Reference& reference);

 private:
  SimulatedPhotoshop();
  void readEnvironment();
  void userStep();
  Document* current();
  Document& needCurrent();
  Descriptor* answer(std::int32_t event);
  void open(const Descriptor& d);
  void save(const Descriptor* d);
  void makeLayer(const Descriptor& d);
  void set(const Descriptor& d, bool& answers);
  void deleteSelection();
  void selectColourRange(const Descriptor& d);
  void duplicateLayer(const Descriptor& d);
  void close();

  HWND window_ = nullptr;
  int otherThread_ = 0;
  std::vector<Document> documents_;  // in the order opened; the last is current
  int nextDocumentId_ = 1001;
  std::uint32_t foreground_ = 0x000000, background_ = 0xFFFFFF;
  std::map<std::int32_t, Failure> failures_;
  std::map<std::int32_t, std::string> messages_;
  std::vector<std::string> events_;
  std::vector<DWORD> cookies_;
};

}  // namespace ov::photoshop
