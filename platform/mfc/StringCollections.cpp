#include "platform/mfc/StringCollections.h"

#include <stdexcept>

IMPLEMENT_DYNAMIC(CStringList, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)

struct CStringList::Node {
  CString value;
  Node* prev = nullptr;
  Node* next = nullptr;
};

namespace {

template <typename NodeT>
NodeT* nodeOf(POSITION position) {
  return reinterpret_cast<NodeT*>(position);
}

POSITION positionOf(const void* node) { return reinterpret_cast<POSITION>(const_cast<void*>(node)); }

}  // namespace

CStringList::CStringList(int) {}
CStringList::~CStringList() { RemoveAll(); }

CString& CStringList::GetHead() {
  if (!head_) AfxThrowInvalidArgException();
  return head_->value;
}
const CString& CStringList::GetHead() const {
  if (!head_) AfxThrowInvalidArgException();
  return head_->value;
}
CString& CStringList::GetTail() {
  if (!tail_) AfxThrowInvalidArgException();
  return tail_->value;
}
const CString& CStringList::GetTail() const {
  if (!tail_) AfxThrowInvalidArgException();
  return tail_->value;
}

CString CStringList::RemoveHead() {
  const CString value = GetHead();
  RemoveAt(positionOf(head_));
  return value;
}

CString CStringList::RemoveTail() {
  const CString value = GetTail();
  RemoveAt(positionOf(tail_));
  return value;
}

POSITION CStringList::AddHead(LPCTSTR text) {
  return head_ ? InsertBefore(positionOf(head_), text) : AddTail(text);
}

POSITION CStringList::AddTail(LPCTSTR text) {
  Node* n = new Node{CString(text), tail_, nullptr};
  if (tail_)
    tail_->next = n;
  else
    head_ = n;
  tail_ = n;
  ++count_;
  return positionOf(n);
}

void CStringList::AddHead(CStringList* list) {
  if (!list || list == this) return;
  for (POSITION p = list->GetTailPosition(); p;) AddHead(list->GetPrev(p));
}

void CStringList::AddTail(CStringList* list) {
  if (!list || list == this) return;
  for (POSITION p = list->GetHeadPosition(); p;) AddTail(list->GetNext(p));
}

void CStringList::RemoveAll() {
  for (Node* n = head_; n;) {
    Node* next = n->next;
    delete n;
    n = next;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
}

POSITION CStringList::GetHeadPosition() const { return head_ ? positionOf(head_) : nullptr; }
POSITION CStringList::GetTailPosition() const { return tail_ ? positionOf(tail_) : nullptr; }

CString& CStringList::GetNext(POSITION& position) {
  Node* n = nodeOf<Node>(position);
  position = n->next ? positionOf(n->next) : nullptr;
  return n->value;
}
const CString& CStringList::GetNext(POSITION& position) const {
  const Node* n = nodeOf<Node>(position);
  position = n->next ? positionOf(n->next) : nullptr;
  return n->value;
}
CString& CStringList::GetPrev(POSITION& position) {
  Node* n = nodeOf<Node>(position);
  position = n->prev ? positionOf(n->prev) : nullptr;
  return n->value;
}
const CString& CStringList::GetPrev(POSITION& position) const {
  const Node* n = nodeOf<Node>(position);
  position = n->prev ? positionOf(n->prev) : nullptr;
  return n->value;
}
CString& CStringList::GetAt(POSITION position) { return nodeOf<Node>(position)->value; }
const CString& CStringList::GetAt(POSITION position) const { return nodeOf<Node>(position)->value; }
void CStringList::SetAt(POSITION position, LPCTSTR text) { nodeOf<Node>(position)->value = text; }

void CStringList::RemoveAt(POSITION position) {
  Node* n = nodeOf<Node>(position);
  if (!n) return;
  (n->prev ? n->prev->next : head_) = n->next;
  (n->next ? n->next->prev : tail_) = n->prev;
  delete n;
  --count_;
}

POSITION CStringList::InsertBefore(POSITION position, LPCTSTR text) {
  Node* at = nodeOf<Node>(position);
  if (!at) return AddHead(text);
  Node* n = new Node{CString(text), at->prev, at};
  (at->prev ? at->prev->next : head_) = n;
  at->prev = n;
  ++count_;
  return positionOf(n);
}

POSITION CStringList::InsertAfter(POSITION position, LPCTSTR text) {
  Node* at = nodeOf<Node>(position);
  if (!at) return AddTail(text);
  Node* n = new Node{CString(text), at, at->next};
  (at->next ? at->next->prev : tail_) = n;
  at->next = n;
  ++count_;
  return positionOf(n);
}

POSITION CStringList::Find(LPCTSTR text, POSITION startAfter) const {
  const Node* n = startAfter ? nodeOf<Node>(startAfter)->next : head_;
  for (; n; n = n->next)
    if (n->value == (text ? text : "")) return positionOf(n);
  return nullptr;
}

POSITION CStringList::FindIndex(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  const Node* n = head_;
  while (index-- > 0) n = n->next;
  return positionOf(n);
}

void CStringArray::SetSize(int size, int) { items_.resize(static_cast<std::size_t>(size < 0 ? 0 : size)); }

const CString& CStringArray::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
  return items_[static_cast<std::size_t>(index)];
}

CString& CStringArray::ElementAt(int index) {
  if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
  return items_[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(int index, LPCTSTR text) { ElementAt(index) = text; }

void CStringArray::SetAtGrow(int index, LPCTSTR text) {
  if (index < 0) AfxThrowInvalidArgException();
  if (index >= GetSize()) SetSize(index + 1);
  items_[static_cast<std::size_t>(index)] = text;
}

int CStringArray::Add(LPCTSTR text) {
  items_.emplace_back(text);
  return GetSize() - 1;
}

int CStringArray::Append(const CStringArray& other) {
  const int first = GetSize();
  const std::vector<CString> copy = other.items_;
  items_.insert(items_.end(), copy.begin(), copy.end());
  return first;
}

void CStringArray::Copy(const CStringArray& other) {
  if (&other != this) items_ = other.items_;
}

void CStringArray::InsertAt(int index, LPCTSTR text, int count) {
  if (index < 0 || count < 0) AfxThrowInvalidArgException();
  if (index > GetSize()) SetSize(index);
  items_.insert(items_.begin() + index, static_cast<std::size_t>(count), CString(text));
}

void CStringArray::RemoveAt(int index, int count) {
  if (index < 0 || count < 0 || index + count > GetSize()) AfxThrowInvalidArgException();
  items_.erase(items_.begin() + index, items_.begin() + index + count);
}
