// The control's COM object through IDispatch, as a container uses it.
#include "favorites/PathShelfControl.h"

#include <gtest/gtest.h>

#include "favorites/FavorForm.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

// A sink that records the events' dispatch ids.
struct Sink : IDispatch {
  std::vector<DISPID> events;
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    events.push_back(id);
    return S_OK;
  }
};

class PathShelfControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = new TPathShelfX;
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(control->FindConnectionPoint(DIID_IPathShelfEvents, &point), S_OK);
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    this->point = point;
  }
  void TearDown() override {
    point->Unadvise(cookie);
    point->Release();
    EXPECT_EQ(sink.refs, 1u);
    control->Release();
    Application->Reset();
  }
  DISPID id(const char* name) {
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<char*>(name)};
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK) << name;
    return dispid;
  }
  HRESULT put(const char* name, const std::string& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const HRESULT hr =
        control->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    VariantClear(&value);
    return hr;
  }
  std::string get(const char* name) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none;
    EXPECT_EQ(control->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    VariantChangeType(&result, &result, 0, VT_BSTR);
    std::string text(result.bstrVal ? result.bstrVal : "");
    VariantClear(&result);
    return text;
  }
  HRESULT call(const char* name, EXCEPINFO* error = nullptr) {
    DISPPARAMS none;
    return control->Invoke(id(name), IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, error, nullptr);
  }

  ov::test::ScratchFolder dir;
  ov::ScopedScriptedDriver driver;
  TPathShelfX* control = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
  Sink sink;
};

TEST_F(PathShelfControlTest, MembersByNameAndIdWithTheirDispatchIds) {
  EXPECT_EQ(id("CurFavor"), 23);
  EXPECT_EQ(id("msgfile"), 48);
  EXPECT_EQ(id("AboutBox"), -552);
  DISPID unknown = 0;
  LPOLESTR names[] = {const_cast<char*>("Nothing")};
  EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, 0, &unknown), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(get("Visible"), "True");
  EXPECT_EQ(get("PixelsPerInch"), "96");
  EXPECT_EQ(put("AutoScroll", "True"), S_OK);
  EXPECT_EQ(get("AutoScroll"), "True");
  EXPECT_EQ(put("PixelsPerInch", "viele"), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put("Active", "True"), DISP_E_MEMBERNOTFOUND) << "a read-only property";
  BSTR caption = SysAllocString("Favoriten");
  EXPECT_EQ(control->put_Caption(caption), S_OK);
  SysFreeString(caption);
  EXPECT_EQ(control->form().Caption(), "Favoriten");
  int index = -1;
  EXPECT_EQ(control->get_CurFavor(&index), S_OK);
  EXPECT_EQ(index, 0);
}

TEST_F(PathShelfControlTest, FilesEventsAndFailureResults) {
  writeBytes(dir / "fav.fav", "11\r\n" + dir.path() + "\r\n10\r\n");
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\tDaten\r\n\tProjekte\r\n");
  writeBytes(dir / "texte.msg", "[PathShelf]\r\n");
  ASSERT_EQ(put("SaveFile", dir / "fav.fav"), S_OK);
  ASSERT_EQ(put("MsgFile", dir / "texte.msg"), S_OK);
  ASSERT_EQ(put("MsgFileSection", "PathShelf"), S_OK);
  ASSERT_EQ(call("Init"), S_OK);
  ASSERT_EQ(put("CurFavor", "1"), S_OK);
  EXPECT_EQ(get("ActFilePath"), dir.path());
  EXPECT_EQ(sink.events, (std::vector<DISPID>{pathshelf::kOnChange}));
  ASSERT_EQ(call("SaveFavorits"), S_OK);
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n\tDaten\r\n\tProjekte\r\n");

  // A tree file that cannot be read: Init fails with the exception's text.
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\t\tZu tief\r\n");
  EXCEPINFO error;
  EXPECT_EQ(call("Init", &error), DISP_E_EXCEPTION);
  EXPECT_NE(std::string(error.bstrDescription).find("Invalid level"), std::string::npos);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  EXPECT_EQ(control->Init(), E_FAIL);
}

TEST_F(PathShelfControlTest, ExternAddFavoritAndTheAboutBox) {
  BSTR path = SysAllocString("C:\\Daten");
  EXPECT_EQ(control->ExternAddFavorit(path), S_OK);
  SysFreeString(path);
  EXPECT_EQ(control->form().FavorTreeView->Items().Count(), 2);
  driver->expect("dialog", "Info");
  driver->click("OK");
  EXPECT_EQ(call("AboutBox"), S_OK);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "PathShelfXAbout \"Info\" shown"));
}

}  // namespace
