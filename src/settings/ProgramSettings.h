#pragma once
// The program's own store and the operations that load and save its live values through it:
// `Settings` (starting from `DefaultSettings`) and `Subscriptions`.

#include "settings/SettingsStore.h"

#include <functional>

// The program's store: SettingsFilePath() with the user's secret key.
SettingsStore &ProgramSettingsStore();

// `Settings` from the program's store, starting from and falling back to `DefaultSettings`;
// then the subscriptions, as LoadSubscriptions does.
void LoadSettings();
// `Settings` and the subscriptions to the program's store.
// What the save achieved (a new proxy password that could not be protected is reported).
TSaveResult SaveSettings();

// The program's pool from and to the program's store.
void LoadSubscriptions();
void SaveSubscriptions();

// Set when the subscriptions shown on the bands changed (the settings dialog's feed pages) and
// the next ApplySettings must load the feeds again; ApplySettings clears it.
extern bool FeedsChanged;

// Called after every load of the subscriptions (LoadSettings and LoadSubscriptions), so that the
// settings dialog can reset its category filter to "Alle anzeigen" and show the whole pool again.
void SetSubscriptionsLoadedHandler(std::function<void()> handler);
