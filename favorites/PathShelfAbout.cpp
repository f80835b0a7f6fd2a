/*
 * Builds the info box control by control in its constructor and runs it as a modal dialog that the
 * OK button ends.
 */
#include "favorites/PathShelfAbout.h"

TPathShelfXAbout::TPathShelfXAbout(TComponent* owner) : TForm(owner) {
  SetName("PathShelfXAbout");
  SetCaption("Info");
  SetBounds(0, 0, 298, 150);
  Position = poScreenCenter;
  ProgramIcon = MakeControl<TImage>(this, "ProgramIcon", this, 8, 8, 32, 32);
  ProductName = MakeControl<TLabel>(this, "ProductName", this, 56, 8, 200, 13, "PathShelf");
  TFont bold = ProductName->Font();
  bold.Bold = true;
  ProductName->SetFont(bold);
  Comments = MakeControl<TLabel>(this, "Comments", this, 56, 32, 200, 13, "Favoriten in externer Datei");
  OKButton = MakeControl<TButton>(this, "OKButton", this, 111, 80, 75, 25, "OK");
  OKButton->ModalResult = mrOk;
  OKButton->Default = true;
}

void TPathShelfXAbout::ShowAbout() {
  auto* box = new TPathShelfXAbout(nullptr);
  // Frees the box on every way out, also when ShowModal throws; it was created without an owner
  // that would do it.
  struct Guard {
    TPathShelfXAbout* box;
    ~Guard() { Free(box); }
  } guard{box};
  box->ShowModal();
}
