#include "message/MessageBrowser.h"

#include "message/OpenInExternalBrowser.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

namespace {

bool isRemote(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// What the page shows for an image that has not arrived or never will: nothing.
QImage emptyImage()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage decodeImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > TMessageBrowser::MaxImageSide || size.height() > TMessageBrowser::MaxImageSide))
        return QImage();
    return reader.read();
}

} // namespace

bool TMessageBrowser::IsUnreadableLocalFile(const QUrl &url) const
{
    // QTextBrowser reads a local file to its end on the GUI thread: a pipe or a device (file:///dev/zero
    // in a feed) would never end.
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty())
        path = url.path();
    else
        return false;
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isRelative() && source().isLocalFile())
        path = source().resolved(url).toLocalFile();
    // QFileInfo counts pipes and devices as files.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return !S_ISREG(status.st_mode) || status.st_size > MaxLocalFileBytes;
}

TMessageBrowser::TMessageBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    m_httpSettings.MaxDocumentBytes = MaxImageBytes;
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TMessageBrowser::LinkClicked);
}

TMessageBrowser::~TMessageBrowser() = default;

void TMessageBrowser::SetHttpSettings(const THttpSettings &settings)
{
    m_httpSettings = settings;
    m_httpSettings.MaxDocumentBytes = MaxImageBytes;
    m_http.reset();
    m_pending.clear();
}

THttpClient &TMessageBrowser::Http()
{
    if (!m_http)
        m_http = std::make_unique<THttpClient>(m_httpSettings);
    return *m_http;
}

void TMessageBrowser::LoadPage(const QString &html)
{
    m_pageImageRequests = 0;
    setHtml(html);
}

void TMessageBrowser::CopyAll()
{
    selectAll();
    copy();
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

void TMessageBrowser::LinkClicked(const QUrl &url)
{
    const QString target = url.toString();
    if (IsExternalLink(target)) {
        emit ExternalLinkClicked(target);
        return;
    }
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return;
    }
    if (IsUnreadableLocalFile(url))
        return;
    setSource(url);
}

QVariant TMessageBrowser::loadResource(int type, const QUrl &name)
{
    // An invalid answer would make the document read the file itself.
    if (IsUnreadableLocalFile(name))
        return type == QTextDocument::ImageResource ? QVariant(emptyImage()) : QVariant(QByteArray());
    if (type != QTextDocument::ImageResource || !isRemote(name))
        return QTextBrowser::loadResource(type, name);
    const auto cached = m_images.constFind(name);
    if (cached != m_images.constEnd())
        return cached->isNull() ? emptyImage() : *cached;
    FetchImage(name);
    return emptyImage();
}

void TMessageBrowser::FetchImage(const QUrl &url)
{
    if (m_pending.contains(url) || m_pageImageRequests >= MaxImagesPerPage)
        return;
    ++m_pageImageRequests;
    m_pending.insert(url);
    Http().Get(url.toString(QUrl::FullyEncoded), {}, [this, url](const THttpResponse &response) {
        ImageArrived(url, response);
    });
}

void TMessageBrowser::ImageArrived(const QUrl &url, const THttpResponse &response)
{
    m_pending.remove(url);
    const QImage image = response.Ok ? decodeImage(response.Body) : QImage();
    CacheImage(url, image);
    if (!image.isNull()) {
        document()->addResource(QTextDocument::ImageResource, url, image);
        // The image's size changes the layout around it.
        document()->markContentsDirty(0, document()->characterCount());
        viewport()->update();
    }
    emit ImageLoaded(url);
}

void TMessageBrowser::CacheImage(const QUrl &url, const QImage &image)
{
    if (m_images.size() >= MaxCachedImages || m_cachedImageBytes + image.sizeInBytes() > MaxCachedImageBytes) {
        m_images.clear();
        m_cachedImageBytes = 0;
    }
    if (const auto old = m_images.constFind(url); old != m_images.constEnd())
        m_cachedImageBytes -= old->sizeInBytes();
    m_images.insert(url, image);
    m_cachedImageBytes += image.sizeInBytes();
}

void TMessageBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (!textCursor().hasSelection())
        return;
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
