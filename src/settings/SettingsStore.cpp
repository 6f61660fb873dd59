#include "settings/SettingsStore.h"

#include "platform/RegistryKey.h"
#include "settings/RegistryValues.h"

#include <algorithm>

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
        s.Position = abeTop;
    else if (position == QStringLiteral("Bottom"))
        s.Position = abeBottom;
    else if (position == QStringLiteral("Float"))
        s.Position = abeFloat;
    else if (position == QStringLiteral("default"))
        s.Position = d.Position;
    // Any other text leaves the position as it was.
}

// A setting stored under its own name as one value (a font as four).
template <typename T>
struct Field {
    const char *name;
    T TSettings::*member;
};

// Values of the main key that need no rule of their own ("Position", "MsgLeft", "MsgTop").
constexpr Field<std::int32_t> MainIntegers[] = {
    {"Monitor", &TSettings::Monitor}, {"Height", &TSettings::Height}, {"FloatTop", &TSettings::FloatTop},
    {"FloatLeft", &TSettings::FloatLeft}, {"FloatWidth", &TSettings::FloatWidth}, {"FloatHeight", &TSettings::FloatHeight},
    {"TopSpeed", &TSettings::TopSpeed}, {"BottomSpeed", &TSettings::BottomSpeed}, {"FadeTopSpeed", &TSettings::FadeTopSpeed},
    {"FadeBottomSpeed", &TSettings::FadeBottomSpeed}, {"MsgWidth", &TSettings::MsgWidth}, {"MsgHeight", &TSettings::MsgHeight},
    {"UpdateInterval", &TSettings::UpdateInterval},
};
// A byte that names one of the choices 0 to `last`; any other number reads as the default.
struct ChoiceField {
    const char *name;
    std::uint8_t TSettings::*member;
    int last;
};
constexpr ChoiceField MainChoices[] = {
    {"FadeAlignment", &TSettings::FadeAlignment, 2}, {"DrawingStyle", &TSettings::DrawingStyle, 1},
};
constexpr Field<bool> MainBooleans[] = {
    {"Fixed", &TSettings::Fixed}, {"AutoHide", &TSettings::AutoHide}, {"ShowSubTicker", &TSettings::ShowSubTicker},
    {"ShowButtons", &TSettings::ShowButtons}, {"PlaySoundOnNotify", &TSettings::PlaySoundOnNotify},
    {"ShowTickerOnNotify", &TSettings::ShowTickerOnNotify}, {"SuperOnTop", &TSettings::SuperOnTop},
    {"MsgDock", &TSettings::MsgDock}, {"MsgAlwaysOnTop", &TSettings::MsgAlwaysOnTop}, {"Warnings", &TSettings::Warnings},
};
constexpr Field<QString> MainTexts[] = {
    {"SoundFile", &TSettings::SoundFile}, {"Style", &TSettings::Style}, {"Update", &TSettings::Update},
};

// Colours are 32-bit integers too, but stored as colour texts.
struct ColorField {
    const char *name;
    TColor TSettings::*member;
};

// The user's own design, under "Appearance".
constexpr ColorField AppearanceColors[] = {
    {"TopColorFrom", &TSettings::TopColorFrom}, {"TopColorTo", &TSettings::TopColorTo},
    {"BottomColorFrom", &TSettings::BottomColorFrom}, {"BottomColorTo", &TSettings::BottomColorTo},
    {"BgColorFrom", &TSettings::BgColorFrom}, {"BgColorTo", &TSettings::BgColorTo},
};
constexpr Field<TFontDescription> AppearanceFonts[] = {
    {"TopFont", &TSettings::TopFont}, {"TopHighlightFont", &TSettings::TopHighlightFont},
    {"TopSeparatorFont", &TSettings::TopSeparatorFont}, {"BottomFont", &TSettings::BottomFont},
    {"BottomHighlightFont", &TSettings::BottomHighlightFont}, {"BottomSeparatorFont", &TSettings::BottomSeparatorFont},
};
constexpr Field<QString> AppearanceTexts[] = {
    {"TopHighlighterToken", &TSettings::TopHighlighterToken}, {"TopSeparator", &TSettings::TopSeparator},
    {"BottomHighlighterToken", &TSettings::BottomHighlighterToken}, {"BottomSeparator", &TSettings::BottomSeparator},
};

// The administrator's lock-down values under "Enterprise" (besides "Active" and "PMShortCut").
constexpr Field<bool> LockDownBooleans[] = {
    {"AllowFeedChange", &TSettings::AllowFeedChange}, {"ShowFeedConfig", &TSettings::ShowFeedConfig},
    {"ShowDesignConfig", &TSettings::ShowDesignConfig}, {"ShowConnectionConfig", &TSettings::ShowConnectionConfig},
    {"ShowOnlyTopTicker", &TSettings::ShowOnlyTopTicker}, {"PresentationMode", &TSettings::PresentationMode},
    {"PMAutoHide", &TSettings::PMAutoHide}, {"Terminal_Compatibility_Mode", &TSettings::Terminal_Compatibility_Mode},
    {"HidePMConfig", &TSettings::HidePMConfig}, {"ShowLogo", &TSettings::ShowLogo}, {"NoExit", &TSettings::NoExit},
    {"NoUpdateLimit", &TSettings::NoUpdateLimit}, {"NoContextMenu", &TSettings::NoContextMenu},
    {"HideSaveAsMenu", &TSettings::HideSaveAsMenu}, {"NoResizeGrip", &TSettings::NoResizeGrip},
};
constexpr Field<std::int32_t> LockDownIntegers[] = {
    {"MaxFeeds", &TSettings::MaxFeeds}, {"LogoWidth", &TSettings::LogoWidth},
};

QString nameOf(const char *name)
{
    return QString::fromLatin1(name);
}

void readField(const RegistryValueReader &r, const Field<std::int32_t> &f, TSettings &s, const TSettings &d)
{
    s.*f.member = r.Integer(nameOf(f.name), d.*f.member);
}
void readField(const RegistryValueReader &r, const ChoiceField &f, TSettings &s, const TSettings &d)
{
    const std::int32_t value = r.Integer(nameOf(f.name), d.*f.member);
    s.*f.member = value >= 0 && value <= f.last ? std::uint8_t(value) : d.*f.member;
}
void readField(const RegistryValueReader &r, const Field<bool> &f, TSettings &s, const TSettings &d)
{
    s.*f.member = r.Boolean(nameOf(f.name), d.*f.member);
}
void readField(const RegistryValueReader &r, const Field<QString> &f, TSettings &s, const TSettings &d)
{
    s.*f.member = r.Text(nameOf(f.name), d.*f.member);
}
void readField(const RegistryValueReader &r, const ColorField &f, TSettings &s, const TSettings &d)
{
    s.*f.member = r.Color(nameOf(f.name), d.*f.member);
}
void readField(const RegistryValueReader &r, const Field<TFontDescription> &f, TSettings &s, const TSettings &d)
{
    s.*f.member = r.Font(nameOf(f.name), d.*f.member);
}

void writeField(const RegistryValueWriter &w, const Field<std::int32_t> &f, const TSettings &s) { w.Integer(nameOf(f.name), s.*f.member); }
void writeField(const RegistryValueWriter &w, const ChoiceField &f, const TSettings &s) { w.Integer(nameOf(f.name), s.*f.member); }
void writeField(const RegistryValueWriter &w, const Field<bool> &f, const TSettings &s) { w.Boolean(nameOf(f.name), s.*f.member); }
void writeField(const RegistryValueWriter &w, const Field<QString> &f, const TSettings &s) { w.Text(nameOf(f.name), s.*f.member); }
void writeField(const RegistryValueWriter &w, const ColorField &f, const TSettings &s) { w.Color(nameOf(f.name), s.*f.member); }
void writeField(const RegistryValueWriter &w, const Field<TFontDescription> &f, const TSettings &s) { w.Font(nameOf(f.name), s.*f.member); }

template <typename F, std::size_t N>
void readFields(const RegistryValueReader &r, const F (&fields)[N], TSettings &s, const TSettings &d)
{
    for (const F &field : fields)
        readField(r, field, s, d);
}

template <typename F, std::size_t N>
void writeFields(const RegistryValueWriter &w, const F (&fields)[N], const TSettings &s)
{
    for (const F &field : fields)
        writeField(w, field, s);
}

template <typename F, std::size_t N>
void copyFields(const F (&fields)[N], TSettings &s, const TSettings &d)
{
    for (const F &field : fields)
        s.*field.member = d.*field.member;
}

void readLockDown(const RegistryValueReader &e, TSettings &s, const TSettings &d)
{
    readFields(e, LockDownBooleans, s, d);
    readFields(e, LockDownIntegers, s, d);
    s.PMShortCut = e.ShortCut(QStringLiteral("PMShortCut"), d.PMShortCut);
    // Presentation mode and floating exclude each other.
    if (s.Position == abeFloat)
        s.PresentationMode = false;
}

// Numbers that read but that the program cannot use as they are: the rule the ticker applies to
// speeds (below 1 is 1), else the default. A monitor index beyond the monitors is left to
// applying the settings, which knows how many there are.
void settleNumbers(TSettings &s, const TSettings &d)
{
    s.TopSpeed = std::max(s.TopSpeed, 1);
    s.BottomSpeed = std::max(s.BottomSpeed, 1);
    if (s.Monitor < 0)
        s.Monitor = d.Monitor;
    // A running refresh timer needs a period, or it would refresh without pause ("Start", which
    // stores 0, runs none).
    if (s.UpdateInterval <= 0 && s.Update != QStringLiteral("Start"))
        s.UpdateInterval = d.UpdateInterval;
    if (s.ProxyPort < 0 || s.ProxyPort > 65535)
        s.ProxyPort = d.ProxyPort;
}

// Without lock-down every lock-down value is its default.
void resetLockDown(TSettings &s, const TSettings &d)
{
    copyFields(LockDownBooleans, s, d);
    copyFields(LockDownIntegers, s, d);
    s.PMShortCut = d.PMShortCut;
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
    readFields(main, MainIntegers, s, d);
    readFields(main, MainChoices, s, d);
    readFields(main, MainBooleans, s, d);
    readFields(main, MainTexts, s, d);
    // A docked message window keeps the position it had before docking.
    if (!s.MsgDock) {
        s.MsgLeft = main.Integer(QStringLiteral("MsgLeft"), d.MsgLeft);
        s.MsgTop = main.Integer(QStringLiteral("MsgTop"), d.MsgTop);
    }

    if (s.Style != UserStyle) {
        if (m_loadDesign)
            m_loadDesign(s);
    } else {
        const RegistryValueReader appearance(subKey(mainKey, QStringLiteral("Appearance")));
        readFields(appearance, AppearanceColors, s, d);
        readFields(appearance, AppearanceFonts, s, d);
        readFields(appearance, AppearanceTexts, s, d);
    }

    const RegistryValueReader proxy(subKey(mainKey, QStringLiteral("Proxy")));
    s.ProxyUse = proxy.Boolean(QStringLiteral("Use"), d.ProxyUse);
    s.ProxyBasicAuthentication = proxy.Boolean(QStringLiteral("BasicAuthentication"), d.ProxyBasicAuthentication);
    s.ProxyHost = proxy.Text(QStringLiteral("Host"), d.ProxyHost);
    s.ProxyPort = proxy.Integer(QStringLiteral("Port"), d.ProxyPort);
    s.ProxyUsername = proxy.Text(QStringLiteral("Username"), d.ProxyUsername);
    // A stored password that cannot be opened now (its key could not be loaded) reads as none;
    // the save leaves it as it is stored (see storedPasswordFor).
    s.ProxyPassword = m_protector.Unprotect(proxy.Text(QStringLiteral("Password"), QString())).value_or(QString());

    const RegistryValueReader enterprise(subKey(mainKey, QStringLiteral("Enterprise")));
    s.Active = enterprise.Boolean(QStringLiteral("Active"), d.Active);
    if (s.Active)
        readLockDown(enterprise, s, d);
    else
        resetLockDown(s, d);
    settleNumbers(s, d);
}

TSaveResult SettingsStore::Save(const TSettings &settings, TSubscriptions &subscriptions) const
{
    // Protect the password before anything is written: asking the keyring may run the event
    // loop, and nothing may reach the file before the whole set is written.
    const std::optional<QString> protectedPassword = storedPasswordFor(settings.ProxyPassword);
    TSaveResult result;
    result.PasswordNotSaved = !settings.ProxyPassword.isEmpty() && !protectedPassword;
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForWriting(m_filePath);
    if (!mainKey) {
        RebuildBands(subscriptions);
        result.Error = RegistryKey::WriteError(m_filePath);
        return result;
    }
    writeSettings(*mainKey, settings, protectedPassword);
    WriteSubscriptions(*mainKey, subscriptions);
    result.Written = mainKey->Flush();
    if (!result.Written)
        result.Error = RegistryKey::WriteError(m_filePath);
    return result;
}

// The stored form of `password`, or none when the stored value is to stay as it is: a password
// that cannot be protected is never written in clear, and an empty password, which is also what
// a stored value reads as while its key cannot be loaded, leaves such a value alone until the
// user types a new password, so that it opens again once the key is back.
std::optional<QString> SettingsStore::storedPasswordFor(const QString &password) const
{
    if (!password.isEmpty())
        return m_protector.Protect(password);
    const std::optional<RegistryKey> mainKey = RegistryKey::OpenForReading(m_filePath);
    const std::optional<RegistryKey> proxy = subKey(mainKey ? &*mainKey : nullptr, QStringLiteral("Proxy"));
    const std::optional<QString> stored = proxy ? proxy->ReadString(QStringLiteral("Password")) : std::nullopt;
    if (stored && !m_protector.Unprotect(*stored))
        return std::nullopt;
    return QString();
}

void SettingsStore::writeSettings(const RegistryKey &mainKey, const TSettings &s,
                                  const std::optional<QString> &protectedPassword) const
{
    const RegistryValueWriter main(mainKey);
    if (s.Position == abeTop)
        main.Text(QStringLiteral("Position"), QStringLiteral("Top"));
    else if (s.Position == abeBottom)
        main.Text(QStringLiteral("Position"), QStringLiteral("Bottom"));
    else if (s.Position == abeFloat)
        main.Text(QStringLiteral("Position"), QStringLiteral("Float"));
    writeFields(main, MainIntegers, s);
    writeFields(main, MainChoices, s);
    writeFields(main, MainBooleans, s);
    writeFields(main, MainTexts, s);
    if (!s.MsgDock) {
        main.Integer(QStringLiteral("MsgLeft"), s.MsgLeft);
        main.Integer(QStringLiteral("MsgTop"), s.MsgTop);
    }

    // A design other than the user's own lives in its file; the user's values stay untouched.
    if (s.Style == UserStyle) {
        const RegistryValueWriter appearance(*mainKey.OpenSubKey(QStringLiteral("Appearance")));
        writeFields(appearance, AppearanceColors, s);
        writeFields(appearance, AppearanceFonts, s);
        writeFields(appearance, AppearanceTexts, s);
    }

    const RegistryValueWriter proxy(*mainKey.OpenSubKey(QStringLiteral("Proxy")));
    proxy.Boolean(QStringLiteral("Use"), s.ProxyUse);
    proxy.Boolean(QStringLiteral("BasicAuthentication"), s.ProxyBasicAuthentication);
    proxy.Text(QStringLiteral("Host"), s.ProxyHost);
    proxy.Integer(QStringLiteral("Port"), s.ProxyPort);
    proxy.Text(QStringLiteral("Username"), s.ProxyUsername);
    // Without a form to store (see storedPasswordFor) the stored password stays as it was.
    if (protectedPassword)
        proxy.Text(QStringLiteral("Password"), *protectedPassword);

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
