// Handles and object ids. A handle is the persistent 64-bit name of an
// object inside its drawing (written in files as hexadecimal text); an
// AcDbObjectId is the in-memory reference to an object's slot (its stub) in
// an open database. Ids stay valid as long as their database lives, also
// for erased objects and for handles referenced before their object was
// read; looking up a handle is a hash-map access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AcDbDatabase;

class AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(std::uint64_t value) : value_(value) {}  // NOLINT: handles convert from numbers
  // Parses hexadecimal text ("1F"); invalid text gives the null handle.
  explicit AcDbHandle(const char* hex);

  bool isNull() const { return value_ == 0; }
  std::uint64_t value() const { return value_; }
  // Upper-case hexadecimal without leading zeros ("1F"); "0" for null.
  std::string text() const;
  // Writes text() into buf (at least 17 characters).
  void getIntoAsciiBuffer(char* buf) const;
  AcDbHandle& operator++() {
    ++value_;
    return *this;
  }
  bool operator==(const AcDbHandle& other) const { return value_ == other.value_; }
  bool operator!=(const AcDbHandle& other) const { return value_ != other.value_; }
  bool operator<(const AcDbHandle& other) const { return value_ < other.value_; }

 private:
  std::uint64_t value_ = 0;
};

namespace ov::db {
struct ObjectStub;
}

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(ov::db::ObjectStub* stub) : stub_(stub) {}
  static const AcDbObjectId kNull;

  bool isNull() const { return stub_ == nullptr; }
  // Not null and its object exists (possibly erased).
  bool isValid() const;
  bool isErased() const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  // The class of the object, or null when there is none.
  const class AcRxClass* objectClass() const;

  bool operator==(const AcDbObjectId& other) const { return stub_ == other.stub_; }
  bool operator!=(const AcDbObjectId& other) const { return stub_ != other.stub_; }
  bool operator<(const AcDbObjectId& other) const;

  ov::db::ObjectStub* stub() const { return stub_; }

 private:
  ov::db::ObjectStub* stub_ = nullptr;
};

using AcDbObjectIdArray = std::vector<AcDbObjectId>;

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept {
    return std::hash<const void*>()(id.stub());
  }
};
