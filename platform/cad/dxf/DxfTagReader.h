// The lowest layer of DXF reading: the stream of groups in an ASCII file.
// Each group is two lines, the group code and its value. Lines may end in
// CR LF or LF; the code line may carry blanks around the number. Values are
// typed by their code (see DxfTag.h), points joined from their x/y/z groups,
// strings decoded to UTF-8 by the file's encoding, which the reader learns
// from $ACADVER as it passes (AC1021 and later: UTF-8; a byte-order mark at
// the start means UTF-8 too).
//
// Unreadable code lines and overlong value lines throw DxfError with the line
// number. Values that do not parse (a bad number, a lone x coordinate, an
// out-of-range integer) are repaired and noted, as is a file that ends
// without its EOF group. Reading stops at the first "0 EOF" group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cad/dxf/DxfError.h"
#include "platform/cad/dxf/DxfTag.h"
#include "platform/cad/dxf/DxfText.h"

namespace ov {

class DxfTagReader {
 public:
  // Value lines longer than this are taken for a damaged or non-DXF file.
  static constexpr std::size_t kMaxValueLength = 65536;

  // Where the reader stands between two groups: enough to read on from
  // there with a reader of its own.
  struct Mark {
    std::size_t pos = 0;
    int line = 0;
    DxfEncoding encoding = DxfEncoding::Auto;
  };

  // bytes must outlive the reader.
  DxfTagReader(std::string_view bytes, DxfNotes& notes);
  // Reads the groups of bytes[from.pos, end) again, which a reader of the
  // whole bytes passed before (see nextStructure): that reader noted what
  // the part's end means, so running out here notes nothing.
  DxfTagReader(std::string_view bytes, DxfNotes& notes, const Mark& from, std::size_t end);

  // The next group, or false at the end of the groups (after "0 EOF" or at
  // the end of the bytes).
  bool next(DxfTag& tag);
  // Puts a tag back; the next call to next() returns it again. One deep.
  void pushBack(DxfTag tag);
  // The next group with code 0, passing over the groups before it without
  // typing their values (their repairs are noted when they are read again
  // with next()). Group codes are checked as by next().
  bool nextStructure(DxfTag& tag);
  // As nextStructure, but only the groups 0 SECTION, ENDSEC and EOF are
  // handed out, and they are found by their names in the bytes instead of
  // reading every group before them: the groups passed over are not looked
  // at (a reader of their own, see Mark, reads them and notes or throws
  // what is wrong with them). Where the names do not stand in their groups'
  // places, it reads group by group as nextStructure does, and so meets
  // the same errors at the same lines.
  bool nextSectionBoundary(DxfTag& tag);
  // Where the reader stands (no tag put back), and where the group last
  // read began (the end of the bytes when the last read found none).
  Mark mark() const { return {pos_, lineNo_, encoding_}; }
  std::size_t lastGroupStart() const { return groupStart_; }
  // Reads on from the group that begins at pos, after line `line`: a place
  // between two groups that a reader of its own reached (see Mark). The
  // encoding stays this reader's; nothing put back is kept.
  void seek(std::size_t pos, int line);

  // Told, as the reader passes each step of kPassedStep bytes, the bytes
  // it has passed since it told last: a reader of a mapped file gives
  // their pages back, so a large file is never held whole. (Bytes passed
  // are only read again through a reader of their own, see Mark.)
  using Passed = std::function<void(std::size_t from, std::size_t to)>;
  static constexpr std::size_t kPassedStep = std::size_t{1} << 20;
  void setPassed(Passed passed);
  const Passed& passed() const { return passed_; }
  // While kept, the bytes passed are not told (nor later): a part that a
  // reader of its own reads again keeps its pages for that reader, which
  // gives them back as it passes them.
  void keepPassed(bool keep);

  std::string_view bytes() const { return bytes_; }
  DxfEncoding encoding() const { return encoding_; }
  // $ACADVER when the reader has passed it, else empty.
  const std::string& version() const { return version_; }
  // True when the groups ended with "0 EOF".
  bool sawEof() const { return sawEof_; }

 private:
  struct RawTag {
    int code = 0;
    int line = 0;
    std::string_view value;
  };

  // What parseCode answers for a blank line where only blanks follow.
  static constexpr int kEndOfGroups = -1000000;

  bool readRaw(RawTag& raw);
  void tellPassed();
  // The group code of a code line that is not in the plain form; throws
  // DxfError when it holds none.
  int parseCode(std::string_view codeLine, int line);
  bool nextRaw(RawTag& raw);
  bool nextGroup(RawTag& raw);  // nextRaw, and the end of the groups noted
  bool nextLine(std::string_view& line);
  [[noreturn, gnu::cold]] void throwOverlongLine(std::size_t length) const;
  void fill(const RawTag& raw, DxfTag& tag);
  void typeValue(const RawTag& raw, DxfTag& tag);
  void integerValue(const RawTag& raw, std::int64_t& value);
  void readPoint(const RawTag& raw, DxfTag& tag);
  double parseReal(const RawTag& raw, std::string_view text);
  void watchHeader(const DxfTag& tag);
  bool onlyBlanksLeft() const;

  // Short real texts met lately with their values, by the text's bytes: a
  // mesh gives each vertex's coordinates again for every face around it.
  struct KnownReal {
    std::uint64_t text = 0;  // the text's bytes, the first the lowest
    double value = 0;
    std::size_t length = 0;  // 0: empty
  };
  static constexpr int kKnownRealBits = 11;

  std::string_view bytes_;
  DxfNotes& notes_;
  std::unique_ptr<KnownReal[]> knownReals_;
  std::size_t pos_ = 0;
  std::size_t groupStart_ = 0;
  Passed passed_;
  std::size_t passedFrom_ = 0;
  bool keepPassed_ = false;
  std::size_t nextPassed_ = static_cast<std::size_t>(-1);  // where passed_ is told next
  int lineNo_ = 0;
  bool part_ = false;  // reading a part of the bytes again
  bool hasRawBack_ = false;
  RawTag rawBack_;
  bool hasBack_ = false;
  DxfTag back_;
  bool done_ = false;
  bool searchBoundaries_ = true;  // nextSectionBoundary may search the bytes
  bool sawEof_ = false;
  DxfEncoding encoding_ = DxfEncoding::Auto;
  const DxfKind* kinds_ = dxfKindsOfGroupCodes();
  std::string version_;
  int pendingHeaderVar_ = 0;  // 1: $ACADVER value next, 2: $DWGCODEPAGE value next
};

}  // namespace ov
