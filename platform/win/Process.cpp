/*
 * Launches programs and tracks them until they end, offering Win32-style process calls on top of
 * posix_spawn and waitpid. A start first turns the command line into a program path and arguments
 * (plan, findProgram, tryProgram), then spawn runs a real child; for a peer file CreateProcess
 * calls startPeer instead. The result is a shared ProcessObject, kept in one process-wide table
 * under its handles, or in a list of running programs without a handle. State is pulled, not
 * pushed: an ending is noticed only when some call runs update on the object. The last part keeps
 * the registries of peer starters and answer receivers.
 */
#include "platform/win/Process.h"

#include "platform/win/FileHandle.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/win/CodePage.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Error.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Path.h"

extern char** environ;

namespace {

// State of one started program, shared by its process and thread handles. Once finished is true it
// stays so, and update no longer touches the object; exitCode is the program's own only from then
// on.
struct ProcessObject {
  std::shared_ptr<ov::PeerProcess> peer;  // a simulated program instead of a real one
  // For a peer this is a made-up id from startPeer, so it must not reach waitpid or kill.
  pid_t pid = 0;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

struct ProcessTable {
  std::map<HANDLE, std::shared_ptr<ProcessObject>> handles;  // process and thread handles
  std::vector<std::shared_ptr<ProcessObject>> unhandled;     // running, no handle left (WinExec)
  // Only ever rises, by 4 for each handle, so a closed handle's value is not given out again and a
  // stale one finds nothing.
  std::uintptr_t nextHandle = 0x3000;
};

ProcessTable& table() {
  static ProcessTable instance;
  return instance;
}

// Turns a waitpid status into one number: exit(3) gives 3, and a death by SIGKILL (9) gives 128 +
// 9 = 137.
DWORD exitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

// Reaps the process when it has ended (or blocks until then).
void update(ProcessObject& p, bool block) {
  // Asking again after the child was reaped would make waitpid fail, and the branch for lost codes
  // would overwrite the real one.
  if (p.finished) return;
  // A peer has no child process to wait for, so block has no effect here and the object is simply
  // asked.
  if (p.peer) {
    if (!p.peer->running()) {
      p.finished = true;
      p.exitCode = p.peer->exitCode();
    }
    return;
  }
  int status = 0;
  pid_t got;
  // A signal may interrupt a blocking wait, hence the retry. With WNOHANG a child that still runs
  // gives 0, which matches neither branch below and leaves the object as it was.
  do got = ::waitpid(p.pid, &status, block ? 0 : WNOHANG);
  while (got < 0 && errno == EINTR);
  if (got == p.pid) {
    p.finished = true;
    p.exitCode = exitCodeOf(status);
  } else if (got < 0) {
    p.finished = true;  // reaped elsewhere: the code is lost
    p.exitCode = 0;
  }
}

// Reaps programs nobody holds a handle to any more, so none stays a zombie.
void reapUnhandled() {
  // No timer drives this; CreateProcess, WinExec and CloseHandle each run it, so an ended program
  // stays in the list until the next of those calls.
  auto& list = table().unhandled;
  for (auto it = list.begin(); it != list.end();) {
    update(**it, false);
    // Erasing yields the next element, so the iterator moves on by itself only when the entry is
    // kept.
    it = (*it)->finished ? list.erase(it) : it + 1;
  }
}

HANDLE newProcessHandle(const std::shared_ptr<ProcessObject>& p) {
  const HANDLE h = reinterpret_cast<HANDLE>(table().nextHandle);
  table().nextHandle += 4;
  table().handles.emplace(h, p);
  return h;
}

// The pointer is borrowed from the table and lasts only as long as some handle or the unhandled
// list holds the object. Null means the value is not a process or thread handle, though it may
// still be a file's.
ProcessObject* findProcess(HANDLE h) {
  const auto it = table().handles.find(h);
  return it == table().handles.end() ? nullptr : it->second.get();
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && ov::utf8EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

// The error matters only while path is empty: it can still say ERROR_ACCESS_DENIED beside a path
// found under the second name.
struct Lookup {
  std::optional<std::string> path;
  DWORD error = ERROR_FILE_NOT_FOUND;
};

// One candidate path: the file itself, or without a ".exe" ending.
Lookup tryProgram(const std::string& candidate) {
  Lookup result;
  std::vector<std::string> names{candidate};
  // For "tool.exe" the names tried are "tool.exe" and then "tool", so a file with the full name
  // wins.
  if (endsWithNoCase(candidate, ".exe")) names.push_back(candidate.substr(0, candidate.size() - 4));
  for (const std::string& name : names) {
    const auto real = ov::findPathNoCase(name);
    if (!real || !ov::isRegularFile(*real)) continue;
    if (::access(real->c_str(), X_OK) != 0 && !ov::readPeerFile(*real)) {
      // Remembered, but the search goes on: the name without the ending may still be runnable. If
      // it is not, the caller learns that a file was there.
      result.error = ERROR_ACCESS_DENIED;
      continue;
    }
    result.path = *real;
    return result;
  }
  return result;
}

Lookup findProgram(const std::string& name) {
  const std::string native = ov::nativePath(name);
  if (native.empty()) return {};
  // A name with a folder is tried in that place only; PATH plays no part.
  if (native.find('/') != std::string::npos) {
    Lookup found = tryProgram(native);
    if (!found.path && found.error == ERROR_FILE_NOT_FOUND) {
      const std::string folder = native.substr(0, native.find_last_of('/'));
      // Tells a missing folder from a missing file. For "/tool" the folder part is empty, meaning
      // the root, and the error stays as it is.
      if (!folder.empty() && !ov::isDirectory(folder)) found.error = ERROR_PATH_NOT_FOUND;
    }
    return found;
  }
  Lookup found = tryProgram(native);  // the current folder
  if (found.path) return found;
  const char* pathVar = std::getenv("PATH");
  std::string_view dirs = pathVar ? pathVar : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    // An empty PATH entry stands for the current folder by Unix custom, and that was already tried
    // above.
    if (dir.empty()) continue;
    Lookup inDir = tryProgram(dir + "/" + native);
    if (inDir.path) return inDir;
    // A refusal in one folder outlasts plain misses in later ones, so a program that exists but
    // may not be run is reported as such, unless a later folder has a usable one.
    if (inDir.error != ERROR_FILE_NOT_FOUND) found.error = inDir.error;
  }
  return found;
}

struct Launch {
  std::string program;
  std::vector<std::string> args;  // without the program
};

// The program and its arguments for CreateProcess / WinExec (see Process.h).
std::optional<Launch> plan(const char* applicationName, const char* commandLine, DWORD& error) {
  const std::string line = commandLine ? commandLine : "";
  Launch launch;
  if (applicationName && *applicationName) {
    const Lookup found = findProgram(applicationName);
    if (!found.path) {
      error = found.error;
      return std::nullopt;
    }
    launch.program = *found.path;
    // The command line's first argument names the program again.
    const auto args = ov::splitCommandLine(line);
    if (!args.empty()) launch.args.assign(args.begin() + 1, args.end());
    return launch;
  }
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) {
    error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  // The quotes fix where the name ends, so there is one lookup and no trying of longer runs.
  if (line[start] == '"') {
    const auto args = ov::splitCommandLine(line);
    const Lookup found = findProgram(args[0]);
    if (!found.path) {
      error = found.error;
      return std::nullopt;
    }
    launch.program = *found.path;
    launch.args.assign(args.begin() + 1, args.end());
    return launch;
  }
  // Unquoted: the first word, then the first two words with the blanks
  // between them, and so on, until a program is found.
  bool first = true;
  // For C:\Program Files\Tool\tool.exe -x the first try is C:\Program (end = 10), the second
  // C:\Program Files\Tool\tool.exe (end = 30), and if that exists, " -x" is left to split into
  // arguments.
  std::size_t end = start;
  while (end < line.size()) {
    // end rests on the blank after the last word, so the blanks must be skipped first; searching
    // from end itself would find the same blank for ever. When only blanks remain, both searches
    // give npos and the loop finishes at the end of the line.
    end = line.find_first_of(" \t", line.find_first_not_of(" \t", end));
    if (end == std::string::npos) end = line.size();
    const Lookup found = findProgram(line.substr(start, end - start));
    if (found.path) {
      launch.program = *found.path;
      launch.args = ov::splitArguments(std::string_view(line).substr(end));
      return launch;
    }
    if (first) error = found.error;  // the first word's failure is the one reported
    first = false;
  }
  return std::nullopt;
}

std::vector<std::string> environmentBlock(const char* block) {
  std::vector<std::string> vars;
  // Each step jumps over a string and its terminator: "A=1\0B=2\0\0" gives A=1 and B=2, and the
  // empty string stops the loop.
  for (const char* p = block; *p; p += std::strlen(p) + 1) vars.emplace_back(p);
  return vars;
}

// Starts the program; the pid, or -1 with error set.
pid_t spawn(const Launch& launch, const char* environment, const char* currentDirectory, DWORD& error) {
  // By convention argv[0] is the program itself, here as the path that was found.
  std::vector<std::string> argvStrings{launch.program};
  argvStrings.insert(argvStrings.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  // These pointers lead into argvStrings, which must not grow or change from here until
  // posix_spawn returns; the same holds for envp and envStrings.
  for (std::string& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A program started with this process's environment shares its home
  // folder, and with it the registry and the user's files, as programs on
  // one machine share them.
  std::vector<std::string> envStrings;
  if (environment) {
    // A caller's block is passed on as it stands, with no OV_HOME added.
    envStrings = environmentBlock(environment);
  } else {
    // Any inherited OV_HOME is left out so that the entry added below is the only one the child
    // sees.
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "OV_HOME=", 8) != 0) envStrings.emplace_back(*e);
    envStrings.push_back("OV_HOME=" + ov::services().homeDir());
  }
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string folder;
  if (currentDirectory && *currentDirectory) {
    const auto real = ov::findPathNoCase(currentDirectory);
    // Checked before the start so that a bad folder gets its own error; this early return has to
    // release the file actions itself.
    if (!real || !ov::isDirectory(*real)) {
      posix_spawn_file_actions_destroy(&actions);
      error = ERROR_PATH_NOT_FOUND;  // ERROR_DIRECTORY on the original; the same meaning here
      return -1;
    }
    folder = *real;
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A child inherits the signal mask of the calling thread. Starting it with an empty one keeps
  // signals blocked here from staying blocked there.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, launch.program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns the error number rather than setting errno, so rc is what gets
    // translated.
    error = ov::errorFromErrno(rc);
    return -1;
  }
  return pid;
}

void record(const char* what, const Launch& launch) {
  std::string text = std::string(what) + " " + launch.program;
  // The brackets show where each argument begins and ends, so one with a blank in it can be told
  // from two: tool [a b] against tool [a] [b].
  for (const std::string& a : launch.args) text += " [" + a + "]";
  ov::transcript().record(ov::TranscriptKind::Shell, text);
}

// Keys are upper-cased by every user of this map, which makes program names match in any case.
// Being a function's static, the map exists even when a starter is registered during static
// initialization.
std::map<std::string, ov::PeerStarter>& peerStarters() {
  static std::map<std::string, ov::PeerStarter> map;
  return map;
}

// Starts the simulation a peer file names; false with error set.
bool startPeer(const ov::PeerFile& file, const Launch& launch, const std::shared_ptr<ProcessObject>& process,
               DWORD& error) {
  const auto starter = peerStarters().find(ov::utf8Upper(file.name));
  if (starter == peerStarters().end()) {
    error = ERROR_BAD_FORMAT;
    return false;
  }
  // Each start takes a process id and the next number as thread id: 0x10000 and 0x10001, then
  // 0x10004 and 0x10005. A start that fails uses up its numbers too.
  static DWORD nextId = 0x10000;
  ov::PeerStart start{file, launch.args, nextId, nextId + 1};
  nextId += 4;
  // Cleared so that a value left by some earlier call is not taken for the starter's reason; if it
  // is still zero after a failure, ERROR_BAD_FORMAT is reported.
  SetLastError(ERROR_SUCCESS);
  process->peer = starter->second(start);
  if (!process->peer) {
    error = GetLastError() ? GetLastError() : ERROR_BAD_FORMAT;
    return false;
  }
  process->pid = static_cast<pid_t>(start.processId);
  return true;
}

}  // namespace

BOOL CreateProcess(const char* applicationName, const char* commandLine, LPSECURITY_ATTRIBUTES,
                   LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment, const char* currentDirectory,
                   LPSTARTUPINFO, LPPROCESS_INFORMATION processInfo) {
  reapUnhandled();
  DWORD error = ERROR_SUCCESS;
  const auto launch = plan(applicationName, commandLine, error);
  if (!launch) {
    SetLastError(error);
    return FALSE;
  }
  auto process = std::make_shared<ProcessObject>();
  if (const auto peer = ov::readPeerFile(launch->program)) {
    if (!startPeer(*peer, *launch, process, error)) {
      SetLastError(error);
      return FALSE;
    }
  } else {
    process->pid = spawn(*launch, static_cast<const char*>(environment), currentDirectory, error);
    if (process->pid < 0) {
      SetLastError(error);
      return FALSE;
    }
  }
  const pid_t pid = process->pid;
  record("CreateProcess", *launch);
  // Without a place for handles the caller can never close any, so the object goes straight to the
  // list that reapUnhandled works through.
  if (!processInfo) {
    table().unhandled.push_back(process);
    return TRUE;
  }
  // Two separate handles to one object; the object leaves the table only after both are closed.
  processInfo->hProcess = newProcessHandle(process);
  processInfo->hThread = newProcessHandle(process);
  processInfo->dwProcessId = static_cast<DWORD>(pid);
  // On Linux the main thread's id equals the pid. A peer's is pid + 1, matching the thread id
  // startPeer gave it.
  processInfo->dwThreadId = static_cast<DWORD>(pid) + (process->peer ? 1 : 0);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  ProcessObject* p = findProcess(handle);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (p->peer) {
    update(*p, false);
    if (p->finished) return WAIT_OBJECT_0;
    // A simulated program ends only when told to: waiting for ever would hang.
    if (milliseconds != INFINITE) return WAIT_TIMEOUT;
    SetLastError(ERROR_TIMEOUT);
    return WAIT_FAILED;
  }
  // Taken out first because INFINITE is also a plain number of milliseconds, about 49.7 days,
  // which the deadline below would otherwise count.
  if (milliseconds == INFINITE) {
    update(*p, true);
    return WAIT_OBJECT_0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // Polls about every 2 ms, sleeping less when the deadline is nearer. The state is checked before
  // the clock, so a wait of 0 still looks once and reports a program that has already ended.
  for (;;) {
    update(*p, false);
    if (p->finished) return WAIT_OBJECT_0;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(2)));
  }
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  ProcessObject* p = findProcess(process);
  if (!p || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  update(*p, false);
  *exitCode = p->finished ? p->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  ProcessObject* p = findProcess(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Picks up an ending nobody has noticed yet, so that a program which ended by itself keeps its
  // own exit code and is refused below.
  update(*p, false);
  if (p->finished) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (p->peer) {
    p->peer->terminate(exitCode);
    // Marked here rather than left to update, which would take the peer's own exitCode() in place
    // of the caller's.
    p->finished = true;
    p->exitCode = exitCode;
    return TRUE;
  }
  ::kill(p->pid, SIGKILL);
  // Reaps the killed child at once and sets finished. It also stores 137 for the SIGKILL, which is
  // why the caller's code must be written after it.
  update(*p, true);
  p->exitCode = exitCode;
  return TRUE;
}

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
  ProcessObject* p = findProcess(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (p->peer) return p->peer->waitForInputIdle(milliseconds);
  return 0;
}

BOOL CloseHandle(HANDLE handle) {
  auto& handles = table().handles;
  const auto it = handles.find(handle);
  // Process handles and file handles share this call; whatever the table does not know is passed
  // on as a file handle.
  if (it == handles.end()) return ov::closeFileHandle(handle) ? TRUE : FALSE;
  // This copy keeps the object alive past the erase and is counted below. Closing the first of two
  // handles leaves a count of 2; closing the second leaves 1, so a program still running moves to
  // the unhandled list and can be reaped later.
  std::shared_ptr<ProcessObject> process = it->second;
  handles.erase(it);
  if (process.use_count() == 1 && !process->finished) table().unhandled.push_back(process);
  reapUnhandled();
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

UINT WinExec(const char* commandLine, UINT) {
  reapUnhandled();
  DWORD error = ERROR_SUCCESS;
  const auto launch = plan(nullptr, commandLine, error);
  // Failure is told through the return value alone, so the error code itself is the answer and the
  // last error is not set here.
  if (!launch) return error;
  const pid_t pid = spawn(*launch, nullptr, nullptr, error);
  if (pid < 0) return error;
  record("WinExec", *launch);
  auto process = std::make_shared<ProcessObject>();
  process->pid = pid;
  table().unhandled.push_back(process);
  return 33;
}

namespace ov {

// A second registration under the same name, in any case, replaces the first.
void registerPeerProgram(const std::string& name, PeerStarter starter) {
  peerStarters()[utf8Upper(name)] = std::move(starter);
}

void unregisterPeerProgram(const std::string& name) { peerStarters().erase(utf8Upper(name)); }

namespace {
// Kept in order of registration, so the newest receiver is at the back, where deliverPeerAnswer
// takes it.
std::vector<std::pair<int, PeerAnswerReceiver>>& answerReceivers() {
  static std::vector<std::pair<int, PeerAnswerReceiver>> list;
  return list;
}
}  // namespace

int addPeerAnswerReceiver(PeerAnswerReceiver receiver) {
  // Ids start at 1 and are not reused, so removing the same id twice does nothing the second time.
  static int nextId = 1;
  answerReceivers().emplace_back(nextId, std::move(receiver));
  return nextId++;
}

void removePeerAnswerReceiver(int id) {
  auto& list = answerReceivers();
  std::erase_if(list, [id](const auto& r) { return r.first == id; });
}

bool deliverPeerAnswer(const std::string& answer, std::string& error) {
  if (answerReceivers().empty()) {
    error = "no outside program waits for an answer";
    return false;
  }
  // A copy, because the receiver may add or remove receivers while it runs, and that could move or
  // destroy the list's own function in the middle of the call.
  const PeerAnswerReceiver receiver = answerReceivers().back().second;
  return receiver(answer, error);
}

}  // namespace ov
