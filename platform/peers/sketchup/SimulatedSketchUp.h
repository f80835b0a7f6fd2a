// The 3D modeller the exchange module hands drawings to, simulated inside
// the host process. A peer file (platform/win/PeerFile.h) whose marker names
// "SketchUp" starts it:
//   OV-PEER SketchUp 6.4.112 [SWITCH]...
// It opens its main window on a user-interface thread of its own, reads the
// keys sent to it when that window is in front, and opens its import dialog
// ("#32770": the file-name edit with the caret, a "COMBOBOX" of file types,
// button 1 to open) on its release's import shortcut: Alt+F, I for release
// 6 and Alt+F, I, 3 for release 5; with Alt+D in place of Alt+F when
// SketchUpDeu.dll lies beside the program. Button 1 reads the typed file as
// a drawing, which becomes its model.
//
// Its provider (the bridge plug-in) is loaded at the start when the bridge's
// files lie in the Plugins folder beside the program and its extension value
// "OVHV Tools" is 1. While the host waits on it, the script line
//   @answer return [FILE] [UNITS]
// makes the provider write the model (or the drawing FILE) to the hand-off
// key's SKP2DWG_FileName, set UnitsFormat (UNITS, or the host code of the
// import unit in its preferences; meters without preferences) and post
// message 0x700 to the window in ArxWindowHandle.
//
// Switches: nostart (the start fails), busy (never idle), idlefails (waiting
// for it fails), hangs (idle at the start, never after the keys),
// guifails (its thread's state cannot be read), nomainwindow, locked
// (another program keeps the foreground), refuseinput (keys are refused),
// noimportdialog (the shortcut opens nothing), nodwg (no "*.DWG" file type),
// rogue (the provider posts 0x700 at the import, before it wrote anything),
// noversion (no version information), setupfails (the provider's installer
// fails).
#pragma once

namespace ov::sketchup {

// Registers the simulation for peer files named "SketchUp".
void installSimulatedSketchUp();
// Ends every running simulation (between tests).
void quitSimulatedSketchUps();

}  // namespace ov::sketchup
