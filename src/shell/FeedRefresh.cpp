/*
 * Refreshes the feeds of both bands. Each refresh copies the subscriptions into jobs, starts them
 * within a global limit and a per-host limit, and uses finished results strictly in job order, one
 * per event loop turn, top band first. Each used result updates the feed's schedule, may report
 * errors, writes LastModified back to the live arrays and adds the admitted items. A band's titles
 * are emitted once all of its jobs are used. Schedules and validators are kept only for the
 * subscriptions of the last refresh, and a request made while a refresh runs is queued to start
 * after refreshFinished.
 */
#include "shell/FeedRefresh.h"

#include "download/FeedCache.h"
#include "download/HttpClient.h"
#include "download/ServerHints.h"
#include "feeds/FeedHints.h"
#include "feeds/FeedParser.h"
#include "platform/AppPaths.h"
#include "settings/Settings.h"
#include "shell/ConnectionErrorReporter.h"
#include "shell/HttpSettingsFromSettings.h"
#include "shell/ItemLimit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

int bandIndex(TBand band)
{
    // Indexes m_items and m_text: Top is 0 and Bottom is 1.
    return band == TBand::Top ? 0 : 1;
}

QString hostOf(const TFeed &feed)
{
    // File links get an empty host, so canStart never counts them against the per-host limit.
    return IsFileLink(feed.Link) ? QString() : QUrl(feed.Link).host().toLower();
}

// What identifies one subscription's remembered validators across refreshes.
QString revalidationKey(const TFeed &feed)
{
    // Title and link joined by a newline, so renaming or moving a subscription drops its
    // remembered validators.
    return feed.Title + QLatin1Char('\n') + feed.Link;
}

} // namespace

// The default providers read the global Settings on every call; the setters let a caller replace
// them.
TFeedRefresh::TFeedRefresh(TFeeds &topFeeds, TFeeds &bottomFeeds, QObject *parent)
    : QObject(parent), m_topFeeds(topFeeds), m_bottomFeeds(bottomFeeds),
      m_httpSettings([] { return HttpSettingsFromSettings(Settings); }), m_cacheFolder(CachePath()),
      m_clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_updateInterval([] { return std::chrono::milliseconds(Settings.UpdateInterval); })
{
}

TFeedRefresh::~TFeedRefresh()
{
    delete m_client;  // drops the requests still under way, without calling back
}

void TFeedRefresh::setHttpSettingsProvider(std::function<THttpSettings()> provider)
{
    m_httpSettings = std::move(provider);
}

void TFeedRefresh::setCacheFolder(const QString &folder)
{
    m_cacheFolder = folder;
}

void TFeedRefresh::setErrorReporter(TConnectionErrorReporter *reporter)
{
    m_reporter = reporter;
}

void TFeedRefresh::setOptions(const TRefreshOptions &options)
{
    m_options = options;
}

void TFeedRefresh::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void TFeedRefresh::setUpdateIntervalProvider(std::function<std::chrono::milliseconds()> provider)
{
    m_updateInterval = std::move(provider);
}

QString TFeedRefresh::NoFeedsText()
{
    return QCoreApplication::translate("Strandline", "Es sind zurzeit keine Feeds ausgewählt!");
}

QString TFeedRefresh::NoItemsText()
{
    return QCoreApplication::translate("Strandline", "Es sind zurzeit keine Nachrichten verfügbar!");
}

void TFeedRefresh::LoadAllFeeds(TRefreshKind kind)
{
    // While a refresh runs, any number of requests collapse into one pending refresh; an Explicit
    // request upgrades the pending kind, and a Timed one never downgrades it.
    if (m_running) {
        m_refreshPending = true;
        if (kind == TRefreshKind::Explicit)
            m_pendingKind = kind;
        return;
    }
    startRefresh(kind);
}

void TFeedRefresh::startRefresh(TRefreshKind kind)
{
    m_running = true;
    // Fixed once per refresh, so every job is judged against the same time and interval.
    m_now = m_clock().toUTC();
    m_interval = m_updateInterval();
    m_updated = false;
    m_items[0].clear();
    m_items[1].clear();
    // Only the top text is cleared here; the bottom text is cleared when the top band is done.
    m_text[0].clear();

    // The band arrays may be rebuilt while this refresh runs: work on a copy.
    m_jobs.clear();
    for (TBand band : {TBand::Top, TBand::Bottom}) {
        const TFeeds &feeds = bandFeeds(band);
        for (int i = 0; i < feeds.size(); ++i)
            m_jobs.push_back(Job{band, i, feeds[i], hostOf(feeds[i]), m_revalidations.value(revalidationKey(feeds[i])),
                                 leavesAlone(feeds[i], kind), false, {}});
    }
    // Jobs below m_topCount belong to Top and the rest to Bottom; for example, 3 top and 2 bottom
    // feeds give top jobs 0-2 and bottom jobs 3-4.
    m_topCount = int(m_topFeeds.size());
    m_nextToUse = 0;
    m_currentBand = TBand::Top;
    m_activeJobs = 0;
    m_runningPerHost.clear();
    // Each refresh gets a new client built from the current HTTP settings; it is released in
    // finishRefresh or in the destructor.
    m_client = new THttpClient(m_httpSettings(), this);

    emit refreshStarted(int(m_jobs.size()));
    emit bandCleared(TBand::Top);
    startMoreJobs();
    // Scheduled even before any job finishes, so that bands without jobs still get finished.
    scheduleUseResults();
}

bool TFeedRefresh::canStart(const Job &job) const
{
    // std::max(1, ...) makes a zero or negative option behave as 1 instead of starting nothing.
    if (job.started || m_activeJobs >= std::max(1, m_options.MaxConcurrentFeeds))
        return false;
    return job.host.isEmpty() || m_runningPerHost.value(job.host) < std::max(1, m_options.MaxFeedsPerHost);
}

void TFeedRefresh::startMoreJobs()
{
    // A local feed finishes inside its start, which lands here again: the outer call goes on.
    if (m_startingJobs)
        return;
    m_startingJobs = true;
    // After each start the scan begins again from job 0, because a start may finish on the spot
    // and change the counters; the loop ends when a full pass starts nothing.
    for (bool startedOne = true; startedOne;) {
        startedOne = false;
        for (int i = 0; i < int(m_jobs.size()); ++i) {
            if (canStart(m_jobs[size_t(i)])) {
                startJob(i);
                startedOne = true;
                break;
            }
        }
    }
    m_startingJobs = false;
}

// The schedule of an HTTP feed: kept in memory, read from its file the first time the feed is
// seen. Another address is another feed.
TFeedSchedule &TFeedRefresh::scheduleOf(const TFeed &feed)
{
    // Schedules are keyed by title. The file is read up to 64 KiB, and a file that yields no
    // schedule falls back to a fresh one; m_keptSchedules records that a hint file exists.
    auto it = m_schedules.find(feed.Title);
    if (it == m_schedules.end()) {
        std::optional<TFeedSchedule> kept;
        QFile file(HintFileName(feed.Title, m_cacheFolder));
        if (file.open(QIODevice::ReadOnly)) {
            m_keptSchedules.insert(feed.Title);
            kept = TFeedSchedule::fromFileBytes(file.read(64 * 1024));
        }
        it = m_schedules.insert(feed.Title, kept ? *kept : TFeedSchedule(feed.Link));
    }
    // Same title with a different link: the old schedule is discarded.
    if (it->link() != feed.Link)
        *it = TFeedSchedule(feed.Link);
    it->setSlack(TFeedSchedule::slack(m_interval));
    return *it;
}

bool TFeedRefresh::leavesAlone(const TFeed &feed, TRefreshKind kind)
{
    // File feeds are never left alone; they are read every time.
    if (IsFileLink(feed.Link))
        return false;
    TFeedSchedule &schedule = scheduleOf(feed);
    const QString cacheFile = CacheFileName(feed.Title, m_cacheFolder);
    // Whether the cache file exists is passed as a callback, so the schedule checks it only if it
    // needs to.
    const bool alone = schedule.leavesAlone(kind, m_now, [&cacheFile] { return QFileInfo::exists(cacheFile); });
    // The explicit reload is marked only for feeds that will actually be loaded.
    if (!alone && kind == TRefreshKind::Explicit)
        schedule.startExplicitReload();
    return alone;
}

// A feed left alone keeps what the cache holds, like a feed whose server said "not modified".
void TFeedRefresh::useCachedDocument(int jobIndex)
{
    const Job &job = m_jobs[size_t(jobIndex)];
    TFeedLoadResult result;
    result.LastModified = job.feed.LastModified;
    result.Revalidation = job.revalidation;
    result.Document = ReadCacheDocument(CacheFileName(job.feed.Title, m_cacheFolder));
    // When the cache yields no document, an empty one is used, so the feed adds no items but still
    // counts as done.
    if (!result.Document)
        result.Document = XmlDocument();
    // This finishes inside startJob, which is why startMoreJobs guards against being re-entered.
    onJobDone(jobIndex, std::move(result));
}

void TFeedRefresh::startJob(int jobIndex)
{
    Job &job = m_jobs[size_t(jobIndex)];
    job.started = true;
    // The counters go up before the load, so a completion that happens inside the load call is
    // balanced by onJobDone.
    ++m_activeJobs;
    if (!job.host.isEmpty())
        ++m_runningPerHost[job.host];
    if (job.leftAlone) {
        useCachedDocument(jobIndex);
        return;
    }
    // The callback captures the job's index; m_jobs is only rebuilt in startRefresh and
    // finishRefresh.
    LoadFeedDocument(job.feed, job.revalidation, *m_client, m_cacheFolder,
                     [this, jobIndex](TFeedLoadResult result) { onJobDone(jobIndex, std::move(result)); });
}

void TFeedRefresh::onJobDone(int jobIndex, TFeedLoadResult result)
{
    Job &job = m_jobs[size_t(jobIndex)];
    job.result = std::move(result);
    --m_activeJobs;
    if (!job.host.isEmpty())
        --m_runningPerHost[job.host];
    // The finished job freed a slot, so waiting jobs may start now.
    startMoreJobs();
    // Only the result at m_nextToUse can let use go on; results further ahead wait until their
    // turn.
    if (jobIndex == m_nextToUse)
        scheduleUseResults();
}

void TFeedRefresh::scheduleUseResults()
{
    if (m_useScheduled)
        return;
    m_useScheduled = true;
    // A zero-delay timer defers use to the event loop, and m_useScheduled keeps it to one pending
    // timer.
    QTimer::singleShot(0, this, [this] {
        m_useScheduled = false;
        useResults();
    });
}

// Uses at most one feed's result per turn of the event loop, so the interface stays responsive
// however many results are waiting.
void TFeedRefresh::useResults()
{
    // An error box's nested event loop can bring us here while a result is being used.
    if (m_usingResults || !m_running)
        return;
    m_usingResults = true;
    // With no top feeds, this happens on the first turn and the top band shows NoFeedsText at
    // once.
    if (m_currentBand == TBand::Top && m_nextToUse == m_topCount) {
        finishBand(TBand::Top);
        m_currentBand = TBand::Bottom;
        m_text[1].clear();
        emit bandCleared(TBand::Bottom);
    }
    // With no feeds at all, both bands are finished and the refresh ends in its first turn.
    if (m_nextToUse == int(m_jobs.size())) {
        finishBand(TBand::Bottom);
        m_usingResults = false;
        finishRefresh();
        return;
    }
    Job &job = m_jobs[size_t(m_nextToUse)];
    // If the next result has not arrived, nothing is rescheduled; onJobDone for that index
    // schedules again.
    if (job.result) {
        useResult(job);
        ++m_nextToUse;
        scheduleUseResults();
    }
    m_usingResults = false;
}

void TFeedRefresh::useResult(Job &job)
{
    TFeedLoadResult &result = *job.result;
    // Errors are reported only when the schedule allows it; the report may open a modal box.
    if (updateSchedule(job))
        reportErrors(result.Errors);
    if (result.Updated)
        m_updated = true;
    writeBack(job);

    TFeedItems items;
    if (result.Document)
        ReadFeedItems(&*result.Document, items, job.feed.Link);
    // Items are appended in job order, so each band follows subscription order.
    m_items[bandIndex(job.band)] += AdmittedItems(job.feed, items);
    result.Document.reset();  // the items hold what is needed
    emit progressChanged(m_nextToUse + 1, int(m_jobs.size()));
}

// Tells the feed's schedule how its server answered; false when the errors of this answer are
// not to be reported (a failure run is reported once, at its first failure).
bool TFeedRefresh::updateSchedule(const Job &job)
{
    // Left-alone and file feeds do not touch the schedule, and their errors are always reported.
    if (job.leftAlone || IsFileLink(job.feed.Link))
        return true;
    auto it = m_schedules.find(job.feed.Title);
    if (it == m_schedules.end() || it->link() != job.feed.Link)
        return true;
    const TFeedLoadResult &result = *job.result;
    bool report = true;
    if (!result.Errors.isEmpty()) {
        // takeErrorReport is asked before failed() records this failure.
        report = it->takeErrorReport();
        it->failed(m_now, m_interval);
    } else {
        it->succeeded(m_now, ReadFeedHints(result.Document ? &*result.Document : nullptr), MaxAge(result.CacheControl));
    }
    if (!result.RetryAfter.isEmpty()) {
        // A Retry-After value that RetryAfterTime cannot turn into a time is ignored.
        if (const std::optional<QDateTime> until = RetryAfterTime(result.RetryAfter, m_now))
            it->retryAfter(m_now, *until);
    }
    // The schedule is kept after every answer, whether it succeeded or failed.
    keepSchedule(job.feed.Title, *it);
    return report;
}

// Written only for feeds that have something to keep: without hints the refresh writes nothing.
void TFeedRefresh::keepSchedule(const QString &title, const TFeedSchedule &schedule)
{
    const QString file = HintFileName(title, m_cacheFolder);
    if (schedule.worthKeeping(m_now)) {
        if (WriteCacheFile(file, schedule.toFileBytes()))
            m_keptSchedules.insert(title);
    } else if (m_keptSchedules.remove(title)) {
        QFile::remove(file);
    }
}

void TFeedRefresh::writeBack(const Job &job)
{
    const TFeedLoadResult &result = *job.result;
    // Only where the store's entry is still this subscription: the arrays may have been rebuilt.
    TFeeds &live = bandFeeds(job.band);
    // Checked by index, title and link together; on any mismatch the result's LastModified is
    // dropped.
    if (job.index < live.size() && live[job.index].Title == job.feed.Title && live[job.index].Link == job.feed.Link)
        live[job.index].LastModified = result.LastModified;
}

void TFeedRefresh::reportErrors(const QList<TConnectionError> &errors)
{
    for (const TConnectionError &error : errors) {
        // Warnings is read again for each error, so a change made during an open box affects the
        // remaining errors.
        if (m_reporter && m_httpSettings().Warnings)
            m_reporter->ReportConnectionError(error);
    }
}

void TFeedRefresh::finishBand(TBand band)
{
    const int b = bandIndex(band);
    // The bottom band's feeds are the jobs after the top count.
    const int feedCount = band == TBand::Top ? m_topCount : int(m_jobs.size()) - m_topCount;
    QStringList lines;
    for (const TFeedItem &item : m_items[b])
        lines.append(item.Title);
    // "No feeds" wins over "no items" when a band has no subscriptions.
    if (feedCount == 0)
        lines = QStringList{NoFeedsText()};
    else if (lines.isEmpty())
        lines = QStringList{NoItemsText()};
    m_text[b] = lines;
    emit bandLoaded(band, lines);
}

void TFeedRefresh::finishRefresh()
{
    // Remember validators of today's subscriptions only.
    QHash<QString, TFeedRevalidation> revalidations;
    QHash<QString, TFeedSchedule> schedules;
    for (const Job &job : m_jobs) {
        // Every job has a result here, because finishRefresh runs only after all jobs were used.
        revalidations.insert(revalidationKey(job.feed), job.result->Revalidation);
        // Schedules of subscriptions that are gone are dropped from memory.
        if (auto it = m_schedules.constFind(job.feed.Title); it != m_schedules.cend())
            schedules.insert(job.feed.Title, *it);
    }
    m_revalidations = std::move(revalidations);
    m_schedules = std::move(schedules);
    m_jobs.clear();
    // deleteLater, because this can run from within the client's own callback.
    if (m_client)
        m_client->deleteLater();
    m_running = false;

    emit refreshFinished(m_updated);
    // A refreshFinished handler may already have started a refresh; then the pending one stays
    // queued until that refresh ends.
    if (m_refreshPending && !m_running) {
        m_refreshPending = false;
        // The pending kind is reset to Timed for the next requests to collect.
        const TRefreshKind kind = std::exchange(m_pendingKind, TRefreshKind::Timed);
        startRefresh(kind);
    }
}
