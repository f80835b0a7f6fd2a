// Handing files to other programs: the shell's "open" (and its other verbs)
// and HTML Help. Neither is performed here; each call is recorded in the
// transcript (kinds Shell and Help) and answers as the original does when the
// named file exists, or with its failure answer when it does not.
#pragma once

#include "platform/win/WinTypes.h"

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
