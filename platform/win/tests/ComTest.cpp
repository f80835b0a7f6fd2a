/*
 * Exercises class registration and object creation with a counting object and factory, then the
 * texts and error information carried by COM errors. The factory makes each object and hands its
 * only reference to the caller. The tests watch a shared alive counter to prove that objects are
 * deleted, and the factory's own counters to see who holds it and who was asked to create.
 * Registrations are revoked before a test ends because the factories live on its stack.
 */
#include "platform/win/Com.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/Error.h"

namespace ov {
namespace {

constexpr CLSID kClass{0x16AA0B9E, 0x79AC, 0x43B5, {0x86, 0xCA, 0xAB, 0x96, 0x1F, 0xBE, 0xED, 0x5F}};
constexpr IID kOtherIid{0x5DE90358, 0x4D0B, 0x4FA1, {0xBA, 0x3E, 0xC9, 0x1B, 0xBA, 0x86, 0x3F, 0x32}};

// A runnable object that counts its references and the Run calls it gets.
class Thing final : public IRunnableObject {
 public:
  // The counter belongs to the test and must outlive the object, whose last Release still writes
  // to it.
  explicit Thing(int* alive, HRESULT runAnswer) : alive_(alive), runAnswer_(runAnswer) { ++*alive_; }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Other ids, such as kOtherIid, are refused with a null result, which lets a test fail a
    // creation after the object has been made.
    if (iid == IID_IUnknown || iid == IID_IRunnableObject) {
      *object = static_cast<IRunnableObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ == 0) {
      --*alive_;
      delete this;
      // Returns a literal 0 because refs_ is gone once the object has deleted itself.
      return 0;
    }
    return refs_;
  }
  HRESULT Run(void*) override {
    // Set whatever the answer is, so IsRunning tells that Run was called, not that it succeeded.
    running_ = true;
    return runAnswer_;
  }
  BOOL IsRunning() override { return running_; }

 private:
  // Private, so an object can't be put on the stack or deleted from outside; Release is the way to
  // end it.
  ~Thing() = default;
  int* alive_;
  HRESULT runAnswer_;
  // Starts at 1, the reference of whoever called new.
  ULONG refs_ = 1;
  bool running_ = false;
};

class ThingFactory final : public IClassFactory {
 public:
  explicit ThingFactory(int* alive, HRESULT runAnswer = S_OK) : alive_(alive), runAnswer_(runAnswer) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Never deletes, since the factory is a local variable of the test. With refs starting at 0, the
  // count is exactly the number of references others hold.
  ULONG Release() override { return --refs; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    // Refused before anything is counted or made, so created and the alive counter stay as they
    // were.
    if (outer) return CLASS_E_NOAGGREGATION;
    ++created;
    auto* thing = new Thing(alive_, runAnswer_);
    // On success the count goes from 1 to 2 and the Release below leaves 1 for the caller. If the
    // interface is refused it goes from 1 to 0, and that same Release deletes the object.
    const HRESULT hr = thing->QueryInterface(iid, object);
    thing->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  ULONG refs = 0;
  int created = 0;

 private:
  int* alive_;
  HRESULT runAnswer_;
};

TEST(ComTest, CreatesThroughTheRegisteredFactoryInEveryContextAsked) {
  int alive = 0;
  ThingFactory factory(&alive);
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  // The registration holds one reference to the factory until it is revoked.
  EXPECT_EQ(factory.refs, 1u);
  EXPECT_TRUE(isClassRegistered(kClass));

  IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
  ASSERT_EQ(CoCreateInstance(kClass, nullptr, 0x17, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(OleRun(object), S_OK);
  IRunnableObject* runnable = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&runnable)), S_OK);
  // True only because OleRun reached Run on this same object; the flag starts out false.
  EXPECT_TRUE(runnable->IsRunning());
  // Both references must go, the one from QueryInterface and the one from CoCreateInstance, before
  // alive can fall to 0.
  runnable->Release();
  object->Release();
  EXPECT_EQ(alive, 0);

  // In-process only: the local server does not serve it.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  // The pointer still held the address of the released object, so this shows that a failed
  // creation clears it.
  EXPECT_EQ(object, nullptr);
  // The factory's own refusals reach the caller unchanged.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, kOtherIid, reinterpret_cast<void**>(&object)),
            E_NOINTERFACE);
  // The factory did make an object for the refused interface; 0 shows it was deleted again.
  EXPECT_EQ(alive, 0);
  // The factory serves here merely as a non-null outer object.
  EXPECT_EQ(CoCreateInstance(kClass, &factory, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            CLASS_E_NOAGGREGATION);

  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(factory.refs, 0u);
  EXPECT_FALSE(isClassRegistered(kClass));
  // A cookie works once; revoking it again is an error and leaves the factory's count alone.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  // The class is no longer registered either, yet the missing result pointer decides the answer.
  EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
}

TEST(ComTest, TheNewestRegistrationAnswersUntilRevoked) {
  int alive = 0;
  // Different Run answers tell the two factories' objects apart: S_OK from the first, E_FAIL from
  // the second.
  ThingFactory first(&alive), second(&alive, E_FAIL);
  DWORD c1 = 0, c2 = 0;
  ASSERT_EQ(CoRegisterClassObject(kClass, &first, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &c1), S_OK);
  ASSERT_EQ(CoRegisterClassObject(kClass, &second, CLSCTX_ALL, REGCLS_MULTIPLEUSE, &c2), S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(second.created, 1);
  // A server that fails to start is reported by OleRun.
  EXPECT_EQ(OleRun(object), E_FAIL);
  object->Release();
  ASSERT_EQ(CoRevokeClassObject(c2), S_OK);
  ASSERT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  // Exactly 1 also proves that the first factory was not asked while the second was registered.
  EXPECT_EQ(first.created, 1);
  object->Release();
  ASSERT_EQ(CoRevokeClassObject(c1), S_OK);
  EXPECT_EQ(alive, 0);
}

TEST(ComTest, ErrorMessagesFollowTheSystemTextsAndTheirFallbacks) {
  // Codes above 0x80040200 without a system text are numbered by their distance from it:
  // 0x80040203 gives 3, and 0x8004FFFF gives 0xFFFF - 0x200 = 65023. The base itself has distance
  // 0 and gets the unknown text, as does a code outside that range.
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {0x80004003u, "Invalid pointer"},
      {0x80004005u, "Unspecified error"},
      {0x80070057u, "The parameter is incorrect."},  // a Win32 code in the HRESULT form
      {0x8007000Eu, "Not enough memory resources are available to complete this operation."},
      {0x80040154u, "Class not registered"},
      {0x80020009u, "Exception occurred."},
      {0x80040203u, "IDispatch error #3"},
      {0x8004FFFFu, "IDispatch error #65023"},
      {0x80040200u, "Unknown error 0x80040200"},
      {0x8000FFFEu, "Unknown error 0x8000FFFE"},
  };
  for (const auto& c : cases) {
    const _com_error error(static_cast<HRESULT>(c.code));
    EXPECT_STREQ(error.ErrorMessage(), c.text) << std::hex << c.code;
  }
  try {
    _com_issue_error(E_POINTER);
    FAIL() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
    EXPECT_TRUE(e.Source().empty());
  }
}

TEST(ComTest, FormatMessageWritesTheSystemLineWithItsLineEnd) {
  char buffer[64];
  const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                0x80004002u, 0, buffer, sizeof buffer, nullptr);
  // The returned length counts the line end but not the terminator: 27 characters of text plus 2
  // make 29.
  EXPECT_EQ(std::string(buffer, n), "No such interface supported\r\n");
  // Ten bytes can't hold the message, so nothing is reported as written and the reason is left in
  // GetLastError.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 10, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // _com_error has a numbered fallback for codes in this range; FormatMessage has none and fails.
  EXPECT_EQ(
      FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x8004FFF0u, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

}  // namespace
TEST(ComTest, ErrorInfoReachesTheErrorRaisedForTheCall) {
  IErrorInfo* info = ov::makeErrorInfo("Graphics program", "No document is open.");
  SetErrorInfo(0, info);
  // Drops the creator's reference at once; the thread's error slot keeps the object alive until
  // the raise below collects it.
  info->Release();
  try {
    _com_issue_errorex(E_FAIL, nullptr, IID_IUnknown);
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), E_FAIL);
    EXPECT_EQ(error.Source(), "Graphics program");
    EXPECT_EQ(error.Description(), "No document is open.");
  }
  // Taken once: the next error of the thread carries none.
  try {
    _com_issue_errorex(E_POINTER, nullptr, IID_IUnknown);
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
    EXPECT_TRUE(error.Source().empty());
  }
}

}  // namespace ov
