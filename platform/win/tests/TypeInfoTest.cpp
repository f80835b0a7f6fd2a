#include "platform/win/TypeInfo.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// {0A5F1D0E-3C1B-4E55-9F0A-1B2C3D4E5F60}
constexpr GUID kIid{0x0A5F1D0E, 0x3C1B, 0x4E55, {0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60}};

// An object answering every call with the member id it was called for.
struct Echo : IDispatch {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    result->vt = VT_I4;
    result->lVal = id;
    return S_OK;
  }
};

TEST(TypeInfoTest, DescribesTheInterfaceItsFunctionsAndTheirNames) {
  DispatchInterface d{kIid, "IShelf", "Die Schnittstelle", true, 1, 0, {}};
  d.functions = {{7, "Caption", INVOKE_PROPERTYGET, VT_BSTR, {}, {}},
                 {7, "Caption", INVOKE_PROPERTYPUT, VT_VOID, {VT_BSTR}, {}},
                 {9, "Add", INVOKE_FUNC, VT_VOID, {VT_BSTR, VT_I4}, {"Path", "Where"}}};
  ITypeInfo* info = CreateDispatchTypeInfo(d);

  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, kIid);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_EQ(attributes->cFuncs, 3);
  EXPECT_EQ(attributes->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
  info->ReleaseTypeAttr(attributes);

  FUNCDESC* f = nullptr;
  ASSERT_EQ(info->GetFuncDesc(2, &f), S_OK);
  EXPECT_EQ(f->memid, 9);
  EXPECT_EQ(f->invkind, INVOKE_FUNC);
  ASSERT_EQ(f->cParams, 2);
  EXPECT_EQ(f->lprgelemdescParam[1].tdesc.vt, VT_I4);
  info->ReleaseFuncDesc(f);
  EXPECT_EQ(info->GetFuncDesc(3, &f), TYPE_E_ELEMENTNOTFOUND);

  BSTR names[4] = {};
  UINT count = 0;
  ASSERT_EQ(info->GetNames(9, names, 4, &count), S_OK);
  ASSERT_EQ(count, 3u);
  EXPECT_STREQ(names[2], "Where");
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);

  MEMBERID id = 0;
  LPOLESTR wanted[] = {const_cast<char*>("caption")};
  EXPECT_EQ(info->GetIDsOfNames(wanted, 1, &id), S_OK);
  EXPECT_EQ(id, 7);

  BSTR name = nullptr, doc = nullptr;
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_STREQ(name, "IShelf");
  EXPECT_STREQ(doc, "Die Schnittstelle");
  SysFreeString(name);
  SysFreeString(doc);

  Echo echo;
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none;
  ASSERT_EQ(
      info->Invoke(static_cast<IDispatch*>(&echo), 9, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
      S_OK);
  EXPECT_EQ(result.lVal, 9);
  info->Release();
}

}  // namespace
}  // namespace ov
