// The host's system variables: typed getters and setters, and the guard that
// sets a variable for the length of a command and puts the old value back.
#pragma once

#include <string>

#include "platform/cad/ads/ResBuf.h"

// The variable as text; false and an empty text when it cannot be read.
bool getVarString(const char* name, std::string& text);
// The variable as a short, or the host's error code when it cannot be read.
short getVarShort(const char* name);
// The variable as a real; 0 when it cannot be read.
double getVarReal(const char* name);
// True and the coordinates when the variable is a 2D point; zeros otherwise.
bool getVarPoint2d(const char* name, double& x, double& y);
// Sets a short variable; the host's result code.
int setVarShort(const char* name, short value);

// Sets a variable and restores it when the guard ends. The old value is
// read first; when that read fails nothing is set and nothing is restored
// (the variable is never written back with a value it did not have).
class cSysVarSave {
 public:
  cSysVarSave(const char* name, short value);
  cSysVarSave(const char* name, double value);
  cSysVarSave(const char* name, const char* value);
  ~cSysVarSave();
  cSysVarSave(const cSysVarSave&) = delete;
  cSysVarSave& operator=(const cSysVarSave&) = delete;

  // A further new value (the saved one stays); the host's result, or
  // RTERROR when the variable could not be read at construction.
  int SetShort(short value);
  int SetReal(double value);
  int SetString(const char* value);

  // True when the old value was read and will be restored.
  bool IsSaved() const { return saved_ != nullptr; }
  int ReadResult() const { return readResult_; }

 private:
  // Reads the old value into saved_ (which stays null when that fails).
  void save(int type);

  std::string name_;
  ov::ResBufPtr saved_;
  int readResult_ = RTERROR;
};
