// relief-reb-import and relief-reb-export: surfaces from REB files of data
// types 45, 49 and 58, and a surface into such files.
#pragma once

namespace ov::terrain {

int cmd_reb_import();
int cmd_reb_export();

}  // namespace ov::terrain
