// ovhost: the console host. Opens (or creates) a drawing, loads modules,
// runs a script of command-line input and dialog answers, prints the
// command line as a user would see it and saves the drawing.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ovhost/CommandLinePrinter.h"
#include "platform/base/HomeDir.h"
#include "platform/base/LargePages.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/base/Transcript.h"
#include "platform/base/TranscriptKeeping.h"
#include "platform/cad/app/CommandLine.h"
#include "platform/cad/app/ModuleManager.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/CommandLineInput.h"
#include "platform/cad/ed/Documents.h"
#include "platform/cad/ed/HostCommands.h"
#include "platform/peers/sketchup/SimulatedSketchUp.h"
#include "platform/win/Module.h"

namespace {

const char* const kUsage =
    "usage: ovhost [--home DIR] [--load MODULE]... [--script FILE] [--answers FILE] [--calls] "
    "[-o OUT.dxf] DRAWING.dxf\n"
    "\n"
    "Opens DRAWING.dxf (a missing file starts a new drawing of that name), loads the\n"
    "modules, runs the script and saves the drawing to OUT.dxf (default: DRAWING.dxf).\n"
    "\n"
    "  --home DIR       the host's home folder (registry file, user INI folder, support\n"
    "                   folder, product settings); default $OV_HOME or ~/.ovhortavo\n"
    "  --load MODULE    loads a module by name or path before the script runs; names\n"
    "                   are looked for next to ovhost and in the build's module folder\n"
    "  --script FILE    command-line input, one input per line: command names, points\n"
    "                   x,y[,z], numbers, keywords, an empty line for Enter, LISP such\n"
    "                   as (arxload \"name\"), '^C' for Escape, '#1A' or '#1A@x,y' to\n"
    "                   pick the entity with handle 1A; blanks separate inputs as in\n"
    "                   the host's scripts except at text prompts; lines starting with\n"
    "                   ';' are comments; '@' lines answer dialogs, message boxes, file\n"
    "                   dialogs and drags (see the README)\n"
    "  --answers FILE   a second script read after the first one (typically '@' lines\n"
    "                   kept apart from the commands)\n"
    "  --calls          also prints the platform calls the stand-ins record, as\n"
    "                   '[Call] ...' lines (tool-tip texts, icon sets of commands,\n"
    "                   outside programs started, ...)\n"
    "  -o OUT.dxf       where to save the drawing\n"
    "\n"
    "A save writes a temporary file and renames it over the drawing, so a failed\n"
    "save leaves the drawing as it was; the first save over an existing drawing\n"
    "keeps the previous file as NAME.bak.\n"
    "\n"
    "Exit status: 0 when the whole script ran and the drawing was saved; 1 when the\n"
    "script failed (it ran out of answers, named a command or module that does not\n"
    "exist, hit a LISP error or a failing command; the drawing is then not saved),\n"
    "or the drawing could not be read or written; 2 for bad arguments (a home\n"
    "folder that is a file or a device, or cannot be made) or an unreadable\n"
    "script; 3 when all went well but the drawing was damaged and had to be\n"
    "repaired while reading it (the repairs are listed on stderr).\n";

struct Options {
  std::string home;
  std::vector<std::string> modules;
  std::vector<std::string> scripts;
  std::string output;
  std::string drawing;
  bool calls = false;
};

[[noreturn]] void usageError(const std::string& why) {
  std::cerr << "ovhost: " << why << "\n\n" << kUsage;
  std::exit(2);
}

Options parseArguments(int argc, char** argv) {
  Options o;
  std::string scriptFile, answersFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--home") {
      o.home = value();
    } else if (arg == "--load") {
      o.modules.push_back(value());
    } else if (arg == "--script") {
      scriptFile = value();
    } else if (arg == "--answers") {
      answersFile = value();
    } else if (arg == "--calls") {
      o.calls = true;
    } else if (arg == "-o") {
      o.output = value();
    } else if (!arg.empty() && arg[0] == '-') {
      usageError("unknown option " + arg);
    } else if (o.drawing.empty()) {
      o.drawing = arg;
    } else {
      usageError("more than one drawing given (" + o.drawing + ", " + arg + ")");
    }
  }
  if (o.drawing.empty()) usageError("no drawing given");
  if (!scriptFile.empty()) o.scripts.push_back(scriptFile);
  if (!answersFile.empty()) o.scripts.push_back(answersFile);
  if (o.output.empty()) o.output = o.drawing;
  return o;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "ovhost: cannot read the script \"" << path << "\"\n";
    std::exit(2);
  }
  // Read once into its full size: a script with a long quoted list is tens
  // of megabytes, and a growing stream copies it over and again.
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) {
    // Not a file that can be measured (a pipe): read it as it comes.
    in.clear();
    std::ostringstream stream;
    stream << in.rdbuf();
    return stream.str();
  }
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), size);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The folder of the running program.
std::string programFolder() {
  char path[4096] = {0};
  if (GetModuleFileName(nullptr, path, sizeof path) == 0) return {};
  return std::filesystem::path(path).parent_path().string();
}

// The script ran and the drawing was saved, but it had been read with repairs.
constexpr int kExitRepaired = 3;

// A damaged drawing: how much was mended, on stderr, and where the original
// stays when the drawing is saved over it.
void reportRepairs(ovhost::CommandLinePrinter& printer, const AcDbDatabase& db, const Options& options) {
  printer.finishLine();
  const std::size_t count = db.ovReadRepairCount();
  std::cerr << "ovhost: " << options.drawing << " is damaged: " << count
            << (count == 1 ? " repair" : " repairs") << " while reading it";
  if (options.output == options.drawing)
    std::cerr << "; a save keeps the original as " << ov::db::backupFileName(options.drawing);
  std::cerr << "\n";
  for (const std::string& line : db.ovReadRepairs()) std::cerr << "  " << line << "\n";
  if (count > db.ovReadRepairs().size())
    std::cerr << "  ... " << count - db.ovReadRepairs().size() << " more\n";
}

// Quit: the editor hears of it, the modules get their quit messages, the
// drawings close and the modules unload.
void quit() {
  AcEditor::instance().ovNotify([](AcEditorReactor* r) { r->quitWillStart(); });
  ov::ModuleManager::instance().broadcast(AcRx::kPreQuitMsg);
  ov::ModuleManager::instance().broadcast(AcRx::kQuitMsg);
  acDocManager->ovCloseAll();
  ov::ModuleManager::instance().unloadAll();
}

}  // namespace

int main(int argc, char** argv) {
  // A large drawing's memory in large pages: first, before anything runs.
  ov::restartWithLargePages(argv);
  const Options options = parseArguments(argc, argv);
  // Past a file-size limit a write fails with its own error instead of
  // ending the process half-way through a save.
  std::signal(SIGXFSZ, SIG_IGN);

  // The home folder holds every setting: one that cannot take them is a bad
  // argument (or environment), not a run that silently saves nothing.
  if (std::string why; !ov::useHomeDir(options.home.empty() ? ov::services().homeDir() : options.home, why)) {
    std::cerr << "ovhost: " << why << "\n";
    return 2;
  }
  std::vector<std::string> modulePath{programFolder()};
#ifdef OV_MODULE_DIR
  modulePath.push_back(OV_MODULE_DIR);
#endif
  ov::ModuleManager::instance().setSearchPath(modulePath);

  ov::ScopedScriptedDriver driver;
  for (const std::string& script : options.scripts) {
    try {
      driver->addScript(readFile(script));
    } catch (const std::invalid_argument& e) {
      std::cerr << "ovhost: " << script << ": " << e.what() << "\n";
      return 2;
    }
  }

  ovhost::CommandLinePrinter printer(std::cout, options.calls);
  ov::transcript().setListener([&](const ov::TranscriptEntry& e) { printer.print(e); },
                               printer.printedKinds());
  ov::setTranscriptKeeping(false);
  ov::installDxfDrawingFiles();
  ov::initHost();
  // A peer file naming SketchUp runs the simulated modeller.
  ov::sketchup::installSimulatedSketchUp();

  int status = 0;
  auto fail = [&](const std::string& why) {
    printer.finishLine();
    std::cerr << "ovhost: " << why << "\n";
    status = 1;
  };

  std::string error;
  AcApDocument* doc = nullptr;
  if (std::filesystem::exists(options.drawing)) {
    doc = acDocManager->ovOpenDocument(options.drawing, &error);
    if (!doc) {
      fail(error);
      return status;
    }
  } else {
    doc = acDocManager->ovNewDocument(options.drawing);
  }
  const std::size_t repairs = doc->database()->ovReadRepairCount();
  if (repairs > 0) reportRepairs(printer, *doc->database(), options);

  bool scriptOk = false;
  try {
    for (const std::string& name : options.modules) {
      if (!ov::ModuleManager::instance().load(name, error)) {
        fail(error);
        quit();
        return status;
      }
    }
    const int problems = ov::CommandLine::runAll();
    if (!ov::activeHostCommand().empty()) {
      fail("the script ended while the command " + ov::activeHostCommand() +
           " waits for input, so the drawing is not saved");
    } else if (problems > 0) {
      const int line = ov::CommandLine::firstProblemLine();
      const std::string what = ov::CommandLine::firstProblem();
      fail(std::to_string(problems) + (problems == 1 ? " problem" : " problems") + " in the script" +
           (line > 0 ? ", the first at line " + std::to_string(line) : std::string()) +
           (what.empty() ? std::string() : " (" + what + ")") + ", so the drawing is not saved");
    } else {
      scriptOk = true;
    }
  } catch (const ov::NoAnswerError& e) {
    fail(std::string(e.what()) + ", so the drawing is not saved");
  } catch (const std::exception& e) {
    fail(std::string("stopped: ") + e.what() + ", so the drawing is not saved");
  }

  // The drawing named on the command line is saved, if the script left it open.
  bool stillOpen = false;
  std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
  for (; !it->done(); it->step()) stillOpen = stillOpen || it->document() == doc;
  if (scriptOk && stillOpen && !ov::saveDocument(doc, options.output, error)) fail(error);
  if (status == 0 && repairs > 0) status = kExitRepaired;
  try {
    quit();
  } catch (const std::exception& e) {
    fail(std::string("while closing: ") + e.what());
  }
  printer.finishLine();
  return status;
}
