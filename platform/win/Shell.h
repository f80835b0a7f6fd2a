// Handing files to other programs: the shell's "open" (and its other verbs)
// and HTML Help. Neither is performed here; each call is recorded in the
// transcript (kinds Shell and Help) and answers as the original does when the
// named file exists, or with its failure answer when it does not. Also the
// shell's folder browser, answered by the interaction driver.
#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"

// Failure answers of ShellExecute (success is greater than 32).
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;

// Records "<verb> <file> [<parameters>] [in <folder>]" (verb nullptr is
// "open"). A file given as a path must exist (SE_ERR_FNF otherwise); URLs
// ("scheme:...") are taken as they are.
HINSTANCE ShellExecute(HWND owner, const char* operation, const char* file, const char* parameters,
                       const char* directory, INT showCommand);

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_FINDER = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;
constexpr UINT HH_INITIALIZE = 0x001C;
constexpr UINT HH_UNINITIALIZE = 0x001D;

// Records "<command> <file>" (plus the topic or context number the data
// carries) and answers the help window, or nullptr when the help file (the
// part of `file` before "::" or ">") does not exist. HH_CLOSE_ALL closes the
// window; HH_INITIALIZE and HH_UNINITIALIZE answer nullptr.
HWND HtmlHelp(HWND caller, const char* file, UINT command, DWORD_PTR data);
inline HWND HtmlHelpA(HWND caller, const char* file, UINT command, DWORD_PTR data) {
  return HtmlHelp(caller, file, command, data);
}
inline HWND HtmlHelpW(HWND caller, const char* file, UINT command, DWORD_PTR data) {
  return HtmlHelp(caller, file, command, data);
}

// ---- the shell's folder browser -------------------------------------------------------
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 104;
constexpr UINT BFFM_SETSELECTION = WM_USER + 103;

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;
  LPTSTR pszDisplayName = nullptr;
  LPCTSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};
using LPBROWSEINFO = BROWSEINFO*;

// The chosen folder (freed with CoTaskMemFree), or nullptr when cancelled.
// The callback gets BFFM_INITIALIZED with a window that takes
// BFFM_SETSELECTION (lParam: the folder to start at), and BFFM_SELCHANGED
// (lParam: the item list) when the answer selects a folder. The answer must
// be an existing folder.
PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path);
void CoTaskMemFree(void* memory);
