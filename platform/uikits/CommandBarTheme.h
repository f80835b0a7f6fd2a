// The look of the kit's command bars: the kit's default theme and the
// rebar paint manager drawn over a theme, installed kit-wide. Nothing is
// drawn here; installing a theme is recorded in the transcript
// ("command-bar theme <name>") and the kit keeps its name only.
#pragma once

#include <string>

class CXTPPaintManager {
 public:
  virtual ~CXTPPaintManager() = default;
  virtual std::string GetThemeName() const = 0;

  // The theme every command bar uses from now on; the kit takes it over.
  // nullptr goes back to the default theme.
  static void SetCustomTheme(CXTPPaintManager* theme);
  static std::string GetCustomThemeName();
};

class CXTPDefaultTheme : public CXTPPaintManager {
 public:
  std::string GetThemeName() const override { return "default"; }
};

// Bands of a rebar drawn over the theme Base.
template <class Base>
class CXTPReBarPaintManager : public Base {
 public:
  std::string GetThemeName() const override { return "rebar over " + Base::GetThemeName(); }
};
