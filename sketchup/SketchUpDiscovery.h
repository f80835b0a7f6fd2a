// What the exchange needs of the SketchUp installation: where SketchUp.exe
// is and which release it is, its DWG-import preferences in the registry,
// the provider plug-in's presence in its Plugins folder and the provider's
// installation, and the unit tables the export and the import scale by.
#pragma once

#include <cstdint>
#include <string>

namespace skl {

// 0 SketchUp 5, 1 SketchUp 6, -1 unknown.
using SketchUpVersion = int;

// SketchUp's DWG-import preferences ("Software\<root>\Preferences").
struct SketchUpImportPrefs {
  std::string importDefaultId;
  std::uint32_t importDwgUnits = 0;  // 0 in, 1 ft, 2 mm, 3 cm, 4 m
  std::string importInitialDirectory;
  bool importMergeFaces = false;
  bool importOrientFaces = false;
  bool dwgImportPreserveOrigin = false;
};

// Write request flags of writeSketchUpImportPrefs.
enum PrefFlags : unsigned {
  kPrefDefaultId = 1,
  kPrefDwgUnits = 2,
  kPrefInitialDirectory = 4,
  kPrefMergeFaces = 8,
  kPrefOrientFaces = 16,
  kPrefPreserveOrigin = 32,
};

// The registry root of a release under "Software\" (empty for -1).
std::string sketchUpRegistryRoot(SketchUpVersion version);

// The path of SketchUp.exe from the classes root (SketchUp.Application's
// class id, its LocalServer32), outer quotes removed; empty when missing.
std::string findSketchUpExe();
// 0 for file version 5.x, 1 for 6.x; -1 for a missing file, no version
// information or any other release.
SketchUpVersion detectSketchUpVersion(const std::string& path);

// 0 read; 1 the key or a value cannot be read; 13 an unknown release.
int readSketchUpImportPrefs(SketchUpImportPrefs& prefs, SketchUpVersion version);
// 0 written (or nothing asked); 1 the Preferences key cannot be opened (it
// is not created); 13 an unknown release.
int writeSketchUpImportPrefs(const SketchUpImportPrefs& prefs, unsigned flags, SketchUpVersion version);

// A file or folder of that name exists.
bool fileExists(const std::string& path);

// The provider files listed in <moduleFolder>skp\filelist.txt below the
// Plugins folder beside SketchUp.exe: 0 all there, 1 one missing, 3 no
// SketchUp.exe at the path, 4 no list.
int checkSketchUpProvider(const std::string& skpPath, const std::string& moduleFolder);
// Runs <moduleFolder>skp\sopsetup.exe /silent /SkpExe="<path>" and waits:
// 0 installed, 3 no SketchUp.exe at the path, 4 no installer, 5 the
// installer did not start or failed (also for a path holding a quote).
int installSketchUpProvider(const std::string& skpPath, const std::string& moduleFolder);

// The host's name of a drawing-units code (0..20; "Undefined" otherwise).
const char* unitName(int code);
// SketchUp's import unit as the host's drawing-units code.
int sketchUpUnitToHostUnits(std::uint32_t sketchUpUnit);

// The path with one double quote removed at each end.
std::string stripQuotes(std::string path);

}  // namespace skl
