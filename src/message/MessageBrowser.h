#pragma once
// TMessageBrowser (wbBody): the message window's page view. It shows an HTML page, fetches the
// page's remote images (http, https) through the download layer's HTTP client without ever
// waiting for them, and hands links meant for the web browser to its owner. A page comes from a
// feed: of the local resources it names only the program's own are read (the resource library,
// qrc:, and files in its folder); every other local file, absolute or relative, stays unread,
// and a link to one opens nothing. Images are shown no wider than the page, the channel image
// as a thumbnail. A context menu appears only over selected text.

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
    // Files of the program's own folder beyond this size are not read.
    static constexpr std::int64_t MaxLocalFileBytes = 64 * 1024 * 1024;
    // The channel image is shown at most this large (either side).
    static constexpr int MaxThumbnailSide = 96;
    // A page fetches this many remote images at most, and decodes as many given in its own
    // "data:" addresses (within the bounds of remote ones); the others stay empty.
    static constexpr int MaxImagesPerPage = 32;
    // Decoded remote images kept at most, in bytes (one image of the largest side fits).
    static constexpr qsizetype MaxCachedImageBytes = qsizetype(4) * MaxImageSide * MaxImageSide;
    // The images one page shows take this many bytes at most once decoded (two of the largest
    // side); an image beyond stays empty.
    static constexpr qint64 MaxPageImageBytes = 2 * qint64(MaxCachedImageBytes);

    explicit TMessageBrowser(QWidget *parent = nullptr);
    ~TMessageBrowser() override;

    // The proxy for the image requests; requests under way are dropped.
    void SetHttpSettings(const THttpSettings &settings);

    // The folder whose files pages may show besides the resource library's own resources:
    // that of the resource library. None when empty.
    void SetOwnFolder(const QString &folder);

    // Replaces the document's content by `html`, read afresh: no earlier page or source is a
    // base for its relative addresses. The image at `channelImage`, as the page names it, is
    // shown as a thumbnail.
    void LoadPage(const QString &html, const QString &channelImage = QString());
    // The editing commands "SelectAll", "Copy" and "Unselect": the whole page goes to the
    // clipboard as HTML and as text, and no selection remains.
    void CopyAll();

    // The empty page every page is shown after.
    static QUrl BlankPage() { return QUrl(QStringLiteral("about:blank")); }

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
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int MaxCachedImages = 64;

    void CacheImage(const QUrl &url, const QImage &image);
    bool IsOwnResource(const QUrl &url) const;
    void LinkClicked(const QUrl &url);
    // Shrinks every image wider than the page to its width and the channel image to a
    // thumbnail, keeping their proportions; grows them back when the page widens.
    void FitImages();
    void ApplyImageWidthLimit(int limit);
    void FetchImage(const QUrl &url);
    // The picture of a "data:" address, or the empty one.
    QImage DataImage(const QUrl &url);
    // The decoded bytes the current page may still show.
    qint64 PageImageBudget() const;
    void ImageArrived(const QUrl &url, const THttpResponse &response);
    THttpClient &Http();

    THttpSettings m_httpSettings;
    std::unique_ptr<THttpClient> m_http;
    QHash<QUrl, QImage> m_images;  // remote images by address; null: failed
    QSet<QUrl> m_pending;
    qsizetype m_cachedImageBytes = 0;
    int m_pageImageRequests = 0;  // remote images the current page has asked for
    int m_pageDataImages = 0;     // "data:" images the current page has decoded
    qint64 m_pageImageBytes = 0;  // decoded bytes of the images the current page shows
    QString m_ownFolder;          // canonical, ending with "/"; empty: none
    QString m_channelImage;
    bool m_fitting = false;
};
