// CFileDialog (open and save) and the shell's folder browser, answered by
// the interaction driver's file dialog (a script's @file line; @file alone
// cancels). Both are recorded in the transcript.
//
// A chosen name without an extension gets the default extension. With
// OFN_FILEMUSTEXIST (open) a missing file, and with OFN_PATHMUSTEXIST a
// missing folder, is refused with a message box and the dialog asks again;
// with OFN_OVERWRITEPROMPT (save) an existing file needs a Yes to the
// question whether to replace it, and a No asks again.
#pragma once

#include <string>

#include "platform/mfc/Dialog.h"
#include "platform/win/Shell.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  LPCTSTR lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;
  LPTSTR lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  LPTSTR lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  LPCTSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // filter: pairs "Description|pattern|", ended by a second '|'.
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);

  // IDOK with a chosen path, IDCANCEL when the user cancels.
  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return FALSE; }

  OPENFILENAME m_ofn;

 private:
  BOOL open_;
  CString defaultExtension_;
  CString fileName_;
  CString filter_;
  std::string path_;
  std::string title_;
};
