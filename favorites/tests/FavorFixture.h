// A favourites form on files in a scratch folder, with its events recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "favorites/FavorForm.h"
#include "platform/base/ScriptedDriver.h"
#include "platform/base/Transcript.h"
#include "testing/TestSupport.h"

namespace ov::test {

class FavorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    transcript().clear();
    form = new TOVAX_FavorForm(Application);
    form->SaveFile = dir / "favoriten.fav";
    form->MsgFile = dir / "texte.msg";
    form->MsgFileSection = "PathShelf";
    form->IniFile = dir / "container.ini";
    form->IniFileSection = "Favoriten";
    form->FireEvent = [this](int id) { events.push_back(id); };
    // The text file exists, so every text has its default.
    writeBytes(dir / "texte.msg", "[PathShelf]\r\n");
  }
  void TearDown() override { Application->Reset(); }

  void files(const std::string& data, const std::string& tree) {
    writeBytes(dir / "favoriten.fav", data);
    writeBytes(dir / "favoriten_tree.fav", tree);
  }
  // Captions in depth-first order, each behind its level in dots, with "+"
  // for a group, "-" for a favourite and "?" for a node without data.
  std::string shape() const {
    std::string out;
    for (TTreeNode* n = form->FavorTreeView->Items().GetFirstNode(); n; n = n->GetNext()) {
      const auto* data = static_cast<TFavorData*>(n->Data);
      out += std::string(static_cast<std::size_t>(n->Level()), '.') +
             (data ? (data->IsGroup ? "+" : "-") : "?") + n->Text + " ";
    }
    return out;
  }
  TTreeNode* node(int index) const { return form->FavorTreeView->Items().Item(index); }
  int changes() const {
    int n = 0;
    for (int id : events) n += id == pathshelf::kOnChange;
    return n;
  }

  ScratchFolder dir;
  ScopedScriptedDriver driver;
  TOVAX_FavorForm* form = nullptr;
  std::vector<int> events;
};

}  // namespace ov::test
