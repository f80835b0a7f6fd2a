// The host's automation (COM) objects as far as modules use them: the
// application, its active document and the document's plot object, each a
// dual interface (the methods below after IDispatch, and the same members by
// name and dispatch id through Invoke).
#pragma once

#include "platform/win/Com.h"

// {8F17437C-2EFB-4FC4-8188-EEFA50FE7147}
constexpr IID IID_IAcadApplication{
    0x8F17437C, 0x2EFB, 0x4FC4, {0x81, 0x88, 0xEE, 0xFA, 0x50, 0xFE, 0x71, 0x47}};
// {B1C3A0B2-0C5E-4D0B-9B4E-3A1F25C0D6E1}
constexpr IID IID_IAcadDocument{0xB1C3A0B2, 0x0C5E, 0x4D0B, {0x9B, 0x4E, 0x3A, 0x1F, 0x25, 0xC0, 0xD6, 0xE1}};
// {5E2F8C41-7A3D-4B8E-A1C2-9D4E6F708192}
constexpr IID IID_IAcadPlot{0x5E2F8C41, 0x7A3D, 0x4B8E, {0xA1, 0xC2, 0x9D, 0x4E, 0x6F, 0x70, 0x81, 0x92}};

enum AcPreviewMode { acPartialPreview = 0, acFullPreview = 1 };

// Plots the active layout of its document.
struct IAcadPlot : IDispatch {
  // The layout's plot settings; plotConfig (a text, or missing/empty for
  // the layout's own) names the plotter. *success VARIANT_TRUE when the file
  // was written.
  virtual HRESULT PlotToFile(BSTR plotFile, VARIANT plotConfig, VARIANT_BOOL* success) = 0;
  virtual HRESULT DisplayPlotPreview(AcPreviewMode mode) = 0;

 protected:
  ~IAcadPlot() = default;
};

struct IAcadDocument : IDispatch {
  virtual HRESULT get_Plot(IAcadPlot** plot) = 0;

 protected:
  ~IAcadDocument() = default;
};

struct IAcadApplication : IDispatch {
  // E_FAIL when no document is open.
  virtual HRESULT get_ActiveDocument(IAcadDocument** document) = 0;

 protected:
  ~IAcadApplication() = default;
};

// The host application's dispatch interface (with a reference of its own
// when addRef).
IDispatch* acedGetIDispatch(bool addRef);
