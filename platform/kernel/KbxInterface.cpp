/*
 * Supplies the storage and clean-up behind the records that kernel and drivers pass to each other.
 * Both text classes rest on one reference-counted heap block: one puts every non-empty text there,
 * the other only texts longer than 14 bytes. Copies raise the block's count, moves take the
 * pointer over, and the last release frees it. The append functions chain cells and lines, and the
 * free functions go down the same ownership, children before parent, because deleting a line,
 * table or recordset does not free the lists it points to.
 */
#include "platform/kernel/KbxInterface.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/mfc/Window.h"
#include "platform/win/CodePage.h"

void KbxCopyText(char (&buffer)[kKbxTextUnits], const char* text) {
  std::size_t length = text ? std::strlen(text) : 0;
  if (length >= kKbxTextUnits) {
    // 511 bytes fit before the NUL, and text[length] is the first byte left out. If a two-byte
    // character fills bytes 510 and 511, byte 511 is a continuation byte, so the cut moves back to
    // 510.
    length = kKbxTextUnits - 1;
    // Do not split a UTF-8 sequence: step back over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// The count, the length, then the bytes and a NUL.
struct KbxCountedText {
  std::atomic<int> references;
  int length;
  char* text() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

KbxCountedText* newCountedText(const char* text, std::size_t length) {
  void* memory = std::malloc(sizeof(KbxCountedText) + length + 1);
  if (!memory) throw std::bad_alloc();
  auto* block = new (memory) KbxCountedText{{1}, static_cast<int>(length)};
  std::memcpy(block->text(), text, length);
  block->text()[length] = '\0';
  return block;
}

void shareCountedText(KbxCountedText* block) noexcept {
  // Relaxed order is enough, since the caller already holds a reference that keeps the block
  // alive.
  if (block) block->references.fetch_add(1, std::memory_order_relaxed);
}

void releaseCountedText(KbxCountedText* block) noexcept {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
  // Acquire-release order makes the other holders' use of the block finish before it is freed.
  if (block && block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~KbxCountedText();
    std::free(block);
  }
}

}  // namespace

void KbxSharedText::assign(const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  // Leaves block_ as it is, so this may run only on a new object whose block_ is null. IsEmpty
  // relies on an empty text having no block.
  if (!length) return;
  block_ = newCountedText(text, length);
}

void KbxSharedText::share() const noexcept { shareCountedText(block_); }

void KbxSharedText::release() noexcept {
  releaseCountedText(block_);
  block_ = nullptr;
}

KbxSharedText& KbxSharedText::operator=(const KbxSharedText& other) noexcept {
  // Equal pointers mean self-assignment, two empty texts or an already shared block; the counts
  // are right as they stand.
  if (block_ == other.block_) return *this;
  other.share();
  release();
  block_ = other.block_;
  return *this;
}

KbxSharedText& KbxSharedText::operator=(KbxSharedText&& other) noexcept {
  if (this == &other) return *this;
  release();
  block_ = other.block_;
  other.block_ = nullptr;
  return *this;
}

KbxSharedText& KbxSharedText::operator=(const char* text) {
  // The text may lie in this very block: copied before the block goes.
  KbxSharedText made(text);
  return *this = std::move(made);
}

const char* KbxSharedText::GetString() const { return block_ ? block_->text() : ""; }

int KbxSharedText::GetLength() const { return block_ ? block_->length : 0; }

int KbxSharedText::CompareNoCase(const char* other) const {
  return ov::utf8CompareNoCase(GetString(), other ? other : "");
}

bool operator==(const KbxSharedText& a, const char* b) { return std::strcmp(a.GetString(), b ? b : "") == 0; }

const char* KbxCellText::blockText() const noexcept { return block_->text(); }

int KbxCellText::GetLength() const noexcept {
  if (isInline()) return static_cast<unsigned char>(bytes_[0]) >> 1;
  return block_ ? block_->length : 0;
}

void KbxCellText::assign(const char* text, std::size_t length) {
  if (length <= kInline) {
    // A 4-byte text stores 9 here, and 9 >> 1 gives the length back. At 14 bytes the NUL lands in
    // bytes_[15], the last one.
    bytes_[0] = static_cast<char>(length << 1 | 1);
    if (length) std::memcpy(bytes_ + 1, text, length);
    bytes_[length + 1] = '\0';
    return;
  }
  // malloc's alignment makes the address even, and its low byte comes first in memory, so isInline
  // sees a block.
  block_ = newCountedText(text, length);
}

void KbxCellText::share() const noexcept {
  if (!isInline()) shareCountedText(block_);
}

void KbxCellText::release() noexcept {
  if (!isInline()) releaseCountedText(block_);
  clearInline();
}

KbxCellText::KbxCellText(const KbxCellText& other) noexcept {
  // The 16 bytes carry either form; share then counts a reference only if they hold a block
  // address.
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  share();
}

KbxCellText::KbxCellText(KbxCellText&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  other.clearInline();
}

KbxCellText& KbxCellText::operator=(const KbxCellText& other) noexcept {
  if (this == &other) return *this;
  other.share();
  release();
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  return *this;
}

KbxCellText& KbxCellText::operator=(KbxCellText&& other) noexcept {
  if (this == &other) return *this;
  release();
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  other.clearInline();
  return *this;
}

KbxCellText& KbxCellText::operator=(const char* text) {
  // The text may lie in this very cell text: copied before it goes.
  KbxCellText made(text);
  return *this = std::move(made);
}

KbxCellText& KbxCellText::operator=(const CString& text) {
  KbxCellText made(text);
  return *this = std::move(made);
}

int KbxCellText::CompareNoCase(const char* other) const {
  return ov::utf8CompareNoCase(GetString(), other ? other : "");
}

bool operator==(const KbxCellText& a, const char* b) { return std::strcmp(a.GetString(), b ? b : "") == 0; }

int FreeColumnDefs(DsmColumnDef** list) {
  FreeChain(list);
  return 0;
}

int FreeTableDefs(DsmTableDef** list) {
  if (!list) return 0;
  for (DsmTableDef* def = *list; def; def = def->next) FreeColumnDefs(&def->columns);
  FreeChain(list);
  return 0;
}

int FreeRecordCells(KbxRecordCell** list) {
  FreeChain(list);
  return 0;
}

int FreeRecordLines(KbxRecordLine** list) {
  if (!list) return 0;
  for (KbxRecordLine* line = *list; line; line = line->next) FreeRecordCells(&line->firstCell);
  FreeChain(list);
  return 0;
}

int FreeRecordset(KbxRecordset** head) {
  if (!head || !*head) return 0;
  FreeTableDefs(&(*head)->tableDefs);
  FreeRecordLines(&(*head)->firstLine);
  delete *head;
  *head = nullptr;
  return 0;
}

int FreeViewRequest(KbxRecordset** recordset, KbxViewRequest** request, int keep) {
  if (!request || !*request) return 0;
  KbxViewRequest* r = *request;
  if (r->pBrowser) r->pBrowser->DestroyWindow();
  KbxRecordset* set = r->recordset;
  // FreeRecordset nulls set, so without keep the caller receives null, not a freed address.
  if (!keep) FreeRecordset(&set);
  if (recordset) *recordset = set;
  delete r;
  *request = nullptr;
  return 0;
}

void AppendRecordCell(KbxRecordLine* line, KbxRecordCell* cell) {
  if (line->lastCell)
    line->lastCell->next = cell;
  else
    line->firstCell = cell;
  // The cell becomes the end of the chain, so its next must be null. FreeRecordCells resets only
  // the head it is given; lastCell and cellCount need resetting before a line is filled again.
  line->lastCell = cell;
  ++line->cellCount;
}

void AppendRecordLine(KbxRecordset* recordset, KbxRecordLine* line) {
  if (recordset->lastLine)
    recordset->lastLine->next = line;
  else
    recordset->firstLine = line;
  recordset->lastLine = line;
}
