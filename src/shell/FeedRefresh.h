#pragma once
// The refresh cycle behind LoadAllFeeds: loads every subscription of the top and then the bottom
// band, turns the documents into items, applies each subscription's limit and produces the
// band's text lines and the items behind them, index for index.
//
// Feeds are fetched concurrently (a bounded number at once, a few per host) while the event loop
// keeps running; their results are used strictly in subscription order, so items, error reports,
// the updated flag and the cache come out as if the feeds had been loaded one after another.
// Two refreshes never interleave: one asked for while another runs starts right after it.
// A timed refresh leaves alone a feed whose hints or server ask it to wait (TFeedSchedule): its
// band keeps the cached items, as if the server had answered "not modified". What the refresh
// knows of a feed's schedule is kept beside its cache file, so it outlives the program.
// The main window connects to the signals for the ticker, the progress display and the
// notification.

#include "download/FeedDownload.h"
#include "download/HttpSettings.h"
#include "feeds/FeedRecords.h"
#include "shell/FeedSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class TConnectionErrorReporter;
class THttpClient;

struct TRefreshOptions {
    int MaxConcurrentFeeds = 16;
    int MaxFeedsPerHost = 2;
};

enum class TBand { Top = 0, Bottom = 1 };

class TFeedRefresh : public QObject {
    Q_OBJECT
public:
    // The band arrays are the subscription store's (TopFeeds, BottomFeeds); they may be rebuilt while a refresh runs
    // (the refresh works on a copy and writes LastModified back only where the entry is still
    // the same subscription).
    TFeedRefresh(TFeeds &topFeeds, TFeeds &bottomFeeds, QObject *parent = nullptr);
    ~TFeedRefresh() override;

    // Read at the start of each refresh (and for Warnings, at each error); by default from the
    // program's Settings.
    void setHttpSettingsProvider(std::function<THttpSettings()> provider);
    void setCacheFolder(const QString &folder);
    void setErrorReporter(TConnectionErrorReporter *reporter);
    void setOptions(const TRefreshOptions &options);
    // The clock the schedule is reckoned by (UTC); by default the system's.
    void setClock(std::function<QDateTime()> clock);
    // The update interval the back-off of a failing feed starts at; by default UpdateInterval.
    void setUpdateIntervalProvider(std::function<std::chrono::milliseconds()> provider);

    // Starts a refresh; during one, makes one more run right after it (an explicit one when
    // either asked for one).
    void LoadAllFeeds(TRefreshKind kind = TRefreshKind::Timed);
    bool isRunning() const { return m_running; }

    const TFeedItems &TopItems() const { return m_items[0]; }
    const TFeedItems &BottomItems() const { return m_items[1]; }
    const QStringList &TopText() const { return m_text[0]; }
    const QStringList &BottomText() const { return m_text[1]; }

    static QString NoFeedsText();  // "Es sind zurzeit keine Feeds ausgewählt!"
    static QString NoItemsText();  // "Es sind zurzeit keine Nachrichten verfügbar!"

signals:
    // A refresh begins: stop the ticker, disable the menu commands, show the progress display.
    void refreshStarted(int feedCount);
    // One more feed has been used (position counts from 1 to feedCount).
    void progressChanged(int position, int feedCount);
    // A band is about to be loaded (its text list is now empty) ...
    void bandCleared(TBand band);
    // ... and now holds its new lines.
    void bandLoaded(TBand band, const QStringList &lines);
    // The refresh is over; updated when at least one feed changed.
    void refreshFinished(bool updated);

private:
    struct Job {
        TBand band;
        int index;  // in the band array
        TFeed feed;
        QString host;
        TFeedRevalidation revalidation;
        bool leftAlone = false;  // the schedule says not to ask: the cached document stands
        bool started = false;
        std::optional<TFeedLoadResult> result;
    };

    void startRefresh(TRefreshKind kind);
    bool leavesAlone(const TFeed &feed, TRefreshKind kind);
    TFeedSchedule &scheduleOf(const TFeed &feed);
    bool updateSchedule(const Job &job);
    void keepSchedule(const QString &title, const TFeedSchedule &schedule);
    void useCachedDocument(int jobIndex);
    void startMoreJobs();
    bool canStart(const Job &job) const;
    void startJob(int jobIndex);
    void onJobDone(int jobIndex, TFeedLoadResult result);
    void useResults();
    void scheduleUseResults();
    void useResult(Job &job);
    void finishBand(TBand band);
    void finishRefresh();
    void reportErrors(const QList<TConnectionError> &errors);
    void writeBack(const Job &job);
    TFeeds &bandFeeds(TBand band) { return band == TBand::Top ? m_topFeeds : m_bottomFeeds; }

    TFeeds &m_topFeeds;
    TFeeds &m_bottomFeeds;
    std::function<THttpSettings()> m_httpSettings;
    QString m_cacheFolder;
    TConnectionErrorReporter *m_reporter = nullptr;
    TRefreshOptions m_options;
    std::function<QDateTime()> m_clock;
    std::function<std::chrono::milliseconds()> m_updateInterval;

    bool m_running = false;
    bool m_refreshPending = false;
    TRefreshKind m_pendingKind = TRefreshKind::Timed;
    QDateTime m_now;  // when this refresh began
    std::chrono::milliseconds m_interval{0};
    bool m_updated = false;
    bool m_usingResults = false;
    bool m_startingJobs = false;
    bool m_useScheduled = false;
    std::vector<Job> m_jobs;
    int m_topCount = 0;
    int m_nextToUse = 0;
    TBand m_currentBand = TBand::Top;
    int m_activeJobs = 0;
    QHash<QString, int> m_runningPerHost;
    QPointer<THttpClient> m_client;
    QHash<QString, TFeedRevalidation> m_revalidations;
    QHash<QString, TFeedSchedule> m_schedules;  // by subscription title
    QSet<QString> m_keptSchedules;              // titles whose schedule file exists

    TFeedItems m_items[2];
    QStringList m_text[2];
};
