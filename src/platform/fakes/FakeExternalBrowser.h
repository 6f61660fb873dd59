#pragma once
// FakeExternalBrowser: a browser for tests. It starts nothing and records every URL it was
// handed; a test can make the next launches fail.

#include "platform/ExternalBrowser.h"

#include <QStringList>

class FakeExternalBrowser : public ExternalBrowser {
public:
    TBrowserLaunch Launch(const QString &url) override
    {
        m_urls.append(url);
        return m_result;
    }

    // The URLs of every launch, in order.
    const QStringList &Urls() const { return m_urls; }
    // What the following launches report.
    void SetResult(TBrowserLaunch result) { m_result = result; }

private:
    QStringList m_urls;
    TBrowserLaunch m_result;
};
