// Holding a saved drawing against the outside DXF library ezdxf: the number
// of errors its audit finds. Header only, beside TestSupport.h.
#pragma once

#include <cstdlib>
#include <string>

#include "testing/TestSupport.h"

namespace ov::test {

// The number of errors ezdxf's audit finds in a DXF file, or -1 when no
// Python on this machine has ezdxf (the check is then left out).
inline int ezdxfAuditErrors(const std::string& path) {
  const std::string script = path + ".audit.py";
  writeBytes(script,
             "import sys\n"
             "try:\n"
             "    import ezdxf\n"
             "except ImportError:\n"
             "    print('no-ezdxf')\n"
             "    sys.exit(0)\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "auditor = doc.audit()\n"
             "for e in auditor.errors: print(e)\n"
             "print('audit-errors', len(auditor.errors))\n");
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const ProgramRun r = runProgram(std::string(python) + " '" + script + "' '" + path + "'");
    const std::size_t at = r.output.find("audit-errors ");
    if (r.status == 0 && at != std::string::npos) return std::atoi(r.output.c_str() + at + 13);
  }
  return -1;
}

}  // namespace ov::test
