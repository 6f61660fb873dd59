#include "settings/SettingsStore.h"

#include "platform/AppPaths.h"
#include "platform/RegistryKey.h"
#include "settings/RegistryValues.h"

namespace {

const QString UserStyle = QStringLiteral("User");

std::optional<RegistryKey> subKey(const RegistryKey *key, const QString &name)
{
    return key ? key->OpenSubKey(name) : std::nullopt;
}

void readPosition(const RegistryValueReader &main, TSettings &s, const TSettings &d)
{
    const QString position = main.Text(QStringLiteral("Position"), QStringLiteral("default"));
    if (position == QStringLiteral("Top"))
        s.Position = PositionTop;
    else if (position == QStringLiteral("Bottom"))
        s.Position = PositionBottom;
    else if (position == QStringLiteral("Float"))
        s.Position = PositionFloat;
    else if (position == QStringLiteral("default"))
        s.Position = d.Position;
    // Any other text leaves the position as it was.
}

void readAppearance(const RegistryValueReader &a, TSettings &s, const TSettings &d)
{
    s.TopColorFrom = a.Color(QStringLiteral("TopColorFrom"), d.TopColorFrom);
    s.TopColorTo = a.Color(QStringLiteral("TopColorTo"), d.TopColorTo);
    s.BottomColorFrom = a.Color(QStringLiteral("BottomColorFrom"), d.BottomColorFrom);
    s.BottomColorTo = a.Color(QStringLiteral("BottomColorTo"), d.BottomColorTo);
    s.BgColorFrom = a.Color(QStringLiteral("BgColorFrom"), d.BgColorFrom);
    s.BgColorTo = a.Color(QStringLiteral("BgColorTo"), d.BgColorTo);
    s.TopFont = a.Font(QStringLiteral("TopFont"), d.TopFont);
    s.TopHighlightFont = a.Font(QStringLiteral("TopHighlightFont"), d.TopHighlightFont);
    s.TopSeparatorFont = a.Font(QStringLiteral("TopSeparatorFont"), d.TopSeparatorFont);
    s.TopHighlighterToken = a.Text(QStringLiteral("TopHighlighterToken"), d.TopHighlighterToken);
    s.TopSeparator = a.Text(QStringLiteral("TopSeparator"), d.TopSeparator);
    s.BottomFont = a.Font(QStringLiteral("BottomFont"), d.BottomFont);
    s.BottomHighlightFont = a.Font(QStringLiteral("BottomHighlightFont"), d.BottomHighlightFont);
    s.BottomSeparatorFont = a.Font(QStringLiteral("BottomSeparatorFont"), d.BottomSeparatorFont);
    s.BottomHighlighterToken = a.Text(QStringLiteral("BottomHighlighterToken"), d.BottomHighlighterToken);
    s.BottomSeparator = a.Text(QStringLiteral("BottomSeparator"), d.BottomSeparator);
}

void writeAppearance(const RegistryValueWriter &a, const TSettings &s)
{
    a.Color(QStringLiteral("TopColorFrom"), s.TopColorFrom);
    a.Color(QStringLiteral("TopColorTo"), s.TopColorTo);
    a.Color(QStringLiteral("BottomColorFrom"), s.BottomColorFrom);
    a.Color(QStringLiteral("BottomColorTo"), s.BottomColorTo);
    a.Color(QStringLiteral("BgColorFrom"), s.BgColorFrom);
    a.Color(QStringLiteral("BgColorTo"), s.BgColorTo);
    a.Font(QStringLiteral("TopFont"), s.TopFont);
    a.Font(QStringLiteral("TopHighlightFont"), s.TopHighlightFont);
    a.Font(QStringLiteral("TopSeparatorFont"), s.TopSeparatorFont);
    a.Font(QStringLiteral("BottomFont"), s.BottomFont);
    a.Font(QStringLiteral("BottomHighlightFont"), s.BottomHighlightFont);
    a.Font(QStringLiteral("BottomSeparatorFont"), s.BottomSeparatorFont);
    a.Text(QStringLiteral("TopHighlighterToken"), s.TopHighlighterToken);
    a.Text(QStringLiteral("TopSeparator"), s.TopSeparator);
    a.Text(QStringLiteral("BottomHighlighterToken"), s.BottomHighlighterToken);
    a.Text(QStringLiteral("BottomSeparator"), s.BottomSeparator);
}

void readLockDown(const RegistryValueReader &e, TSettings &s, const TSettings &d)
{
    s.MaxFeeds = e.Integer(QStringLiteral("MaxFeeds"), d.MaxFeeds);
    s.AllowFeedChange = e.Boolean(QStringLiteral("AllowFeedChange"), d.AllowFeedChange);
    s.ShowFeedConfig = e.Boolean(QStringLiteral("ShowFeedConfig"), d.ShowFeedConfig);
    s.ShowDesignConfig = e.Boolean(QStringLiteral("ShowDesignConfig"), d.ShowDesignConfig);
    s.ShowConnectionConfig = e.Boolean(QStringLiteral("ShowConnectionConfig"), d.ShowConnectionConfig);
    s.ShowOnlyTopTicker = e.Boolean(QStringLiteral("ShowOnlyTopTicker"), d.ShowOnlyTopTicker);
    s.PresentationMode = e.Boolean(QStringLiteral("PresentationMode"), d.PresentationMode);
    s.PMShortCut = e.ShortCut(QStringLiteral("PMShortCut"), d.PMShortCut);
    s.PMAutoHide = e.Boolean(QStringLiteral("PMAutoHide"), d.PMAutoHide);
    s.Terminal_Compatibility_Mode = e.Boolean(QStringLiteral("Terminal_Compatibility_Mode"), d.Terminal_Compatibility_Mode);
    s.HidePMConfig = e.Boolean(QStringLiteral("HidePMConfig"), d.HidePMConfig);
    s.ShowLogo = e.Boolean(QStringLiteral("ShowLogo"), d.ShowLogo);
    s.LogoWidth = e.Integer(QStringLiteral("LogoWidth"), d.LogoWidth);
    s.NoExit = e.Boolean(QStringLiteral("NoExit"), d.NoExit);
    s.NoUpdateLimit = e.Boolean(QStringLiteral("NoUpdateLimit"), d.NoUpdateLimit);
    s.NoContextMenu = e.Boolean(QStringLiteral("NoContextMenu"), d.NoContextMenu);
    // Presentation mode and floating exclude each other.
    if (s.Position == PositionFloat)
        s.PresentationMode = false;
    s.HideSaveAsMenu = e.Boolean(QStringLiteral("HideSaveAsMenu"), d.HideSaveAsMenu);
    s.NoResizeGrip = e.Boolean(QStringLiteral("NoResizeGrip"), d.NoResizeGrip);
}

// Without lock-down every lock-down value is its default.
void resetLockDown(TSettings &s, const TSettings &d)
{
    s.MaxFeeds = d.MaxFeeds;
    s.AllowFeedChange = d.AllowFeedChange;
    s.ShowFeedConfig = d.ShowFeedConfig;
    s.ShowDesignConfig = d.ShowDesignConfig;
    s.ShowConnectionConfig = d.ShowConnectionConfig;
    s.ShowOnlyTopTicker = d.ShowOnlyTopTicker;
    s.PresentationMode = d.PresentationMode;
    s.PMAutoHide = d.PMAutoHide;
    s.PMShortCut = d.PMShortCut;
    s.ShowLogo = d.ShowLogo;
    s.LogoWidth = d.LogoWidth;
    s.NoExit = d.NoExit;
    s.NoUpdateLimit = d.NoUpdateLimit;
    s.NoContextMenu = d.NoContextMenu;
    s.Terminal_Compatibility_Mode = d.Terminal_Compatibility_Mode;
    s.HidePMConfig = d.HidePMConfig;
    s.HideSaveAsMenu = d.HideSaveAsMenu;
    s.NoResizeGrip = d.NoResizeGrip;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, SecretProtector protector)
    : m_filePath(std::move(filePath)), m_protector(std::move(protector))
{
}

void SettingsStore::Load(TSettings &settings, const TSettings &defaults, TSubscriptions &subscriptions) const
{
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForReading(m_filePath);
    readSettings(mainKey ? &*mainKey : nullptr, settings, defaults);
    ReadSubscriptions(mainKey ? &*mainKey : nullptr, subscriptions);
}

void SettingsStore::readSettings(const RegistryKey *mainKey, TSettings &s, const TSettings &d) const
{
    const RegistryValueReader main(mainKey ? std::optional<RegistryKey>(*mainKey) : std::nullopt);
    readPosition(main, s, d);
    s.Monitor = main.Integer(QStringLiteral("Monitor"), d.Monitor);
    s.Height = main.Integer(QStringLiteral("Height"), d.Height);
    s.FloatTop = main.Integer(QStringLiteral("FloatTop"), d.FloatTop);
    s.FloatLeft = main.Integer(QStringLiteral("FloatLeft"), d.FloatLeft);
    s.FloatWidth = main.Integer(QStringLiteral("FloatWidth"), d.FloatWidth);
    s.FloatHeight = main.Integer(QStringLiteral("FloatHeight"), d.FloatHeight);
    s.Fixed = main.Boolean(QStringLiteral("Fixed"), d.Fixed);
    s.AutoHide = main.Boolean(QStringLiteral("AutoHide"), d.AutoHide);
    s.ShowSubTicker = main.Boolean(QStringLiteral("ShowSubTicker"), d.ShowSubTicker);
    s.ShowButtons = main.Boolean(QStringLiteral("ShowButtons"), d.ShowButtons);
    s.PlaySoundOnNotify = main.Boolean(QStringLiteral("PlaySoundOnNotify"), d.PlaySoundOnNotify);
    s.SoundFile = main.Text(QStringLiteral("SoundFile"), d.SoundFile);
    s.ShowTickerOnNotify = main.Boolean(QStringLiteral("ShowTickerOnNotify"), d.ShowTickerOnNotify);
    s.TopSpeed = main.Integer(QStringLiteral("TopSpeed"), d.TopSpeed);
    s.BottomSpeed = main.Integer(QStringLiteral("BottomSpeed"), d.BottomSpeed);
    s.FadeAlignment = std::uint8_t(main.Integer(QStringLiteral("FadeAlignment"), d.FadeAlignment));
    s.DrawingStyle = std::uint8_t(main.Integer(QStringLiteral("DrawingStyle"), d.DrawingStyle));
    s.FadeTopSpeed = main.Integer(QStringLiteral("FadeTopSpeed"), d.FadeTopSpeed);
    s.FadeBottomSpeed = main.Integer(QStringLiteral("FadeBottomSpeed"), d.FadeBottomSpeed);
    s.Style = main.Text(QStringLiteral("Style"), d.Style);
    s.SuperOnTop = main.Boolean(QStringLiteral("SuperOnTop"), d.SuperOnTop);
    s.MsgDock = main.Boolean(QStringLiteral("MsgDock"), d.MsgDock);
    s.MsgWidth = main.Integer(QStringLiteral("MsgWidth"), d.MsgWidth);
    s.MsgHeight = main.Integer(QStringLiteral("MsgHeight"), d.MsgHeight);
    // A docked message window keeps the position it had before docking.
    if (!s.MsgDock) {
        s.MsgLeft = main.Integer(QStringLiteral("MsgLeft"), d.MsgLeft);
        s.MsgTop = main.Integer(QStringLiteral("MsgTop"), d.MsgTop);
    }
    s.MsgAlwaysOnTop = main.Boolean(QStringLiteral("MsgAlwaysOnTop"), d.MsgAlwaysOnTop);
    s.Update = main.Text(QStringLiteral("Update"), d.Update);
    s.UpdateInterval = main.Integer(QStringLiteral("UpdateInterval"), d.UpdateInterval);

    if (s.Style != UserStyle) {
        if (m_loadDesign)
            m_loadDesign(s);
    } else {
        readAppearance(RegistryValueReader(subKey(mainKey, QStringLiteral("Appearance"))), s, d);
    }

    const RegistryValueReader proxy(subKey(mainKey, QStringLiteral("Proxy")));
    s.ProxyUse = proxy.Boolean(QStringLiteral("Use"), d.ProxyUse);
    s.ProxyBasicAuthentication = proxy.Boolean(QStringLiteral("BasicAuthentication"), d.ProxyBasicAuthentication);
    s.ProxyHost = proxy.Text(QStringLiteral("Host"), d.ProxyHost);
    s.ProxyPort = proxy.Integer(QStringLiteral("Port"), d.ProxyPort);
    s.ProxyUsername = proxy.Text(QStringLiteral("Username"), d.ProxyUsername);
    s.ProxyPassword = m_protector.Unprotect(proxy.Text(QStringLiteral("Password"), QString()));

    s.Warnings = main.Boolean(QStringLiteral("Warnings"), d.Warnings);

    const RegistryValueReader enterprise(subKey(mainKey, QStringLiteral("Enterprise")));
    s.Active = enterprise.Boolean(QStringLiteral("Active"), d.Active);
    if (s.Active)
        readLockDown(enterprise, s, d);
    else
        resetLockDown(s, d);
}

bool SettingsStore::Save(const TSettings &settings, TSubscriptions &subscriptions) const
{
    // Protect the password before anything is written: asking the keyring may run the event
    // loop, and nothing may reach the file before the whole set is written.
    const std::optional<QString> protectedPassword = m_protector.Protect(settings.ProxyPassword);
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForWriting(m_filePath);
    if (!mainKey) {
        RebuildBands(subscriptions);
        return false;
    }
    writeSettings(*mainKey, settings, protectedPassword);
    WriteSubscriptions(*mainKey, subscriptions);
    return mainKey->Flush();
}

void SettingsStore::writeSettings(const RegistryKey &mainKey, const TSettings &s,
                                  const std::optional<QString> &protectedPassword) const
{
    const RegistryValueWriter main(mainKey);
    if (s.Position == PositionTop)
        main.Text(QStringLiteral("Position"), QStringLiteral("Top"));
    else if (s.Position == PositionBottom)
        main.Text(QStringLiteral("Position"), QStringLiteral("Bottom"));
    else if (s.Position == PositionFloat)
        main.Text(QStringLiteral("Position"), QStringLiteral("Float"));
    main.Integer(QStringLiteral("Monitor"), s.Monitor);
    main.Integer(QStringLiteral("Height"), s.Height);
    main.Integer(QStringLiteral("FloatLeft"), s.FloatLeft);
    main.Integer(QStringLiteral("FloatTop"), s.FloatTop);
    main.Integer(QStringLiteral("FloatWidth"), s.FloatWidth);
    main.Integer(QStringLiteral("FloatHeight"), s.FloatHeight);
    main.Boolean(QStringLiteral("Fixed"), s.Fixed);
    main.Boolean(QStringLiteral("AutoHide"), s.AutoHide);
    main.Boolean(QStringLiteral("ShowSubTicker"), s.ShowSubTicker);
    main.Boolean(QStringLiteral("ShowButtons"), s.ShowButtons);
    main.Boolean(QStringLiteral("PlaySoundOnNotify"), s.PlaySoundOnNotify);
    main.Text(QStringLiteral("SoundFile"), s.SoundFile);
    main.Boolean(QStringLiteral("ShowTickerOnNotify"), s.ShowTickerOnNotify);
    main.Integer(QStringLiteral("TopSpeed"), s.TopSpeed);
    main.Integer(QStringLiteral("BottomSpeed"), s.BottomSpeed);
    main.Integer(QStringLiteral("FadeAlignment"), s.FadeAlignment);
    main.Integer(QStringLiteral("DrawingStyle"), s.DrawingStyle);
    main.Integer(QStringLiteral("FadeTopSpeed"), s.FadeTopSpeed);
    main.Integer(QStringLiteral("FadeBottomSpeed"), s.FadeBottomSpeed);
    main.Text(QStringLiteral("Style"), s.Style);
    main.Boolean(QStringLiteral("SuperOnTop"), s.SuperOnTop);

    // A design other than the user's own lives in its file; the user's values stay untouched.
    if (s.Style == UserStyle)
        writeAppearance(RegistryValueWriter(*mainKey.OpenSubKey(QStringLiteral("Appearance"))), s);

    main.Integer(QStringLiteral("MsgWidth"), s.MsgWidth);
    main.Integer(QStringLiteral("MsgHeight"), s.MsgHeight);
    main.Boolean(QStringLiteral("MsgDock"), s.MsgDock);
    if (!s.MsgDock) {
        main.Integer(QStringLiteral("MsgLeft"), s.MsgLeft);
        main.Integer(QStringLiteral("MsgTop"), s.MsgTop);
    }
    main.Boolean(QStringLiteral("MsgAlwaysOnTop"), s.MsgAlwaysOnTop);
    main.Integer(QStringLiteral("UpdateInterval"), s.UpdateInterval);
    main.Text(QStringLiteral("Update"), s.Update);

    const RegistryValueWriter proxy(*mainKey.OpenSubKey(QStringLiteral("Proxy")));
    proxy.Boolean(QStringLiteral("Use"), s.ProxyUse);
    proxy.Boolean(QStringLiteral("BasicAuthentication"), s.ProxyBasicAuthentication);
    proxy.Text(QStringLiteral("Host"), s.ProxyHost);
    proxy.Integer(QStringLiteral("Port"), s.ProxyPort);
    proxy.Text(QStringLiteral("Username"), s.ProxyUsername);
    // Without a protected form the stored password stays as it was: never write it in clear.
    if (protectedPassword)
        proxy.Text(QStringLiteral("Password"), *protectedPassword);

    main.Boolean(QStringLiteral("Warnings"), s.Warnings);

    // The program writes only these two lock-down values; the others belong to the administrator.
    if (s.Active) {
        const RegistryValueWriter enterprise(*mainKey.OpenSubKey(QStringLiteral("Enterprise")));
        enterprise.Boolean(QStringLiteral("PresentationMode"), s.PresentationMode);
        enterprise.ShortCut(QStringLiteral("PMShortCut"), s.PMShortCut);
    }
}

void SettingsStore::LoadSubscriptions(TSubscriptions &subscriptions) const
{
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForReading(m_filePath);
    ReadSubscriptions(mainKey ? &*mainKey : nullptr, subscriptions);
}

bool SettingsStore::SaveSubscriptions(TSubscriptions &subscriptions) const
{
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForWriting(m_filePath);
    if (!mainKey) {
        RebuildBands(subscriptions);
        return false;
    }
    WriteSubscriptions(*mainKey, subscriptions);
    return mainKey->Flush();
}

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
    NotifySubscriptionsLoaded();
}

void SaveSettings()
{
    ProgramSettingsStore().Save(Settings, Subscriptions);
}
