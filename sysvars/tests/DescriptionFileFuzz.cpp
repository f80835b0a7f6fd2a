/*
 * Feeds arbitrary bytes to the description reader through a temporary file and tells whether the
 * records it kept have a name and a topic; a throw counts as failure.
 */
#include "sysvars/tests/DescriptionFileFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/ScriptedDriver.h"
#include "platform/base/Services.h"
#include "platform/win/MessageBox.h"
#include "sysvars/DescriptionFile.h"
#include "sysvars/SysVarModel.h"

bool descriptionFileFuzz(const std::uint8_t* data, std::size_t size) {
  const std::string folder = ov::services().tempDir() + "/";
  // The process number keeps parallel runs off each other's file.
  const std::string name = "avl-fuzz-" + std::to_string(::getpid()) + ".avl";
  {
    // The inner block closes the file before the reader opens it.
    std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The warning of a file without variables is answered.
  auto driver = std::make_unique<ov::ScriptedDriver>();
  driver->box(IDOK);
  // The former driver is held and put back below; the catch-all makes sure that point is reached.
  auto previous = ov::setDriver(std::move(driver));
  bool sound = true;
  try {
    SysVarList list;
    list.descriptionFolder = folder;
    list.descriptionName = name;
    std::vector<std::string> errors;
    loadSysVarDescriptions(list, errors);
    for (const auto& r : list.records()) sound = sound && !r->name.empty() && r->topicNumber != 0;
  } catch (...) {
    sound = false;  // the reader reports damage; it never throws
  }
  ov::setDriver(std::move(previous));
  std::remove((folder + name).c_str());
  return sound;
}
