#include "settings/ProgramSettings.h"

#include "platform/AppPaths.h"

namespace {

std::function<void()> &subscriptionsLoadedHandler()
{
    static std::function<void()> handler;
    return handler;
}

void notifySubscriptionsLoaded()
{
    if (subscriptionsLoadedHandler())
        subscriptionsLoadedHandler()();
}

} // namespace

bool FeedsChanged = false;

SettingsStore &ProgramSettingsStore()
{
    static SettingsStore store(SettingsFilePath(), SecretProtector());
    return store;
}

void LoadSettings()
{
    // Values the load leaves alone (the undocked message window's position while it docks, an
    // unknown "Position", the design when its file is gone) start from the defaults rather
    // than from zeros that name no edge, no position and black on black.
    Settings = DefaultSettings;
    ProgramSettingsStore().Load(Settings, DefaultSettings, Subscriptions);
    notifySubscriptionsLoaded();
}

TSaveResult SaveSettings()
{
    return ProgramSettingsStore().Save(Settings, Subscriptions);
}

void LoadSubscriptions()
{
    ProgramSettingsStore().LoadSubscriptions(Subscriptions);
    notifySubscriptionsLoaded();
}

void SaveSubscriptions()
{
    ProgramSettingsStore().SaveSubscriptions(Subscriptions);
}

void SetSubscriptionsLoadedHandler(std::function<void()> handler)
{
    subscriptionsLoadedHandler() = std::move(handler);
}
