// The control's COM object through IDispatch, as a container uses it.
#include "favorites/PathShelfControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "favorites/FavorForm.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "platform/win/MessageBox.h"
#include "platform/win/TypeInfo.h"
#include "testing/TestSupport.h"

namespace {

using ov::test::readBytes;
using ov::test::writeBytes;

// A sink that records the events' dispatch ids and the keys of OnKeyPress,
// and turns an 'a' into a 'b'.
struct Sink : IDispatch {
  // Kept in order of arrival with repeats, so a test can compare the whole sequence or count one
  // id.
  std::vector<DISPID> events;
  std::string keys;
  // Starts at 1 for the fixture, which holds the sink as a member; releaseControl expects exactly
  // this count once the control has let go.
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Asking for DIID_IPathShelfEvents itself gets E_NOINTERFACE; the events come through plain
    // IDispatch.
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Counts without deleting, since the sink is part of the fixture and not on the heap.
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    events.push_back(id);
    // The key comes as a single by-reference short. Another event, or a key in another shape, is
    // recorded by its id alone.
    if (id == pathshelf::kOnKeyPress && params && params->cArgs == 1 &&
        params->rgvarg[0].vt == (VT_BYREF | VT_I2)) {
      // Refers to the caller's own variable, so the assignment below is what the sender finds
      // there after Invoke returns.
      SHORT& key = *params->rgvarg[0].piVal;
      keys += static_cast<char>(key);
      // Done after recording, so keys holds what was typed: for "ax" it gets "ax" while the tree
      // goes on to see "bx".
      if (key == 'a') key = 'b';
    }
    return S_OK;
  }
};

class PathShelfControlTest : public ::testing::Test {
 protected:
  // Connects the sink before the first test step. The connection point is kept because Unadvise
  // must go to the same object, with the cookie that Advise gave.
  void SetUp() override {
    control = new TPathShelfX;
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(control->FindConnectionPoint(DIID_IPathShelfEvents, &point), S_OK);
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    this->point = point;
  }
  void TearDown() override {
    releaseControl();
    Application->Reset();
  }
  // Ends the connection, gives back the connection point and only then drops the control. The
  // count check in between shows that the control keeps no reference to the sink. Clearing the
  // pointer lets a test call this early, as the font test does, and TearDown call it again without
  // a second Release.
  void releaseControl() {
    if (!control) return;
    point->Unadvise(cookie);
    point->Release();
    EXPECT_EQ(sink.refs, 1u);
    control->Release();
    control = nullptr;
  }
  // A failed lookup is reported under the name asked for, and the test goes on.
  DISPID id(const char* name) {
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<char*>(name)};
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK) << name;
    return dispid;
  }
  // Hands over text whatever the property's type, so the conversion is left to the control: "120"
  // becomes a number, while "viele" for a number gives DISP_E_TYPEMISMATCH.
  HRESULT put(const char* name, const std::string& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    // IDispatch wants the new value of a property put as an argument named DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const HRESULT hr =
        control->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    // The caller owns the argument, so the string is freed here whether or not the put succeeded.
    VariantClear(&value);
    return hr;
  }
  // Changes the result to text in place, whatever type the getter returns, so the tests compare
  // strings such as "96" or "True". An object result would be lost this way, which is why the font
  // test calls Invoke itself.
  std::string get(const char* name) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none;
    EXPECT_EQ(control->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    VariantChangeType(&result, &result, 0, VT_BSTR);
    // A null BSTR stands for an empty string, but std::string cannot be built from a null pointer.
    std::string text(result.bstrVal ? result.bstrVal : "");
    VariantClear(&result);
    return text;
  }
  // When a call fails and fills error, its strings belong to the test, which has to free them.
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
  // Found in lower case too: names are matched without regard to case.
  EXPECT_EQ(id("msgfile"), 48);
  // The standard dispatch id for an about box, unlike the control's own positive ids.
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
  // Starts at -1, so the 0 expected below must have come from the control.
  int index = -1;
  EXPECT_EQ(control->get_CurFavor(&index), S_OK);
  EXPECT_EQ(index, 0);
}

TEST_F(PathShelfControlTest, FilesEventsAndFailureResults) {
  writeBytes(dir / "fav.fav", "11\r\n" + dir.path() + "\r\n10\r\n");
  // Leading tabs give a line's level, so Daten and Projekte both lie below Favorits.
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\tDaten\r\n\tProjekte\r\n");
  writeBytes(dir / "texte.msg", "[PathShelf]\r\n");
  ASSERT_EQ(put("SaveFile", dir / "fav.fav"), S_OK);
  ASSERT_EQ(put("MsgFile", dir / "texte.msg"), S_OK);
  ASSERT_EQ(put("MsgFileSection", "PathShelf"), S_OK);
  // Comes after the three puts, because it is Init that reads the files they name.
  ASSERT_EQ(call("Init"), S_OK);
  // Selects Daten, whose folder ActFilePath then returns.
  ASSERT_EQ(put("CurFavor", "1"), S_OK);
  EXPECT_EQ(get("ActFilePath"), dir.path());
  // Compares the whole list, so it also shows that Init and the earlier puts raised no event.
  EXPECT_EQ(sink.events, (std::vector<DISPID>{pathshelf::kOnChange}));
  ASSERT_EQ(call("SaveFavorits"), S_OK);
  EXPECT_EQ(readBytes(dir / "fav_tree.fav"), "Favorits\r\n\tDaten\r\n\tProjekte\r\n");

  // A tree file that cannot be read: Init fails with the exception's text.
  writeBytes(dir / "fav_tree.fav", "Favorits\r\n\t\tZu tief\r\n");
  EXCEPINFO error;
  // "Zu tief" has two tabs right after a line with none, so it skips a level. Through Invoke the
  // exception's text reaches the caller in the EXCEPINFO.
  EXPECT_EQ(call("Init", &error), DISP_E_EXCEPTION);
  EXPECT_NE(std::string(error.bstrDescription).find("Invalid level"), std::string::npos);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  // A direct call has no EXCEPINFO to fill, so the same failure shows only as E_FAIL.
  EXPECT_EQ(control->Init(), E_FAIL);
}

TEST_F(PathShelfControlTest, ExternAddFavoritAndTheAboutBox) {
  BSTR path = SysAllocString("C:\\Daten");
  EXPECT_EQ(control->ExternAddFavorit(path), S_OK);
  SysFreeString(path);
  // One path was handed over but two nodes are counted, so the favourite does not stand alone in
  // the tree.
  EXPECT_EQ(control->form().FavorTreeView->Items().Count(), 2);
  // Queued before the call, because AboutBox returns only after the dialog is closed; the driver
  // plays these steps while it is open.
  driver->expect("dialog", "Info");
  driver->click("OK");
  EXPECT_EQ(call("AboutBox"), S_OK);
  EXPECT_TRUE(ov::transcript().contains(ov::TranscriptKind::Dialog, "PathShelfXAbout \"Info\" shown"));
}

TEST_F(PathShelfControlTest, FormPropertiesAreTheFormsOwn) {
  TOVAX_FavorForm& form = control->form();
  // The value is both what is put and what the getter must give back, so it has to be spelt as the
  // getter spells it: "True", not "true" or "1".
  const struct {
    const char* name;
    const char* value;
    std::function<bool()> onForm;
  } cases[] = {
      {"AutoScroll", "True", [&] { return form.AutoScroll; }},
      {"AutoSize", "True", [&] { return form.AutoSize(); }},
      {"AxBorderStyle", "2", [&] { return form.AxBorderStyle == 2; }},
      {"KeyPreview", "True", [&] { return form.KeyPreview; }},
      {"PixelsPerInch", "120", [&] { return form.PixelsPerInch == 120; }},
      {"PrintScale", "2", [&] { return form.PrintScale == 2; }},
      {"Scaled", "False", [&] { return !form.Scaled; }},
      {"DropTarget", "True", [&] { return form.DropTarget; }},
      {"HelpFile", "C:\\Hilfe\\fav.hlp", [&] { return form.HelpFile == "C:\\Hilfe\\fav.hlp"; }},
      {"DoubleBuffered", "True", [&] { return form.DoubleBuffered; }},
      {"Cursor", "-11", [&] { return form.Cursor == crHourGlass; }},
  };
  for (const auto& c : cases) {
    // Checks that the form does not have the value yet; otherwise a put without effect would pass.
    // PixelsPerInch, for example, goes from 96 to 120.
    EXPECT_FALSE(c.onForm()) << c.name << " starts otherwise";
    EXPECT_EQ(put(c.name, c.value), S_OK) << c.name;
    EXPECT_TRUE(c.onForm()) << c.name;
    EXPECT_EQ(get(c.name), c.value) << c.name;
  }
  // What the form changes itself is what the container reads.
  form.HelpFile = "anders.hlp";
  // Shows that the getter asks the form and not a copy stored at the last put.
  EXPECT_EQ(get("HelpFile"), "anders.hlp");
  // Values outside the type library's enumerations are refused.
  EXPECT_EQ(put("AxBorderStyle", "4"), E_INVALIDARG);
  EXPECT_EQ(put("PrintScale", "-1"), E_INVALIDARG);
  // The refused put left the 2 from the table in place.
  EXPECT_EQ(form.AxBorderStyle, 2);
  // Starts at another value than the one expected, so the result must be the getter's.
  TxPrintScale scale = poNone;
  EXPECT_EQ(control->get_PrintScale(&scale), S_OK);
  EXPECT_EQ(scale, poPrintToFit);
}

TEST_F(PathShelfControlTest, KeysReachTheContainerWhenTheFormPreviewsThemAndGoOnAsItLeavesThem) {
  std::string treeKeys;
  // Stands at the end of the key's path and records what is left after the form, and with
  // KeyPreview the container, have handled it.
  control->form().FavorTreeView->OnKeyPress = [&](TObject*, char& key) { treeKeys += key; };
  std::string error;
  const ov::DialogAction typed{ov::DialogAction::Kind::Type, "FavorTreeView", {}, "ax"};
  ASSERT_TRUE(control->form().applyAction(typed, error)) << error;
  // KeyPreview is still off, so the keys go straight to the tree and the sink hears nothing.
  EXPECT_EQ(sink.keys, "");
  EXPECT_EQ(treeKeys, "ax");

  ASSERT_EQ(put("KeyPreview", "True"), S_OK);
  treeKeys.clear();
  ASSERT_TRUE(control->form().applyAction(typed, error)) << error;
  EXPECT_EQ(sink.keys, "ax");
  EXPECT_EQ(treeKeys, "bx") << "the key the container changed goes on";
  // One event for each of the two characters typed.
  EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), pathshelf::kOnKeyPress), 2);
}

TEST_F(PathShelfControlTest, TheFontIsAFontObjectOfTheFormsFont) {
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none;
  // Invoked directly and not through get, because the object itself is needed, not its text.
  ASSERT_EQ(control->Invoke(id("Font"), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  // Takes over the reference held by the result, which is therefore not cleared; the Release at
  // the end of the test gives it back.
  IDispatch* font = result.pdispVal;

  // Changing the object changes the form's font, and the other way round.
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString("Arial");
  // The putFont lambda below uses it too, by reference.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  ASSERT_EQ(
      font->Invoke(DISPID_FONT_NAME, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr),
      S_OK);
  VariantClear(&value);
  EXPECT_EQ(control->form().Font().Name, "Arial");
  control->form().Font().Size = 12;
  ov::FontDescription read;
  ASSERT_TRUE(ov::ReadFontObject(font, read));
  // The font object counts in ten-thousandths of a point: 12 * 10000 = 120000.
  EXPECT_EQ(read.size, 120000);

  // Putting another font object gives the form that font's properties.
  ov::FontDescription tahoma;
  tahoma.name = "Tahoma";
  tahoma.weight = 700;
  tahoma.italic = true;
  // The test keeps its own reference until the Release below. The form still shows Tahoma after
  // that, so it took over the properties and does not depend on this object.
  auto* other = new ov::OleFont(tahoma);
  EXPECT_EQ(control->put_Font(other), S_OK);
  EXPECT_EQ(control->form().Font().Name, "Tahoma");
  EXPECT_TRUE(control->form().Font().Bold);
  EXPECT_TRUE(control->form().Font().Italic);
  // The description sets no size, so its default arrives, which replaces the 12 set above.
  EXPECT_EQ(control->form().Font().Size, 8);
  EXPECT_EQ(control->putref_Font(nullptr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put("Font", "Arial"), DISP_E_TYPEMISMATCH) << "a name is no font";
  EXPECT_EQ(control->form().Font().Name, "Tahoma");
  other->Release();

  // A font the form cannot show is refused, by the object and by the
  // control, and the form keeps its font.
  const auto putFont = [&](DISPID member, const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text.c_str());
    DISPPARAMS p{&v, &named, 1, 1};
    const HRESULT hr = font->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
    VariantClear(&v);
    return hr;
  };
  // Zero and a negative number both convert well; it is the range that refuses them.
  for (const char* size : {"0", "-3"}) EXPECT_EQ(putFont(DISPID_FONT_SIZE, size), E_INVALIDARG) << size;
  for (const char* name : {"", "  "}) EXPECT_EQ(putFont(DISPID_FONT_NAME, name), E_INVALIDARG);
  EXPECT_EQ(control->form().Font().Name, "Tahoma");
  EXPECT_EQ(control->form().Font().Size, 8);
  ov::FontDescription tiny = tahoma;
  // The same limit reached the other way: the size comes inside a font object, so here the control
  // has to refuse it.
  tiny.size = 0;
  auto* unusable = new ov::OleFont(tiny);
  EXPECT_EQ(control->put_Font(unusable), E_INVALIDARG);
  unusable->Release();
  EXPECT_EQ(control->form().Font().Size, 8);

  // The object outlives the control with the font it had last.
  releaseControl();
  ASSERT_TRUE(ov::ReadFontObject(font, read));
  // The object was fetched while the form had its first font, so it followed the later change to
  // Tahoma.
  EXPECT_EQ(read.name, "Tahoma");
  font->Release();
}

TEST_F(PathShelfControlTest, TypeInformationDescribesEveryMember) {
  UINT count = 0;
  ASSERT_EQ(control->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  // There is a single type description, so 0 is the only index.
  EXPECT_EQ(control->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  ASSERT_EQ(control->GetTypeInfo(0, 0, &info), S_OK);

  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_IPathShelf);
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
  // Each accessor and method on its own, as a container lists them.
  std::map<std::pair<MEMBERID, int>, FUNCDESC> functions;
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
    functions[{f->memid, f->invkind}] = *f;
    // Copying the FUNCDESC copies only its pointer to the parameters, which ends with
    // ReleaseFuncDesc. The single parameter's type is therefore saved in elemdescFunc; for a put
    // the checks below read the value's type there.
    if (f->cParams == 1) functions[{f->memid, f->invkind}].elemdescFunc = f->lprgelemdescParam[0];
    info->ReleaseFuncDesc(f);
  }
  info->ReleaseTypeAttr(attributes);
  // Two functions with the same id and kind would fall together in the map and lower the count.
  EXPECT_EQ(functions.size(), 51u) << "22 gets, 24 puts, the font put by reference, 4 methods";
  EXPECT_EQ(functions.at({pathshelf::kFont, INVOKE_PROPERTYGET}).elemdescFunc.tdesc.vt, VT_DISPATCH);
  EXPECT_TRUE(functions.count({pathshelf::kFont, INVOKE_PROPERTYPUTREF}));
  EXPECT_EQ(functions.at({pathshelf::kCursor, INVOKE_PROPERTYPUT}).elemdescFunc.tdesc.vt, VT_I2);
  EXPECT_FALSE(functions.count({pathshelf::kActive, INVOKE_PROPERTYPUT})) << "read-only";
  EXPECT_FALSE(functions.count({pathshelf::kMsgFile, INVOKE_PROPERTYGET})) << "write-only";
  EXPECT_EQ(functions.at({pathshelf::kExternAddFavorit, INVOKE_FUNC}).cParams, 1);

  BSTR name = nullptr, doc = nullptr;
  // MEMBERID_NIL asks for the interface's own name and help text, not a member's.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_STREQ(name, "IPathShelf");
  EXPECT_STREQ(doc, kIPathShelfHelpText);
  SysFreeString(name);
  SysFreeString(doc);
  // Calls through the type information reach the control.
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none;
  // Invoke takes the instance as an untyped pointer, so the cast must first select the IPathShelf
  // part of the control; the control's own address need not be the same.
  ASSERT_EQ(info->Invoke(static_cast<IPathShelf*>(control), pathshelf::kPixelsPerInch, DISPATCH_PROPERTYGET,
                         &none, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 96);
  info->Release();
}

}  // namespace
