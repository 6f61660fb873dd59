#pragma once
// Bringing the running program in line with `Settings`: the main window's panels, buttons and
// menu, the message window (hidden, its menu's switches), the desktop bar, the ticker, the
// update timer, the refresh when the displayed subscriptions changed, and the administrator's
// lock-down features. Reads Settings and DefaultSettings only; never the settings file. Running
// it twice in a row does what running it once does, except that a refresh asked for with
// FeedsChanged runs the first time only.

#include "settings/ProgramSettings.h"  // FeedsChanged
#include "settings/ShortCut.h"

#include "platform/TRect.h"

class GlobalHotKey;
class TfrmMain;
class TfrmMessage;


void ApplySettings(TfrmMain &frmMain);

// The rectangle of the monitor that Settings.Monitor names, or of the primary one while there is
// no such monitor (Settings.Monitor stays as it is); the shell's primary screen when the desktop
// names no monitors.
TRect ChosenMonitorRect(const TfrmMain &frmMain);

// The message window's part of it: hidden, its menu's switches as the settings say, its images
// fetched through the proxy of the settings. For a message window made after ApplySettings ran.
void ApplySettingsToMessageWindow(TfrmMessage &message);

// In presentation mode (a bar docked at the top or bottom), floats the bar over its docked place
// on its monitor; otherwise does nothing.
void PlacePresentationBar(TfrmMain &frmMain);

// Registers `shortCut` as hot key 1 of the program; a shortcut of 0 gives the key up. A key that
// cannot be had is ignored.
void RegisterPresentationHotKey(GlobalHotKey *hotKeys, TShortCut shortCut);
