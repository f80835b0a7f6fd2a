/*
 * Binds the command table to host function codes and runs the row a code stands for. Registration
 * gives each row index two codes, one per naming, and dispatch folds both back to the same index.
 * A call then passes through the activation lock, the switch to the drawing's context and the
 * exception guard before the handler runs. The table, its size and the last row and name are kept
 * in file-wide state, so registration has to come before dispatch.
 */
#include "terrain/host/Dispatcher.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <stdexcept>

#include "platform/base/InteractionDriver.h"
#include "platform/base/MemoryRequests.h"
#include "platform/cad/app/Lisp.h"
#include "platform/cad/ed/Documents.h"
#include "platform/win/CodePage.h"
#include "platform/win/Exceptions.h"
#include "platform/win/MessageBox.h"
#include "terrain/host/DrawingContext.h"
#include "terrain/host/HostCalls.h"
#include "terrain/host/SystemCalls.h"

namespace ov::terrain {

namespace {

constexpr const char* kModuleName = "RELIEF";

// Only a view: the rows belong to the caller, and g_dispatched points into them too.
std::span<const CommandEntry> g_table;
int g_function_count = 0;
const CommandEntry* g_dispatched = nullptr;
std::string g_command_name = "RELIEF?";

bool has_handler(const CommandEntry& row) { return row.name && *row.name && row.handler; }

// Binds each row under the name that naming gives it, with codes from
// first_code on, skipping names already bound.
template <typename Naming>
void bind_pass(std::span<const CommandEntry> table, int first_code, std::set<std::string>& bound,
               Naming naming) {
  // The code comes from the row index and not from a count of bound names, so skipped rows leave
  // gaps and dispatch can index the table directly.
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (!table[row].name || !*table[row].name) continue;
    const std::string name = naming(table[row].name);
    // The set is shared by both passes, so a plain name already bound in the first pass is not
    // bound again.
    if (bound.count(name)) continue;
    const int code = first_code + static_cast<int>(row);
    // A refused name is not entered in the set, so a later row with the same name may still try.
    if (ads_defun(name.c_str(), code) != RTNORM) continue;
    acedRegFunc(dispatch_function, code);
    bound.insert(name);
  }
}

// Keeps document activation off while a handler runs, also when it throws.
class ActivationLock {
 public:
  ActivationLock() { acDocManager->disableDocumentActivation(); }
  ~ActivationLock() { acDocManager->enableDocumentActivation(); }
  ActivationLock(const ActivationLock&) = delete;
  ActivationLock& operator=(const ActivationLock&) = delete;
};

void report_exception(unsigned code) {
  char text[200];
  std::snprintf(text, sizeof text, "Ausnahmefehler im Modul %s !\nFehlercode [%X]\nFunktion abgebrochen.",
                kModuleName, code);
  message_box(text, kModuleName, MB_OK | MB_ICONERROR);
}

// A computation asked for more memory than there is: said as such, with
// the command that asked and, where the allocator noted it, how much the
// request that failed was for.
void report_out_of_memory() {
  std::string text = "Nicht genug Arbeitsspeicher für ";
  text += g_command_name.empty() ? kModuleName : g_command_name;
  // Zero means that no size was noted, and the message then leaves the amount out.
  if (const std::size_t asked = refusedMemoryRequest())
    text += " (" + memorySizeText(asked) + " angefordert)";
  text += " !\nFunktion abgebrochen.";
  message_box(text.c_str(), kModuleName, MB_OK | MB_ICONERROR);
}

}  // namespace

void register_functions(std::span<const CommandEntry> table) {
  g_table = table;
  std::set<std::string> bound;
  bind_pass(table, 0, bound, [](const char* name) {
    // Upper-casing comes first so that a prefix in small letters is recognised: "c:abc" and "abc"
    // both become "C:ABC".
    std::string full = cp1252Upper(name);
    if (full.rfind("C:", 0) != 0) full.insert(0, "C:");
    return full;
  });
  // The row count is also the first code of the second pass. With 3 rows, the codes 0 to 2 are the
  // "C:" names and 3 to 5 the plain ones.
  g_function_count = static_cast<int>(table.size());
  bind_pass(table, g_function_count, bound, [](const char* name) { return std::string(name); });
}

int dispatch_function() {
  int code = acedGetFunCode();
  // With 3 rows, code 4 becomes row 1, the same row as code 1. Codes still outside the table
  // afterwards are ignored.
  if (code >= g_function_count) code -= g_function_count;
  if (code < 0 || code >= g_function_count) return 0;
  const CommandEntry& row = g_table[static_cast<std::size_t>(code)];
  if (!has_handler(row)) return 0;
  // A help command must not replace the name it is to show help for. The comparison is
  // case-sensitive.
  if (!std::strstr(row.name, "help")) g_command_name = row.name;
  g_dispatched = &row;
  LispCallScope call;
  call_in_context(row.handler);
  return 0;
}

int call_in_context(CommandHandler handler) {
  // Taken before the switch, so the active document cannot change between choosing the context and
  // the handler's end.
  ActivationLock lock;
  switch_drawing_context();
  return call_guarded(handler);
}

int call_guarded(CommandHandler handler) {
  // Drops a size noted by an earlier command, which would otherwise appear in this one's message.
  clearRefusedMemoryRequest();
  try {
    return handler();
  } catch (const NoAnswerError&) {
    // Has to stand before the catch-all below, which would turn it into an error box and the
    // answer 0.
    throw;
  } catch (const std::bad_alloc&) {
    report_out_of_memory();
    return 0;
  } catch (const std::length_error&) {
    clearRefusedMemoryRequest();  // a list longer than memory can hold: no size was asked
    report_out_of_memory();
    return 0;
  } catch (const StructuredException& e) {
    report_exception(e.code());
    return 0;
  } catch (...) {
    report_exception(kCppExceptionCode);
    return 0;
  }
}

int function_count() { return g_function_count; }

const CommandEntry* dispatched_row() { return g_dispatched; }

const char* current_command_name() { return g_command_name.c_str(); }

// Null is stored as an empty name; the memory message then names the module instead.
void set_current_command_name(const char* name) { g_command_name = name ? name : ""; }

}  // namespace ov::terrain
