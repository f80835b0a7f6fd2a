/*
 * Checks how byte counts are worded and that a refused operator new leaves its size to be read
 * afterwards. The refusal checks share process-wide state, the noted size and the new handler, so
 * their order matters.
 */
#include "platform/base/MemoryRequests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {

// More than any machine's address space: the request fails at once, without
// touching memory.
constexpr std::size_t kBeyondAddressSpace = std::size_t{3} << 48;

TEST(MemoryRequestsTest, SizesReadAsAUserReadsThem) {
  const struct {
    // Units step by 1024 and the decimal sign is a comma: 3584 / 1024 is "3,5 KB", and 3 << 48 is
    // 768 times 2^40.
    std::size_t bytes;
    const char* text;
  } cases[] = {{0, "0 Byte"},
               {1023, "1023 Byte"},
               {1024, "1 KB"},
               {3584, "3,5 KB"},
               {640u << 20, "640 MB"},
               {(std::size_t{5} << 30) + (std::size_t{1} << 29), "5,5 GB"},
               {std::size_t{12} << 30, "12 GB"},
               {kBeyondAddressSpace, "768 TB"}};
  for (const auto& c : cases) EXPECT_EQ(ov::memorySizeText(c.bytes), c.text) << c.bytes;
}

TEST(MemoryRequestsTest, ARefusedRequestIsNotedWithItsSizeAndTheNewHandlerStillRuns) {
  if (!ov::operatorNewNotesRefusals()) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
  ov::clearRefusedMemoryRequest();
  // The volatile pointer keeps the compiler from dropping the unused allocation.
  void* volatile small = ::operator new(64);
  ::operator delete(small);
  EXPECT_EQ(ov::refusedMemoryRequest(), 0u);
  EXPECT_THROW(static_cast<void>(::operator new(kBeyondAddressSpace)), std::bad_alloc);
  EXPECT_EQ(ov::refusedMemoryRequest(), kBeyondAddressSpace);
  // The extra 8 bytes tell this note from the one before.
  EXPECT_THROW(static_cast<void>(::operator new[](kBeyondAddressSpace + 8)), std::bad_alloc);
  EXPECT_EQ(ov::refusedMemoryRequest(), kBeyondAddressSpace + 8);

  EXPECT_THROW(
      static_cast<void>(::operator new (kBeyondAddressSpace, std::align_val_t{std::size_t{1} << 21})),
      std::bad_alloc);
  EXPECT_EQ(ov::refusedMemoryRequest(), kBeyondAddressSpace);
  void* volatile aligned = ::operator new (100, std::align_val_t{4096});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 4096, 0u);
  ::operator delete (aligned, std::align_val_t{4096});

  // A new handler is asked each time until it gives up, as the standard's
  // operator new does.
  static int calls = 0;
  calls = 0;
  std::set_new_handler([] {
    // The first call returns and the request is tried again; the second removes the handler, so
    // the next failure throws. That makes two calls.
    if (++calls == 2) std::set_new_handler(nullptr);
  });
  ov::clearRefusedMemoryRequest();
  EXPECT_THROW(static_cast<void>(::operator new(kBeyondAddressSpace)), std::bad_alloc);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ov::refusedMemoryRequest(), kBeyondAddressSpace);
  // The no-throw form answers null, and notes the size too.
  ov::clearRefusedMemoryRequest();
  // The handler has removed itself by now, so this request fails without one.
  EXPECT_EQ(::operator new(kBeyondAddressSpace, std::nothrow), nullptr);
  EXPECT_EQ(ov::refusedMemoryRequest(), kBeyondAddressSpace);
}

}  // namespace
