#pragma once
// TMessageBrowser (wbBody): the message window's page view. It shows an HTML page, fetches the
// page's remote images (http, https) through the download layer's HTTP client without ever
// waiting for them, hands links meant for the web browser to its owner and follows every other
// link itself. A context menu appears only over selected text.

#include "download/HttpClient.h"
#include "download/HttpSettings.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

class TMessageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    // Remote images beyond these bounds are not shown.
    static constexpr std::int64_t MaxImageBytes = 8 * 1024 * 1024;
    static constexpr int MaxImageSide = 4096;
    // Local files beyond this size are not read.
    static constexpr std::int64_t MaxLocalFileBytes = 64 * 1024 * 1024;
    // A page fetches this many remote images at most; the others stay empty.
    static constexpr int MaxImagesPerPage = 32;
    // Decoded remote images kept at most, in bytes (one image of the largest side fits).
    static constexpr qsizetype MaxCachedImageBytes = qsizetype(4) * MaxImageSide * MaxImageSide;

    explicit TMessageBrowser(QWidget *parent = nullptr);
    ~TMessageBrowser() override;

    // The proxy for the image requests; requests under way are dropped.
    void SetHttpSettings(const THttpSettings &settings);

    // Replaces the document's content by `html`.
    void LoadPage(const QString &html);
    // The editing commands "SelectAll", "Copy" and "Unselect": the whole page goes to the
    // clipboard as HTML and as text, and no selection remains.
    void CopyAll();

    // Remote images asked for by the page and not yet arrived.
    bool LoadingImages() const { return !m_pending.isEmpty(); }
    // A remote image as fetched: null when it failed or has not arrived.
    QImage RemoteImage(const QUrl &url) const { return m_images.value(url); }

signals:
    // A link for the external browser was clicked: `url` as the page names it.
    void ExternalLinkClicked(const QString &url);
    // A remote image arrived (or failed for good); the page shows it from now on.
    void ImageLoaded(const QUrl &url);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static constexpr int MaxCachedImages = 64;

    void CacheImage(const QUrl &url, const QImage &image);
    bool IsUnreadableLocalFile(const QUrl &url) const;
    void LinkClicked(const QUrl &url);
    void FetchImage(const QUrl &url);
    void ImageArrived(const QUrl &url, const THttpResponse &response);
    THttpClient &Http();

    THttpSettings m_httpSettings;
    std::unique_ptr<THttpClient> m_http;
    QHash<QUrl, QImage> m_images;  // remote images by address; null: failed
    QSet<QUrl> m_pending;
    qsizetype m_cachedImageBytes = 0;
    int m_pageImageRequests = 0;  // remote images the current page has asked for
};
