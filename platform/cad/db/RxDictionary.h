// The host's system registry: named objects a module looks up at run time
// (the editor is found under "AcEditor"). Entries are not owned.
#pragma once

#include <map>
#include <string>

class AcRxObject;

class AcRxDictionary {
 public:
  // The object of that name (exact), or null.
  AcRxObject* at(const char* key) const;
  // Puts obj under the name; answers the object it replaces, or null.
  AcRxObject* atPut(const char* key, AcRxObject* obj);
  // Takes the entry out and answers its object, or null.
  AcRxObject* remove(const char* key);

 private:
  std::map<std::string, AcRxObject*, std::less<>> entries_;
};

AcRxDictionary* acrxSysRegistry();
