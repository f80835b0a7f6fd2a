// The spot-height module's INI-file object: a path and complete
// private-profile calls on it, for the settings file, the text file and the
// help topic file. No file is kept open between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CIniFile {
 public:
  CIniFile() = default;
  explicit CIniFile(const char* file) { setFileName(file); }
  virtual ~CIniFile() = default;

  // An object without a file.
  void initEmpty() { path_.reset(); }
  // A file replaces the path; null empties it.
  void setFileName(const char* file);
  std::string getFileName() const { return path_.value_or(std::string()); }

  // The value, or the default when the key or the file is missing. A null
  // section or key answers the default.
  std::string readText(const char* section, const char* key, const char* def) const;
  // At most size bytes of the value into buffer; the smaller of the value's
  // length and size, or the full length for a null buffer.
  std::size_t readStringInto(const char* section, const char* key, char* buffer, std::size_t size,
                             const char* def) const;
  // Numbers in radix 2, 8, 16 or else 10, a leading minus negating; empty
  // values give the default. Only the first 64 characters count.
  std::int32_t readInt(const char* section, const char* key, std::int32_t def, int radix) const;
  std::uint32_t readUInt(const char* section, const char* key, std::uint32_t def, int radix) const;
  // "true" and "yes" in any case, or a non-zero decimal number.
  bool readBool(const char* section, const char* key, bool def) const;
  double readDouble(const char* section, const char* key, double def) const;

  bool writeText(const char* section, const char* key, const char* value) const;
  bool writeInt(const char* section, const char* key, std::int32_t value, int radix) const;
  bool writeUInt(const char* section, const char* key, std::uint32_t value, int radix) const;
  bool writeBool(const char* section, const char* key, bool value) const;
  // "%f", or "%.Nf" for a precision N above 0.
  bool writeDouble(const char* section, const char* key, double value, int precision) const;

 private:
  // The value's first 64 characters; nullopt for an empty value or a null key.
  std::optional<std::string> shortValue(const char* section, const char* key) const;
  std::optional<std::string> path_;
};
