// The return of a drawing from the modeller: the drawing holds as many blocks
// as the size says (one line each, one reference each in model space), and
// the returned drawing a block of each of those names with a longer line, so
// every returned block is renamed and then replaces the drawing's own. The
// returned file is written before the clock runs; a round imports it into a
// fresh copy of the drawing and places it (the references are redirected).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/cad/db/BlockReference.h"
#include "platform/cad/db/BlockTableRecord.h"
#include "platform/cad/db/Database.h"
#include "platform/cad/db/Line.h"
#include "platform/cad/db/SymbolTables.h"
#include "platform/cad/db/Transaction.h"
#include "platform/cad/dxf/DxfFile.h"
#include "platform/cad/ed/Documents.h"
#include "sketchup/ExchangeSession.h"
#include "sketchup/ReturnImport.h"

namespace {

// count blocks B0, B1, ... each holding one line of the length, each
// referenced once in model space; the references' ids.
AcDbObjectIdArray fill(AcDbDatabase& db, int count, double length) {
  AcDbObjectIdArray references;
  AcDbBlockTable* table = nullptr;
  db.getBlockTable(table, AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    auto* record = new AcDbBlockTableRecord;
    record->setName(("B" + std::to_string(i)).c_str());
    AcDbObjectId id;
    table->add(id, record);
    record->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)));
    record->close();
    auto* reference = new AcDbBlockReference(AcGePoint3d(i, 0, 0), id);
    AcDbBlockTableRecord* model = nullptr;
    acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId refId;
    model->appendAcDbEntity(refId, reference);
    reference->close();
    model->close();
    references.push_back(refId);
  }
  table->close();
  return references;
}

void BM_ReturnClashingBlocks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ov::installDxfDrawingFiles();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sketchup_bench";
  std::filesystem::create_directories(folder);
  const std::string returnedFile = (folder / "from_skp.dwg").string();
  {
    AcDbDatabase returned(true, true);
    fill(returned, count, 2.0);
    returned.saveAs(returnedFile.c_str());
  }
  std::size_t renamed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* document = acDocManager->ovNewDocument();
    AcDbDatabase& db = *document->database();
    skl::ExchangeSession session;
    session.skp2dwgFileName = returnedFile;
    session.source = skl::ExchangeSource::Drawing;
    session.replaceBlocks = true;
    session.returnedUnits = db.insunits();
    const AcDbObjectIdArray references = fill(db, count, 1.0);
    session.objects.assign(references.begin(), references.end());
    state.ResumeTiming();
    AcDbTransactionManager* tm = db.transactionManager();
    tm->startTransaction();
    int result = skl::importFromSketchUp(session, db);
    if (result == 0) result = skl::placeImportedBlock(session, db);
    tm->endTransaction();
    renamed = session.renames.size();
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    acDocManager->ovCloseAll();
    state.ResumeTiming();
  }
  state.counters["renamed"] = static_cast<double>(renamed);
}

}  // namespace

BENCHMARK(BM_ReturnClashingBlocks)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
