// String lists: lines of text, each with an optional object pointer (not
// owned), the name=value view of lines, case-insensitive search and sort, and
// text files with CR LF line ends. Files are Windows-1252 on disk; strings
// here are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/Component.h"

class TStrings : public TObject {
 public:
  std::string ClassName() const override { return "TStrings"; }

  int Count() const { return static_cast<int>(items_.size()); }
  // Throws Exception for an index out of range ("List index out of bounds").
  const std::string& Strings(int index) const;
  void SetString(int index, std::string text);
  TObject* Objects(int index) const;
  void SetObject(int index, TObject* object);
  const std::string& operator[](int index) const { return Strings(index); }

  int Add(std::string text) { return AddObject(std::move(text), nullptr); }
  virtual int AddObject(std::string text, TObject* object);
  void Insert(int index, std::string text);
  void Delete(int index);
  void Clear() { items_.clear(); }
  void Assign(const TStrings& other) { items_ = other.items_; }
  void AddStrings(const TStrings& other);

  // The first line equal to text, ignoring case; -1 when none.
  int IndexOf(const std::string& text) const;
  // The name part (before the first '=') and the value part of line index;
  // a line without '=' has an empty name.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  // The first line whose name part equals name (ignoring case); -1 when none.
  int IndexOfName(const std::string& name) const;
  // The value of the first line named name, "" when none.
  std::string Values(const std::string& name) const;

  // All lines, each followed by CR LF; setting splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(const std::string& text);

  // Throws Exception when the file cannot be read or written.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  void BeginUpdate() {}
  void EndUpdate() {}

 protected:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  std::vector<Item> items_;
};

class TStringList : public TStrings {
 public:
  std::string ClassName() const override { return "TStringList"; }
  // Sorts by text without regard to case (stable, so equal texts keep their order).
  void Sort();
  // While sorted, Add inserts at the sorted place.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  int AddObject(std::string text, TObject* object) override;

 private:
  bool sorted_ = false;
};
