// The per-document contexts of a module: one cDocCntx for each drawing the
// module has seen, kept in one list with a current entry that the
// document-manager reactor keeps pointing at the active drawing's context.
// Contexts are created on the first notification for a document and stay in
// the list (also after their drawing closed) until the module unloads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Setup.h"

class AcApDocument;
class AcDbDatabase;
class cDbsReactor;

class cDocCntx : public cSetup {
 public:
  cDocCntx();
  // Removes the database reactor from its drawing (when that still exists).
  ~cDocCntx() override;

  AcApDocument* Document() const { return document_; }
  // count * 10 + 1 at creation: 11, 21, 31, ...
  int Id() const { return id_; }
  // The document's full file name.
  const std::string& DrawingPath() const { return drawingPath_; }
  // Without extension; a name without folder is put in the working directory.
  const std::string& DrawingPathNoExt() const { return drawingPathNoExt_; }
  // Name and extension.
  const std::string& DrawingFileName() const { return drawingFileName_; }
  // Name without extension.
  const std::string& DrawingTitle() const { return drawingTitle_; }

 private:
  friend class cDocCntxList;
  void refreshPaths();
  // Adds the context's database reactor to its document's drawing.
  void attachDatabaseReactor(AcDbDatabase* db);

  AcApDocument* document_ = nullptr;
  int id_ = 0;
  std::string drawingPath_;
  std::string drawingPathNoExt_;
  std::string drawingFileName_;
  std::string drawingTitle_;
  std::unique_ptr<cDbsReactor> dbReactor_;
  std::int64_t reactorDatabase_ = 0;  // serial of the drawing the reactor is on
};

class cDocCntxList {
 public:
  // Makes the module's own context (derived from cDocCntx) for a document.
  using Factory = std::function<std::unique_ptr<cDocCntx>()>;

  // Without a factory the list makes plain cDocCntx objects.
  explicit cDocCntxList(Factory factory = {});
  ~cDocCntxList();
  cDocCntxList(const cDocCntxList&) = delete;
  cDocCntxList& operator=(const cDocCntxList&) = delete;

  // Finds or creates the document's context (with a database reactor on the
  // document's drawing), makes it current and refreshes
  // its drawing path parts. Without a document the text TxNoDrawingDocument
  // goes to the command line and an information box; when no context can be
  // made, EtMemoryShortage to the command line and an error box, and the
  // current context stays. Answers the current context.
  cDocCntx* Activate(AcApDocument* document);
  // Deletes every context and clears the current one.
  void Clear();

  // The current context; nullptr until a document has been activated.
  cDocCntx* Current() const { return current_; }
  template <class T>
  T* CurrentAs() const {
    return static_cast<T*>(current_);
  }
  cDocCntx* Find(const AcApDocument* document) const;
  // The contexts in the order they were made.
  std::size_t Size() const { return contexts_.size(); }
  cDocCntx* At(std::size_t index) const { return contexts_[index].get(); }
  // The count that numbers the next context (1 after construction).
  int Count() const { return count_; }

 private:
  Factory factory_;
  std::vector<std::unique_ptr<cDocCntx>> contexts_;
  int count_ = 1;
  cDocCntx* current_ = nullptr;
};
