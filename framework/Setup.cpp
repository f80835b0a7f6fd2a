#include "framework/Setup.h"

#include <cstdlib>

#include "framework/DwgIni.h"
#include "framework/PathHelpers.h"
#include "framework/TextFormat.h"
#include "platform/cad/ed/Output.h"
#include "platform/win/Profile.h"

using ov::fw::formatText;

namespace {

// The profile buffer of a read: 512 characters with the terminator.
constexpr std::size_t kMaxValueChars = 511;

void printCode(int code) { acutPrintf("DwgIni Ausnahmefehler %d\n", code); }

}  // namespace

cSetup::cSetup() = default;

cSetup::~cSetup() { Close(); }

void cSetup::OpenNamedByIni(std::string_view iniPath, std::string_view prefix, std::string_view section,
                            std::string_view fallbackName) {
  const std::string title = pathWithoutExt(fileNameExt(iniPath));
  Open(iniPath, prefix, title.empty() ? fallbackName : std::string_view(title), section, true, true);
}

void cSetup::Open(std::string_view iniPath, std::string_view prefix, std::string_view name,
                  std::string_view section, bool useDrawing, bool useIni) {
  // A store still open keeps unsaved values: save them before replacing it.
  Close();
  iniPath_ = iniPath;
  section_ = section;
  useDrawing_ = useDrawing;
  useIni_ = useIni;
  if (!useDrawing) return;
  dwgIni_ = std::make_unique<COVAX_DwgIni>();
  try {
    dwgIni_->SetPrefix(prefix);
    dwgIni_->SetName(name);
    dwgIni_->SetSection(section);
  } catch (const DwgIniError& e) {
    if (passCodes_) throw;
    acutPrintf("%s %d\n", "DwgIni Ausnahmefehler", e.code());
  }
}

void cSetup::Close() {
  // The drawing store writes back as it goes; it prints a code it meets as
  // "DwgIni Ausnahmefehler %d".
  dwgIni_.reset();
}

void cSetup::GetString(std::string_view key, std::string_view def, std::string& out) {
  out = def;
  if (useIni_ && !iniPath_.empty() && !section_.empty()) {
    out = ov::fw::cutToChars(ov::getProfileString(section_, key, def, iniPath_), kMaxValueChars);
  }
  if (!useDrawing_ || !dwgIni_) return;
  std::string drawing;
  int held = 0;
  try {
    held = dwgIni_->GetText(key, drawing);
  } catch (const DwgIniError& e) {
    if (passCodes_) throw;
    printCode(e.code());
    held = 0;
  }
  if (held && !drawing.empty()) out = drawing;
}

void cSetup::WriteString(std::string_view key, std::string_view value, bool writeIni) {
  if (useIni_ && writeIni && !iniPath_.empty() && !section_.empty()) {
    ov::writeProfileString(section_, key, value, iniPath_);
  }
  if (!useDrawing_ || !dwgIni_) return;
  try {
    dwgIni_->SetText(key, value, 1);
  } catch (const DwgIniError& e) {
    if (passCodes_) throw;
    printCode(e.code());
  }
}

void cSetup::GetInt(std::string_view key, std::string_view def, std::int32_t& out) {
  std::string text;
  GetString(key, def, text);
  ov::fw::scanInt(text, out);
}

void cSetup::WriteInt(std::string_view key, std::int32_t value, bool writeIni) {
  WriteString(key, formatText("%d", value), writeIni);
}

void cSetup::GetBool(std::string_view key, std::string_view def, bool& out) {
  std::string text;
  GetString(key, def, text);
  std::int32_t value = 0;
  if (ov::fw::scanInt(text, value)) out = value != 0;
}

void cSetup::WriteBool(std::string_view key, bool value, bool writeIni) {
  WriteString(key, formatText("%d", value ? 1 : 0), writeIni);
}

void cSetup::GetInt2(std::string_view key, std::string_view def, std::int32_t& out) { GetInt(key, def, out); }

void cSetup::WriteInt2(std::string_view key, std::int32_t value, bool writeIni) {
  WriteString(key, formatText("%d", value), writeIni);
}

void cSetup::GetIntAnyBase(std::string_view key, std::string_view def, std::int32_t& out) {
  std::string text;
  GetString(key, def, text);
  const char* start = text.c_str();
  while (*start == ' ' || (*start >= '\t' && *start <= '\r')) ++start;
  char* end = nullptr;
  const long long value = std::strtoll(start, &end, 0);
  // A text that is no number leaves out as it was, as scanf does.
  if (end != start) out = static_cast<std::int32_t>(value);
}

void cSetup::WriteIntAnyBase(std::string_view key, std::int32_t value, bool writeIni) {
  WriteString(key, formatText("%i", value), writeIni);
}

void cSetup::GetUInt(std::string_view key, std::string_view def, std::uint32_t& out) {
  std::string text;
  GetString(key, def, text);
  ov::fw::scanUInt(text, out);
}

void cSetup::WriteUInt(std::string_view key, std::uint32_t value, bool writeIni) {
  WriteString(key, formatText("%u", value), writeIni);
}

void cSetup::GetDouble(std::string_view key, std::string_view def, double& out) {
  std::string text;
  GetString(key, def, text);
  ov::fw::scanDouble(text, out);
}

void cSetup::WriteDouble(std::string_view key, double value, bool writeIni) {
  WriteString(key, formatText("%.5lf", value), writeIni);
}

void cSetup::GetLong(std::string_view key, std::string_view def, std::int32_t& out) {
  std::string text;
  GetString(key, def, text);
  ov::fw::scanInt(text, out);
}

void cSetup::WriteLong(std::string_view key, std::int32_t value, bool writeIni) {
  WriteString(key, formatText("%ld", static_cast<long>(value)), writeIni);
}

bool cSetup::ParseDouble(double& out, std::string_view text) { return ov::fw::scanDouble(text, out); }
