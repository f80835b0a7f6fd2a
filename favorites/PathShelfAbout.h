// TPathShelfXAbout: the control's info box: "Info", an image, the name in
// bold, the description and an OK button, centred on the screen.
#pragma once

#include "platform/vcl/Form.h"

class TPathShelfXAbout : public TForm {
 public:
  explicit TPathShelfXAbout(TComponent* owner);
  // Shows the box modally and frees it.
  static void ShowAbout();

  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Comments;
  TButton* OKButton;
};
