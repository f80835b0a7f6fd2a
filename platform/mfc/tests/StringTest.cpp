#include "platform/mfc/String.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/Resources.h"

namespace {

TEST(StringTest, FormatTakesStringsDirectlyAndFollowsPrintf) {
  CString name("Höhe");
  std::string unit = "m";
  CString s;
  s.Format("%s = %.2f %s (%d/%05.1f)", name, 1234.5, unit, -7, 3.14159);
  EXPECT_EQ(s, "Höhe = 1234.50 m (-7/003.1)");
  s.AppendFormat("%c%x", '!', 255);
  EXPECT_EQ(s, "Höhe = 1234.50 m (-7/003.1)!ff");
  // Long results are not cut.
  s.Format("%0300d", 1);
  EXPECT_EQ(s.GetLength(), 300);
  EXPECT_EQ(s.Right(2), "01");
}

TEST(StringTest, ExtractionClampsToTheString) {
  const CString s("abcdef");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(99), "abcdef");
  EXPECT_EQ(s.Mid(4), "ef");
  EXPECT_EQ(s.Mid(2, 2), "cd");
  EXPECT_EQ(s.Mid(5, 10), "f");
  EXPECT_EQ(s.Mid(10), "");
  EXPECT_EQ(s.Mid(-3, 2), "ab");
  EXPECT_EQ(s.GetAt(10), '\0');
}

TEST(StringTest, SearchingAndReplacing) {
  CString s("a;b;;c");
  EXPECT_EQ(s.Find(';'), 1);
  EXPECT_EQ(s.Find(';', 2), 3);
  EXPECT_EQ(s.Find(";;"), 3);
  EXPECT_EQ(s.Find("x"), -1);
  EXPECT_EQ(s.Find(';', 99), -1);
  EXPECT_EQ(s.ReverseFind(';'), 4);
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.Replace(";", ", "), 3);
  EXPECT_EQ(s, "a, b, , c");
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Remove(' '), 3);
  EXPECT_EQ(s, "a,b,,c");
  s.Insert(1, "++");
  s.Delete(0, 1);
  EXPECT_EQ(s, "++,b,,c");
}

TEST(StringTest, TokenizeSkipsEmptyTokens) {
  const CString s(";a;;bc;");
  int pos = 0;
  EXPECT_EQ(s.Tokenize(";", pos), "a");
  EXPECT_EQ(s.Tokenize(";", pos), "bc");
  EXPECT_EQ(s.Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(StringTest, TrimmingBlanksAndGivenCharacters) {
  CString s(" \t x y \r\n");
  EXPECT_EQ(CString(s).TrimLeft(), "x y \r\n");
  EXPECT_EQ(CString(s).TrimRight(), " \t x y");
  EXPECT_EQ(s.Trim(), "x y");
  EXPECT_EQ(CString("--x--").Trim('-'), "x");
  EXPECT_EQ(CString("(x)").Trim("()"), "x");
  EXPECT_EQ(CString("   ").Trim(), "");
}

TEST(StringTest, CaseFollowsTheWindows1252Rules) {
  EXPECT_EQ(CString("straße größe äöü é").MakeUpper(), "STRAßE GRÖßE ÄÖÜ É");
  EXPECT_EQ(CString("ÄÖÜ ŠŽ ABC").MakeLower(), "äöü šž abc");
  EXPECT_EQ(CString("Müller").CompareNoCase("MÜLLER"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("b").Compare("a"), 0);
  EXPECT_LT(CString("B").Compare("a"), 0);  // byte order, case counts
  EXPECT_EQ(CString("aäb").MakeReverse(), "bäa");
}

TEST(StringTest, BufferAccessTakesTheWrittenLength) {
  CString s("old");
  char* buffer = s.GetBuffer(10);
  std::strcpy(buffer, "new text");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "new text");
  buffer = s.GetBuffer(0);
  buffer[3] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "new");
  std::memcpy(s.GetBufferSetLength(5), "12345", 5);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "12");
}

TEST(StringTest, LoadStringUsesTheCurrentModuleFirst) {
  ov::mfc::clearResources();
  auto* module = reinterpret_cast<HINSTANCE>(0x1000);
  ov::mfc::setStringResource(7, "program");
  ov::mfc::setStringResource(7, "module", module);
  ov::mfc::setStringResource(8, "only in module", module);
  CString s;
  EXPECT_TRUE(s.LoadString(7));
  EXPECT_EQ(s, "program");
  EXPECT_TRUE(s.LoadString(8));
  EXPECT_EQ(s, "only in module");
  AfxSetResourceHandle(module);
  EXPECT_TRUE(s.LoadString(7));
  EXPECT_EQ(s, "module");
  EXPECT_FALSE(s.LoadString(9));
  EXPECT_TRUE(s.IsEmpty());
  s.Format(8u);
  EXPECT_EQ(s, "only in module");
  ov::mfc::clearResources();
}

}  // namespace
