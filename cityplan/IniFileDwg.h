// An INI text kept in one registered application's extended data of an
// entity instead of a file: (-3) (1001 app) (1002 "{") one (1000 line) per
// line (1002 "}"). Parsing, look-up and editing are those of IniFile.
#pragma once

#include <string>

#include "cityplan/IniFile.h"
#include "platform/cad/ads/ResBuf.h"

namespace ov::cityplan {

class COVAX_IniFileDwg : public IniFile {
 public:
  // The entity of a handle text; not ok when the handle names none.
  COVAX_IniFileDwg(const std::string& handle, const std::string& application);
  COVAX_IniFileDwg(const ads_name entity, const std::string& application);
  // Writes when changed and write-on-close is set.
  ~COVAX_IniFileDwg() override;

  std::string path() const override { return {}; }
  const char* className() const override { return "COVAX_IniFileDwg"; }
  bool Reload() override { return ReadXData(); }
  // The application's data of the current entity.
  bool Open(const std::string& application) override;
  bool Save() override { return WriteXData(); }
  bool SaveAs(const std::string& application) override;
  bool Parse() override { return ReadXData(); }
  virtual void SetEntity(const ads_name entity);
  virtual bool GetEntity(ads_name entity) const;
  virtual bool Open(const ads_name entity, const std::string& application);
  virtual bool SaveAs(const ads_name entity, const std::string& application);

  bool ReadXData();
  bool WriteXData();
  const std::string& application() const { return application_; }

 private:
  void init(const ads_name entity, const std::string& application);
  bool setApplication(const std::string& application);
  ResBufPtr buildList() const;

  std::string application_;
  ads_name entity_ = {0, 0};
  ResBufPtr cachedList_;
};

}  // namespace ov::cityplan
