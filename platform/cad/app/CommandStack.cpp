#include "platform/cad/app/CommandStack.h"

#include "platform/cad/ed/HostCommands.h"
#include "platform/win/CodePage.h"

namespace {

// Global names registered with a leading '_' match without it.
std::string bare(const char* name) {
  std::string n = name ? name : "";
  while (!n.empty() && (n[0] == '_' || n[0] == '.')) n.erase(0, 1);
  return n;
}

bool sameName(const std::string& a, const std::string& b) {
  return ov::utf8EqualNoCase(bare(a.c_str()), bare(b.c_str()));
}

}  // namespace

AcEdCommandStack& AcEdCommandStack::instance() {
  static AcEdCommandStack stack;
  return stack;
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                               const char* cmdLocalName, int commandFlags,
                                               AcRxFunctionPtr functionAddr, AcEdUIContext*, int fcode,
                                               HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
  if (!cmdGroupName || !*cmdGroupName || !cmdGlobalName || !*cmdGlobalName || !functionAddr)
    return Acad::eInvalidInput;
  const std::string local = cmdLocalName && *cmdLocalName ? cmdLocalName : cmdGlobalName;
  for (const auto& c : commands_) {
    if (!ov::utf8EqualNoCase(c->group_, cmdGroupName)) continue;
    if (sameName(c->global_, cmdGlobalName) || sameName(c->local_, local)) return Acad::eDuplicateKey;
  }
  auto cmd = std::make_unique<AcEdCommand>();
  cmd->group_ = cmdGroupName;
  cmd->global_ = cmdGlobalName;
  cmd->local_ = local;
  cmd->flags_ = commandFlags;
  cmd->fn_ = functionAddr;
  cmd->code_ = fcode;
  cmd->resource_ = hResourceHandle;
  if (cmdPtrRet) *cmdPtrRet = cmd.get();
  commands_.push_back(std::move(cmd));
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const char* cmdGroupName, const char* cmdGlobalName) {
  if (!cmdGroupName || !cmdGlobalName) return Acad::eInvalidInput;
  const auto before = commands_.size();
  std::erase_if(commands_, [&](const auto& c) {
    return ov::utf8EqualNoCase(c->group_, cmdGroupName) && sameName(c->global_, cmdGlobalName);
  });
  return commands_.size() < before ? Acad::eOk : Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const char* groupName) {
  if (!groupName) return Acad::eInvalidInput;
  const auto before = commands_.size();
  std::erase_if(commands_, [&](const auto& c) { return ov::utf8EqualNoCase(c->group_, groupName); });
  return commands_.size() < before ? Acad::eOk : Acad::eKeyNotFound;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const char* globalName) const {
  if (!globalName) return nullptr;
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (sameName((*it)->global_, globalName)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const char* localName) const {
  if (!localName) return nullptr;
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (ov::utf8EqualNoCase((*it)->local_, localName)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const char* typedName) const {
  if (!typedName) return nullptr;
  std::string typed = typedName;
  while (!typed.empty() && (typed[0] == '.' || typed[0] == '\'')) typed.erase(0, 1);
  if (!typed.empty() && typed[0] == '_') return lookupGlobalCmd(typed.c_str());
  if (AcEdCommand* c = lookupLocalCmd(typed.c_str())) return c;
  return lookupGlobalCmd(typed.c_str());
}
