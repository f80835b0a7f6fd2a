// Starting and waiting for other programs. Programs really run (posix_spawn);
// each start is also recorded in the transcript (kind Shell).
//
// A peer file (PeerFile.h) does not run as a program of its own: the
// simulation registered under its name runs inside this process, with a
// process and a primary thread id of its own (the start is recorded all
// the same). A peer file needs no execute permission.
//
// Finding the program: with an application name, that file; without one, the
// command line's first argument, and when that is not quoted and not found,
// successively longer runs of its blank-separated words (so an unquoted
// "C:\Program Files\Tool\tool.exe" is found as the system finds it). A name
// without a folder is looked for in the current folder, then along PATH. A
// name ending in ".exe" also finds the file without that ending. The program
// gets the rest of the command line split by the C runtime's rules
// (CommandLine.h) as its arguments.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/PeerFile.h"
#include "platform/win/WinTypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD DETACHED_PROCESS = 0x00000008;
constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFO {
  DWORD cb = sizeof(STARTUPINFO);
  char* lpReserved = nullptr;
  char* lpDesktop = nullptr;
  char* lpTitle = nullptr;
  DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0;
  DWORD dwXCountChars = 0, dwYCountChars = 0, dwFillAttribute = 0;
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
  WORD cbReserved2 = 0;
  BYTE* lpReserved2 = nullptr;
  HANDLE hStdInput = nullptr, hStdOutput = nullptr, hStdError = nullptr;
};
using STARTUPINFOA = STARTUPINFO;
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts a program (see above). environment is a block of "NAME=value"
// strings ended by an empty one (nullptr: this process's environment);
// currentDirectory nullptr keeps this process's folder. Both handles in
// processInfo must be closed with CloseHandle. FALSE with the last error
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_BAD_FORMAT) when the program cannot be started.
BOOL CreateProcess(const char* applicationName, const char* commandLine,
                   LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, LPVOID environment, const char* currentDirectory,
                   LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInfo);

// WAIT_OBJECT_0 once the process (of a process or thread handle) has ended,
// WAIT_TIMEOUT when it still runs after `milliseconds` (INFINITE waits),
// WAIT_FAILED for a handle that is not a process's.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The exit code, or STILL_ACTIVE while the process runs. A process ended by
// a signal reports 128 + the signal number.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Ends the process at once; its exit code becomes exitCode.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// A real program here never waits for input, so the answer is at once 0; a
// simulated one answers for itself (WAIT_FAILED for a handle that is not a
// process's).
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
// Closes a process or thread handle (the program itself goes on running),
// or a file handle of CreateFile (FileHandle.h).
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentProcessId();

// Starts a program from a command line and does not wait. The answer is
// greater than 31 on success, otherwise ERROR_FILE_NOT_FOUND (2),
// ERROR_PATH_NOT_FOUND (3), ERROR_ACCESS_DENIED (5) or ERROR_BAD_FORMAT (11).
UINT WinExec(const char* commandLine, UINT showCommand);

namespace ov {

// A simulated program started from a peer file.
class PeerProcess {
 public:
  virtual ~PeerProcess() = default;
  // What WaitForInputIdle answers: 0 once the program has handled its
  // input, WAIT_TIMEOUT, or WAIT_FAILED with the last error set.
  virtual DWORD waitForInputIdle(DWORD milliseconds) = 0;
  virtual bool running() const = 0;
  virtual DWORD exitCode() const { return 0; }
  virtual void terminate(DWORD exitCode) = 0;
};

struct PeerStart {
  PeerFile file;
  std::vector<std::string> args;
  DWORD processId = 0;
  DWORD threadId = 0;  // its primary (user-interface) thread
};
// Starts the simulation; nullptr (with the last error set) when it does not start.
using PeerStarter = std::function<std::shared_ptr<PeerProcess>(const PeerStart&)>;
void registerPeerProgram(const std::string& name, PeerStarter starter);
void unregisterPeerProgram(const std::string& name);

// A reply of the user to a running simulated program (a script's @answer met
// while a modal dialog waits on it) goes to the newest receiver; false with
// error when there is none or it cannot act on the reply.
using PeerAnswerReceiver = std::function<bool(const std::string& answer, std::string& error)>;
int addPeerAnswerReceiver(PeerAnswerReceiver receiver);
void removePeerAnswerReceiver(int id);
bool deliverPeerAnswer(const std::string& answer, std::string& error);

}  // namespace ov
