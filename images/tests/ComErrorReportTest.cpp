/*
 * Checks the text built from a COM error, first with the built-in labels and then with labels read
 * from a message file.
 */
#include "images/photoshop/ComErrorReport.h"

#include <gtest/gtest.h>

#include "images/ImageTexts.h"
#include "platform/win/Com.h"
#include "testing/TestSupport.h"

namespace ov::images {
namespace {

// The error number is printed in lower-case hex, while the system's fallback message has its own
// upper-case form. 0x80040205 lies in the IDispatch range that starts at 0x80040200, hence "#5";
// 0x8000FFF0 lies outside it. Source and description appear together as soon as one of them is
// given, even if the other is empty.
TEST(ComErrorReportTest, TitleLineWithItsFallbacksAndTheErrorInformation) {
  const struct {
    _com_error error;
    const char* text;
  } cases[] = {
      {_com_error(E_POINTER), "Error 80004003: Invalid pointer"},
      {_com_error(static_cast<HRESULT>(0x80040205u)), "Error 80040205: IDispatch error #5"},
      {_com_error(static_cast<HRESULT>(0x8000FFF0u)), "Error 8000fff0: Unknown error 0x8000FFF0"},
      {_com_error(E_FAIL, "Adobe Photoshop", "No document is open."),
       "Error 80004005: Unspecified error\nSource: Adobe Photoshop\nDescription: No document is open."},
      {_com_error(E_FAIL, "", "only a description"),
       "Error 80004005: Unspecified error\nSource: \nDescription: only a description"},
  };
  const ImageTexts compiled;
  for (const auto& c : cases) EXPECT_EQ(comErrorText(compiled, c.error), c.text);

  // The labels come from the text file.
  test::ScratchFolder home;
  // Only the two labels used by this error are replaced; "Description" is not in the file and
  // keeps its built-in text.
  test::writeBytes(home / "Picturemaker.msg", "[SETTINGS_MSG]\r\nError=Fehler\r\nErrorSource=Quelle\r\n");
  const ImageTexts read(home / "Picturemaker.msg");
  EXPECT_EQ(comErrorText(read, _com_error(E_FAIL, "PS", "")),
            "Fehler 80004005: Unspecified error\nQuelle: PS\nDescription: ");
}

}  // namespace
}  // namespace ov::images
