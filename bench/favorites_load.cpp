// The favourites form reading its two files: the root group, then as many
// favourites as the size says, each a child of the root (the shape a list
// grown by "add favourite" has). The files are written before the clock
// runs; each round is a whole Init (texts, both files, the tree).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "favorites/FavorForm.h"
#include "platform/vcl/Form.h"

namespace {

void BM_LoadFavourites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "favorites_bench";
  std::filesystem::create_directories(folder);
  {
    std::ofstream data(folder / "favoriten.fav", std::ios::binary);
    std::ofstream tree(folder / "favoriten_tree.fav", std::ios::binary);
    data << "11\r\n";
    tree << "Favoriten\r\n";
    char line[64];
    for (int i = 0; i < count; ++i) {
      std::snprintf(line, sizeof line, "C:\\Projekte\\P%07d\r\n", i);
      data << line;
      std::snprintf(line, sizeof line, "\tProjekt %d\r\n", i);
      tree << line;
    }
  }
  std::ofstream(folder / "texte.msg", std::ios::binary) << "[PathShelf]\r\n";
  int nodes = 0;
  for (auto _ : state) {
    auto* form = new TOVAX_FavorForm(Application);
    form->SaveFile = (folder / "favoriten.fav").string();
    form->MsgFile = (folder / "texte.msg").string();
    form->MsgFileSection = "PathShelf";
    form->Init();
    nodes = form->FavorTreeView->Items().Count();
    benchmark::DoNotOptimize(nodes);
    state.PauseTiming();
    Application->Reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
}

}  // namespace

BENCHMARK(BM_LoadFavourites)->Arg(20000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
