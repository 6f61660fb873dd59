#pragma once
// Two complete, different sets of settings and subscriptions that the save-loop helper writes
// in turn while the kill test shoots it down.

#include "SettingsTestSupport.h"

namespace settingstest {

struct SavedSet {
    TSettings settings;
    TSubscriptions subscriptions;
};

inline SavedSet MakeSavedSet(bool second)
{
    SavedSet set;
    set.settings = Defaults();
    set.settings.Height = second ? 61 : 50;
    set.settings.Position = second ? abeBottom : abeTop;
    set.settings.TopColorFrom = second ? 0x00C56A31 : 0x00FFFFFF;
    set.settings.TopFont.Name = second ? QStringLiteral("DejaVu Sans") : QStringLiteral("Arial");
    set.settings.ProxyHost = second ? QStringLiteral("b.proxy") : QStringLiteral("a.proxy");
    set.settings.ProxyPassword = second ? QStringLiteral("pw-B") : QStringLiteral("pw-A");
    set.settings.Warnings = second;
    // Enough subscriptions that a save takes a while, so that kills land in the middle of it.
    const int count = second ? 150 : 180;
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("%1 feed %2").arg(second ? u'B' : u'A').arg(i, 3, 10, QLatin1Char('0'));
        set.subscriptions.FeedPool.append(TFeedClass{title, QStringLiteral("http://example.org/%1.xml").arg(i),
                                                     second ? QStringLiteral("Zweite") : QStringLiteral("Erste"),
                                                     i % 3, i % 2, i});
    }
    RebuildBands(set.subscriptions);
    set.subscriptions.CategoryList = {AllCategoriesText(), DefaultCategory(),
                                      second ? QStringLiteral("Zweite") : QStringLiteral("Erste")};
    return set;
}

} // namespace settingstest
