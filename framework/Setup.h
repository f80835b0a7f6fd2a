// The settings store: reads and writes the keys of one section of a user
// INI file and, mirrored, of the same section kept in the current drawing
// (COVAX_DwgIni). A value is read as its default, replaced by the INI
// file's value, replaced in turn by the drawing's value when the drawing
// holds a non-empty one; a value is written to the INI file on request and
// always to the drawing.
//
// Codes the drawing store throws are caught here, printed on the command
// line ("DwgIni Ausnahmefehler <code>") and the operation goes on without
// the drawing's part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class COVAX_DwgIni;

class cSetup {
 public:
  cSetup();
  // Closes the store as Close does. Virtual because module contexts derive
  // from the settings store and are deleted through it.
  virtual ~cSetup();
  cSetup(const cSetup&) = delete;
  cSetup& operator=(const cSetup&) = delete;

  // Binds the store to a section of the INI file and, with useDrawing, opens
  // the drawing store of the entry prefix + name (prefix normally "OVAX_",
  // name the module's INI title) and the same section. An open store is
  // closed (written back) first.
  virtual void Open(std::string_view iniPath, std::string_view prefix, std::string_view name,
                    std::string_view section, bool useDrawing, bool useIni);
  // Open with both stores in use and the drawing entry named after the INI
  // file's title (file name without extension), or fallbackName when the
  // path has none.
  void OpenNamedByIni(std::string_view iniPath, std::string_view prefix, std::string_view section,
                      std::string_view fallbackName = {});
  // Writes the drawing store back and closes it; nothing when closed.
  virtual void Close();

  // default -> INI value (at most 511 characters) -> non-empty drawing value.
  virtual void GetString(std::string_view key, std::string_view def, std::string& out);
  // To the INI file when useIni and writeIni; to the drawing store (as text)
  // when useDrawing and the store is open.
  virtual void WriteString(std::string_view key, std::string_view value, bool writeIni);

  // The typed getters read GetString's text with the format named; a text
  // that is no number leaves out unchanged. The writers format the value and
  // call WriteString.
  virtual void GetInt(std::string_view key, std::string_view def, std::int32_t& out);   // "%d"
  virtual void WriteInt(std::string_view key, std::int32_t value, bool writeIni);       // "%d"
  virtual void GetBool(std::string_view key, std::string_view def, bool& out);          // "%d", non-zero true
  virtual void WriteBool(std::string_view key, bool value, bool writeIni);              // 0 or 1
  virtual void GetInt2(std::string_view key, std::string_view def, std::int32_t& out);  // "%d"
  virtual void WriteInt2(std::string_view key, std::int32_t value, bool writeIni);      // "%d"
  virtual void GetUInt(std::string_view key, std::string_view def, std::uint32_t& out);  // "%u"
  virtual void WriteUInt(std::string_view key, std::uint32_t value, bool writeIni);      // "%u"
  virtual void GetDouble(std::string_view key, std::string_view def, double& out);       // "%lf"
  virtual void WriteDouble(std::string_view key, double value, bool writeIni);           // "%.5lf"
  virtual void GetLong(std::string_view key, std::string_view def, std::int32_t& out);   // "%ld"
  virtual void WriteLong(std::string_view key, std::int32_t value, bool writeIni);       // "%ld"
  // Reads text with "%lf"; true when a number was read.
  virtual bool ParseDouble(double& out, std::string_view text);
  // "%i": decimal, octal after a leading 0, hexadecimal after 0x.
  virtual void GetIntAnyBase(std::string_view key, std::string_view def, std::int32_t& out);
  virtual void WriteIntAnyBase(std::string_view key, std::int32_t value, bool writeIni);  // "%i"

  // A module that reports drawing-store failures itself has the codes
  // thrown on to it (DwgIniError) instead of printed here.
  void SetPassCodes(bool pass) { passCodes_ = pass; }
  const std::string& IniPath() const { return iniPath_; }
  const std::string& Section() const { return section_; }
  bool UseDrawing() const { return useDrawing_; }
  bool UseIni() const { return useIni_; }
  // The drawing store while open, else nullptr.
  COVAX_DwgIni* DwgIni() const { return dwgIni_.get(); }

 private:
  std::string iniPath_;
  std::string section_;
  bool useDrawing_ = true;
  bool useIni_ = true;
  bool passCodes_ = false;
  std::unique_ptr<COVAX_DwgIni> dwgIni_;
};
