#include "shell/FeedRefresh.h"

#include "download/HttpClient.h"
#include "feeds/FeedParser.h"
#include "platform/AppPaths.h"
#include "settings/Settings.h"
#include "shell/ConnectionErrorReporter.h"
#include "shell/HttpSettingsFromSettings.h"
#include "shell/ItemLimit.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace {

int bandIndex(TBand band)
{
    return band == TBand::Top ? 0 : 1;
}

QString hostOf(const TFeed &feed)
{
    return IsFileLink(feed.Link) ? QString() : QUrl(feed.Link).host().toLower();
}

// What identifies one subscription's remembered validators across refreshes.
QString revalidationKey(const TFeed &feed)
{
    return feed.Title + QLatin1Char('\n') + feed.Link;
}

} // namespace

TFeedRefresh::TFeedRefresh(TFeeds &topFeeds, TFeeds &bottomFeeds, QObject *parent)
    : QObject(parent), m_topFeeds(topFeeds), m_bottomFeeds(bottomFeeds),
      m_httpSettings([] { return HttpSettingsFromSettings(Settings); }), m_cacheFolder(CachePath())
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

QString TFeedRefresh::NoFeedsText()
{
    return QCoreApplication::translate("Strandline", "Es sind zurzeit keine Feeds ausgewählt!");
}

QString TFeedRefresh::NoItemsText()
{
    return QCoreApplication::translate("Strandline", "Es sind zurzeit keine Nachrichten verfügbar!");
}

void TFeedRefresh::LoadAllFeeds()
{
    if (m_running) {
        m_refreshPending = true;
        return;
    }
    startRefresh();
}

void TFeedRefresh::startRefresh()
{
    m_running = true;
    m_updated = false;
    m_items[0].clear();
    m_items[1].clear();
    m_text[0].clear();

    // The band arrays may be rebuilt while this refresh runs: work on a copy.
    m_jobs.clear();
    for (TBand band : {TBand::Top, TBand::Bottom}) {
        const TFeeds &feeds = bandFeeds(band);
        for (int i = 0; i < feeds.size(); ++i)
            m_jobs.push_back(Job{band, i, feeds[i], hostOf(feeds[i]), m_revalidations.value(revalidationKey(feeds[i])), false, {}});
    }
    m_topCount = int(m_topFeeds.size());
    m_nextToUse = 0;
    m_currentBand = TBand::Top;
    m_activeJobs = 0;
    m_runningPerHost.clear();
    m_client = new THttpClient(m_httpSettings(), this);

    emit refreshStarted(int(m_jobs.size()));
    emit bandCleared(TBand::Top);
    startMoreJobs();
    scheduleUseResults();
}

bool TFeedRefresh::canStart(const Job &job) const
{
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

void TFeedRefresh::startJob(int jobIndex)
{
    Job &job = m_jobs[size_t(jobIndex)];
    job.started = true;
    ++m_activeJobs;
    if (!job.host.isEmpty())
        ++m_runningPerHost[job.host];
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
    startMoreJobs();
    if (jobIndex == m_nextToUse)
        scheduleUseResults();
}

void TFeedRefresh::scheduleUseResults()
{
    if (m_useScheduled)
        return;
    m_useScheduled = true;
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
    if (m_currentBand == TBand::Top && m_nextToUse == m_topCount) {
        finishBand(TBand::Top);
        m_currentBand = TBand::Bottom;
        m_text[1].clear();
        emit bandCleared(TBand::Bottom);
    }
    if (m_nextToUse == int(m_jobs.size())) {
        finishBand(TBand::Bottom);
        m_usingResults = false;
        finishRefresh();
        return;
    }
    Job &job = m_jobs[size_t(m_nextToUse)];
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
    reportErrors(result.Errors);
    if (result.Updated)
        m_updated = true;
    writeBack(job);

    TFeedItems items;
    if (result.Document)
        ReadFeedItems(&*result.Document, items, job.feed.Link);
    m_items[bandIndex(job.band)] += AdmittedItems(job.feed, items);
    result.Document.reset();  // the items hold what is needed
    emit progressChanged(m_nextToUse + 1, int(m_jobs.size()));
}

void TFeedRefresh::writeBack(const Job &job)
{
    const TFeedLoadResult &result = *job.result;
    // Only where the store's entry is still this subscription: the arrays may have been rebuilt.
    TFeeds &live = bandFeeds(job.band);
    if (job.index < live.size() && live[job.index].Title == job.feed.Title && live[job.index].Link == job.feed.Link)
        live[job.index].LastModified = result.LastModified;
}

void TFeedRefresh::reportErrors(const QList<TConnectionError> &errors)
{
    for (const TConnectionError &error : errors) {
        if (m_reporter && m_httpSettings().Warnings)
            m_reporter->ReportConnectionError(error);
    }
}

void TFeedRefresh::finishBand(TBand band)
{
    const int b = bandIndex(band);
    const int feedCount = band == TBand::Top ? m_topCount : int(m_jobs.size()) - m_topCount;
    QStringList lines;
    for (const TFeedItem &item : m_items[b])
        lines.append(item.Title);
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
    for (const Job &job : m_jobs)
        revalidations.insert(revalidationKey(job.feed), job.result->Revalidation);
    m_revalidations = std::move(revalidations);
    m_jobs.clear();
    if (m_client)
        m_client->deleteLater();
    m_running = false;

    emit refreshFinished(m_updated);
    if (m_refreshPending && !m_running) {
        m_refreshPending = false;
        startRefresh();
    }
}
