// The outbound half of the exchange: the export drawing in the temporary
// folder, scaled to SketchUp's import unit, and SketchUp's import
// preferences set so that it keeps the drawing's origin.
#pragma once

#include "sketchup/ExchangeSession.h"

class AcDbDatabase;

namespace skl {

// The first free name of "<folder><stem>.dwg", "<folder><stem>1.dwg", ...:
// an existing file is deleted, and when that fails the next number is tried.
std::string freeExchangeName(const std::string& folder, const char* stem);
// Writes the chosen content of db to the export file and sets the session's
// file names, source, block name, reference and replace choice. 0 on
// success, 1 on any failure.
int writeExchangeDrawing(ExchangeSession& session, AcDbDatabase& db);

}  // namespace skl
