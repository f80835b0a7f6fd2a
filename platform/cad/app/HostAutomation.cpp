#include "platform/cad/app/HostAutomation.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Transcript.h"
#include "platform/cad/app/PlotEngine.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/Layouts.h"
#include "platform/win/CodePage.h"

namespace {

// Reference counting, QueryInterface and the name table of one automation
// object; call() runs a member by its dispatch id.
template <class Interface>
class Automation : public Interface {
 public:
  Automation(const IID& iid, std::vector<std::pair<const char*, DISPID>> names)
      : iid_(iid), names_(std::move(names)) {}
  virtual ~Automation() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != iid_) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    for (const auto& [name, id] : names_) {
      if (!ov::utf8EqualNoCase(names[0], name)) continue;
      ids[0] = id;
      return S_OK;
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    DISPPARAMS none;
    return call(member, flags, params ? *params : none, result);
  }

 protected:
  virtual HRESULT call(DISPID member, WORD flags, DISPPARAMS& params, VARIANT* result) = 0;

 private:
  ULONG references_ = 1;
  IID iid_;
  std::vector<std::pair<const char*, DISPID>> names_;
};

// Hands an interface out as the VT_DISPATCH result of a property get.
HRESULT dispatchResult(IDispatch* object, VARIANT* result) {
  if (!result) {
    object->Release();
    return S_OK;
  }
  VariantInit(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  return S_OK;
}

class AcadPlot final : public Automation<IAcadPlot> {
 public:
  explicit AcadPlot(AcDbDatabase* db)
      : Automation(IID_IAcadPlot, {{"PlotToFile", 1}, {"DisplayPlotPreview", 2}}), db_(db) {}

  HRESULT PlotToFile(BSTR plotFile, VARIANT plotConfig, VARIANT_BOOL* success) override {
    if (!success) return E_POINTER;
    *success = VARIANT_FALSE;
    if (!plotFile) return E_INVALIDARG;
    std::string configuration;
    if (plotConfig.vt == VT_BSTR && plotConfig.bstrVal) configuration = plotConfig.bstrVal;
    const AcDbObjectId layout = activeLayout();
    std::string why;
    const std::string file = plotFile;
    if (!layout.isNull() && ov::plot::plotLayoutToFile(*db_, layout, configuration, file, why)) {
      ov::transcript().record(ov::TranscriptKind::Call, "plot to file " + file);
      *success = VARIANT_TRUE;
      return S_OK;
    }
    ov::transcript().record(ov::TranscriptKind::Call, "plot to file " + file + " failed: " + why);
    return S_OK;
  }
  HRESULT DisplayPlotPreview(AcPreviewMode mode) override {
    // The preview window is the host's own; the user closes it.
    ov::transcript().record(ov::TranscriptKind::Call,
                            mode == acFullPreview ? "plot preview (full)" : "plot preview (partial)");
    return S_OK;
  }

 protected:
  HRESULT call(DISPID member, WORD flags, DISPPARAMS& params, VARIANT* result) override {
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    // Arguments arrive last first.
    if (member == 1) {
      if (params.cArgs < 1 || params.cArgs > 2) return DISP_E_BADPARAMCOUNT;
      VARIANT& file = params.rgvarg[params.cArgs - 1];
      if (file.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
      VARIANT config;
      VariantInit(&config);
      if (params.cArgs == 2) config = params.rgvarg[0];
      VARIANT_BOOL success = VARIANT_FALSE;
      const HRESULT hr = PlotToFile(file.bstrVal, config, &success);
      if (SUCCEEDED(hr) && result) {
        VariantInit(result);
        result->vt = VT_BOOL;
        result->boolVal = success;
      }
      return hr;
    }
    if (member == 2) {
      if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT mode;
      VariantInit(&mode);
      if (FAILED(VariantChangeType(&mode, &params.rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      return DisplayPlotPreview(static_cast<AcPreviewMode>(mode.lVal));
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  static AcDbObjectId activeLayout() {
    std::string name;
    if (acedLayoutManager()->getActiveLayoutName(name, true) != Acad::eOk) return {};
    return acedLayoutManager()->findLayoutNamed(name.c_str());
  }
  AcDbDatabase* db_;
};

class AcadDocument final : public Automation<IAcadDocument> {
 public:
  explicit AcadDocument(AcDbDatabase* db) : Automation(IID_IAcadDocument, {{"Plot", 1}}), db_(db) {}
  HRESULT get_Plot(IAcadPlot** plot) override {
    if (!plot) return E_POINTER;
    *plot = new AcadPlot(db_);
    return S_OK;
  }

 protected:
  HRESULT call(DISPID member, WORD flags, DISPPARAMS&, VARIANT* result) override {
    if (member != 1 || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    IAcadPlot* plot = nullptr;
    const HRESULT hr = get_Plot(&plot);
    return FAILED(hr) ? hr : dispatchResult(plot, result);
  }

 private:
  AcDbDatabase* db_;
};

class AcadApplication final : public Automation<IAcadApplication> {
 public:
  AcadApplication() : Automation(IID_IAcadApplication, {{"ActiveDocument", 1}}) {}
  HRESULT get_ActiveDocument(IAcadDocument** document) override {
    if (!document) return E_POINTER;
    *document = nullptr;
    AcApDocument* current = acDocManager->curDocument();
    if (!current || !current->database()) return E_FAIL;
    *document = new AcadDocument(current->database());
    return S_OK;
  }

 protected:
  HRESULT call(DISPID member, WORD flags, DISPPARAMS&, VARIANT* result) override {
    if (member != 1 || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    IAcadDocument* document = nullptr;
    const HRESULT hr = get_ActiveDocument(&document);
    return FAILED(hr) ? hr : dispatchResult(document, result);
  }
};

}  // namespace

IDispatch* acedGetIDispatch(bool addRef) {
  // The host's application object lives as long as the host.
  static auto* application = new AcadApplication;
  if (addRef) application->AddRef();
  return application;
}
