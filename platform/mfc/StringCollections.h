// CStringList (a doubly linked list walked with POSITION values) and
// CStringArray (a growable array), the class library's string collections.
#pragma once

#include <vector>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CStringList : public CObject {
  DECLARE_DYNAMIC(CStringList)
 public:
  explicit CStringList(int blockSize = 10);
  ~CStringList() override;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;

  int GetCount() const { return count_; }
  int GetSize() const { return count_; }
  BOOL IsEmpty() const { return count_ == 0; }

  CString& GetHead();
  const CString& GetHead() const;
  CString& GetTail();
  const CString& GetTail() const;
  CString RemoveHead();
  CString RemoveTail();
  POSITION AddHead(LPCTSTR text);
  POSITION AddTail(LPCTSTR text);
  void AddHead(CStringList* list);
  void AddTail(CStringList* list);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // The element at position; position moves to the next (previous) one, or nullptr.
  CString& GetNext(POSITION& position);
  const CString& GetNext(POSITION& position) const;
  CString& GetPrev(POSITION& position);
  const CString& GetPrev(POSITION& position) const;
  CString& GetAt(POSITION position);
  const CString& GetAt(POSITION position) const;
  void SetAt(POSITION position, LPCTSTR text);
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, LPCTSTR text);
  POSITION InsertAfter(POSITION position, LPCTSTR text);
  // The first element equal to the text (case-sensitive) after startAfter; nullptr when none.
  POSITION Find(LPCTSTR text, POSITION startAfter = nullptr) const;
  // The position of the index-th element, or nullptr.
  POSITION FindIndex(int index) const;

 private:
  struct Node;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};

class CStringArray : public CObject {
  DECLARE_DYNAMIC(CStringArray)
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  // Grows or shrinks; new elements are empty.
  void SetSize(int size, int growBy = -1);
  const CString& GetAt(int index) const;
  CString& ElementAt(int index);
  void SetAt(int index, LPCTSTR text);
  // Sets the element, growing the array as needed.
  void SetAtGrow(int index, LPCTSTR text);
  int Add(LPCTSTR text);
  int Append(const CStringArray& other);
  void Copy(const CStringArray& other);
  void InsertAt(int index, LPCTSTR text, int count = 1);
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { items_.clear(); }
  CString& operator[](int index) { return ElementAt(index); }
  const CString& operator[](int index) const { return GetAt(index); }

 private:
  std::vector<CString> items_;
};
