// The land-use data of one picked area: the urban-planning data of the
// entity and of the entities it names, merged with the usage records the
// legend conversion stored, printed and shown in the dialog
// "Flächeninformation".
#pragma once

#include <memory>
#include <string>

#include "cityplan/IniFileDwg.h"
#include "platform/mfc/Dialog.h"

namespace ov::cityplan {

// The merged INI of one picked entity: its own "AGR_STADTBAU" data, then the
// entries of "AGR_STADTBAU" of HANDLE1 and HANDLE2 and of "OVAX_SB_NUTZUNG" of
// HANDLE, HANDLE1 and HANDLE2 (a later value wins).
class CityPlanUsageRecord {
 public:
  explicit CityPlanUsageRecord(const ads_name picked);
  // The value of a key of the unnamed section ("" when absent).
  std::string value(const char* key) const;

 private:
  COVAX_IniFileDwg merged_;
};

// The record's lines as printUsageRecord prints them (only non-empty values).
std::string formatUsageRecord(const CityPlanUsageRecord& record);
void printUsageRecord(const CityPlanUsageRecord& record);

// Dialog 13003: the record's values in read-only use; nothing typed is kept.
class DlgFlaechenInfo : public CDialog {
 public:
  static constexpr UINT kTemplateId = 13003;
  static constexpr int kHelp = 13000;

  DlgFlaechenInfo(const CityPlanUsageRecord& record, CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  const CityPlanUsageRecord& record_;
  std::string helpFile_ = "Sb2Ovhv.chm";
  std::string topicFile_ = "Sb2Ovhv.top";
  std::string topic_ = "DatenZeigen";
};

}  // namespace ov::cityplan
