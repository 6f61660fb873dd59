#include "message/MessageBrowser.h"

#include "message/OpenInExternalBrowser.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The width and height an image of the page asked for itself (its attributes), kept in its format
// while the page shows it smaller; -1 where it asked for none.
constexpr int AskedWidthProperty = QTextFormat::UserProperty + 1;
constexpr int AskedHeightProperty = QTextFormat::UserProperty + 2;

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

// The bytes an image of `size` takes once decoded (four a pixel, as the page keeps it).
qint64 decodedBytes(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4;
}

// The picture in `data`; null when it is no picture, larger than the bounds on either side, or
// would take more than `budget` bytes once decoded.
QImage decodeImage(const QByteArray &data, qint64 budget)
{
    if (data.size() > TMessageBrowser::MaxImageBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > TMessageBrowser::MaxImageSide || size.height() > TMessageBrowser::MaxImageSide || decodedBytes(size) > budget))
        return QImage();
    QImage image = reader.read();
    if (image.width() > TMessageBrowser::MaxImageSide || image.height() > TMessageBrowser::MaxImageSide
        || decodedBytes(image.size()) > budget)
        return QImage();
    return image;
}

// The bytes a "data:" address carries (RFC 2397: a media type, ";base64" perhaps, a comma, the
// data); none when it has no comma.
std::optional<QByteArray> dataUrlPayload(const QUrl &url)
{
    const QByteArray text = QByteArray::fromPercentEncoding(url.toEncoded(QUrl::RemoveScheme));
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray payload = text.mid(comma + 1);
    if (text.left(comma).trimmed().toLower().endsWith(";base64"))
        return QByteArray::fromBase64(payload);
    return payload;
}

// The address of an image as the document looks it up (":/a" is a resource of the program).
QUrl imageUrl(const QTextImageFormat &format)
{
    QString name = format.name();
    if (name.startsWith(QLatin1String(":/")))
        name.prepend(QLatin1String("qrc"));
    return QUrl(name);
}

// The size of a picture as the document keeps it (the program's own ones as pixmaps).
QSize pictureSize(const QVariant &resource)
{
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>().size();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().size();
    if (resource.userType() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray()).size();
    return QSize();
}

// The size the page asks for: the attributes, a missing one from the picture's proportions.
QSizeF askedSize(qreal width, qreal height, QSize picture)
{
    if (width >= 0 && height >= 0)
        return QSizeF(width, height);
    if (picture.isEmpty())
        return QSizeF(std::max<qreal>(width, 0), std::max<qreal>(height, 0));
    const qreal ratio = qreal(picture.width()) / picture.height();
    if (width >= 0)
        return QSizeF(width, width / ratio);
    if (height >= 0)
        return QSizeF(height * ratio, height);
    return QSizeF(picture);
}

} // namespace

TMessageBrowser::TMessageBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    m_httpSettings.MaxDocumentBytes = MaxImageBytes;
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setUndoRedoEnabled(false);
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

void TMessageBrowser::SetOwnFolder(const QString &folder)
{
    const QString canonical = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    m_ownFolder = canonical.isEmpty() ? QString() : canonical + QLatin1Char('/');
}

void TMessageBrowser::LoadPage(const QString &html, const QString &channelImage)
{
    m_pageImageRequests = 0;
    m_pageDataImages = 0;
    m_pageImageBytes = 0;
    m_channelImage = channelImage;
    // setHtml keeps the source and the base of the page before; a page shown from a file would
    // stay the base for the relative addresses of every later page.
    if (!source().isEmpty() && source() != BlankPage())
        setSource(BlankPage());
    document()->setBaseUrl(QUrl());
    setHtml(html);
    document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
    FitImages();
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
    // A jump inside the page (resolved against the blank page a page is shown after).
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    if (url.hasFragment() && (page.isEmpty() || page == BlankPage()))
        scrollToAnchor(url.fragment());
    // Any other target is a local file or nothing this view can show: it opens nothing.
}

bool TMessageBrowser::IsOwnResource(const QUrl &url) const
{
    if (url.scheme() == QLatin1String("qrc"))
        return true;
    if (m_ownFolder.isEmpty() || !url.isLocalFile() || !QDir::isAbsolutePath(url.toLocalFile()))
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (!path.startsWith(m_ownFolder))
        return false;
    // A pipe would block the reader for good, a device never end.
    const std::optional<std::int64_t> size = RegularFileSize(path);
    return size && *size <= MaxLocalFileBytes;
}

QVariant TMessageBrowser::loadResource(int type, const QUrl &name)
{
    if (name == BlankPage())
        return QByteArray("<html></html>");
    if (name.scheme() == QLatin1String("data")) {
        // A style sheet is decoded from the address by the document, in memory. A picture is
        // decoded here, within the bounds of a remote one: the document would decode one of any
        // size, and read a file named like the address when the data is no picture.
        if (type != QTextDocument::ImageResource)
            return QVariant();
        return DataImage(name);
    }
    if (IsOwnResource(name))
        return QTextBrowser::loadResource(type, name);
    // An invalid answer would make the document read a local file itself.
    if (type != QTextDocument::ImageResource || !isRemote(name))
        return type == QTextDocument::ImageResource ? QVariant(emptyImage()) : QVariant(QByteArray());
    const auto cached = m_images.constFind(name);
    if (cached != m_images.constEnd()) {
        if (cached->isNull() || decodedBytes(cached->size()) > PageImageBudget())
            return emptyImage();
        m_pageImageBytes += decodedBytes(cached->size());
        return *cached;
    }
    FetchImage(name);
    return emptyImage();
}

qint64 TMessageBrowser::PageImageBudget() const
{
    return std::max<qint64>(0, MaxPageImageBytes - m_pageImageBytes);
}

QImage TMessageBrowser::DataImage(const QUrl &url)
{
    if (m_pageDataImages >= MaxImagesPerPage)
        return emptyImage();
    ++m_pageDataImages;
    const std::optional<QByteArray> payload = dataUrlPayload(url);
    const QImage image = payload ? decodeImage(*payload, PageImageBudget()) : QImage();
    if (image.isNull())
        return emptyImage();
    m_pageImageBytes += decodedBytes(image.size());
    return image;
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
    const QImage image = response.Ok ? decodeImage(response.Body, MaxCachedImageBytes) : QImage();
    CacheImage(url, image);
    if (!image.isNull() && decodedBytes(image.size()) <= PageImageBudget()) {
        m_pageImageBytes += decodedBytes(image.size());
        document()->addResource(QTextDocument::ImageResource, url, image);
        // The image's size changes the layout around it.
        document()->markContentsDirty(0, document()->characterCount());
        FitImages();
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

void TMessageBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    FitImages();
}

void TMessageBrowser::FitImages()
{
    if (m_fitting)
        return;
    m_fitting = true;
    const int page = viewport()->width();
    // Room for a vertical scroll bar is kept free: images that shrink when it appears and grow
    // when it goes would make it come and go for ever.
    const int scrollBar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int limit = std::max(1, page - scrollBar - 2 * int(std::ceil(document()->documentMargin())));
    ApplyImageWidthLimit(limit);
    // Table cells and their padding take room beside an image too: narrow the limit by what still
    // sticks out, as long as that helps (a long word sticks out whatever the images do).
    int overflow = int(std::ceil(document()->size().width())) - page;
    for (int round = 0; round < 4 && overflow > 0 && limit > 1; ++round) {
        const int narrower = std::max(1, limit - overflow);
        ApplyImageWidthLimit(narrower);
        const int left = int(std::ceil(document()->size().width())) - page;
        if (left >= overflow) {
            ApplyImageWidthLimit(limit);
            break;
        }
        limit = narrower;
        overflow = left;
    }
    m_fitting = false;
}

void TMessageBrowser::ApplyImageWidthLimit(int limit)
{
    QString channelImage = m_channelImage;
    channelImage.replace(QLatin1String("&amp;"), QLatin1String("&"));
    struct TChange {
        int Position;
        int Length;  // equal images side by side share one fragment
        QTextImageFormat Format;
    };
    std::vector<TChange> changes;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            QTextImageFormat fitted = format;
            if (!format.hasProperty(AskedWidthProperty)) {
                fitted.setProperty(AskedWidthProperty, format.hasProperty(QTextFormat::ImageWidth) ? format.width() : -1.0);
                fitted.setProperty(AskedHeightProperty, format.hasProperty(QTextFormat::ImageHeight) ? format.height() : -1.0);
            }
            const qreal askedWidth = fitted.doubleProperty(AskedWidthProperty);
            const qreal askedHeight = fitted.doubleProperty(AskedHeightProperty);
            const QSizeF asked = askedSize(askedWidth, askedHeight,
                                           pictureSize(document()->resource(QTextDocument::ImageResource, imageUrl(format))));
            const bool thumbnail = !channelImage.isEmpty() && (format.name() == channelImage || format.name() == m_channelImage);
            QSizeF bounds(limit, std::numeric_limits<qreal>::max());
            if (thumbnail)
                bounds = QSizeF(std::min(limit, MaxThumbnailSide), MaxThumbnailSide);
            if (asked.width() <= bounds.width() && asked.height() <= bounds.height()) {
                // As the page asked.
                if (askedWidth >= 0)
                    fitted.setWidth(askedWidth);
                else
                    fitted.clearProperty(QTextFormat::ImageWidth);
                if (askedHeight >= 0)
                    fitted.setHeight(askedHeight);
                else
                    fitted.clearProperty(QTextFormat::ImageHeight);
            } else {
                const QSizeF shown = asked.scaled(bounds, Qt::KeepAspectRatio);
                fitted.setWidth(std::max<qreal>(1, std::floor(shown.width())));
                fitted.setHeight(std::max<qreal>(1, std::floor(shown.height())));
            }
            if (fitted != format)
                changes.push_back({fragment.position(), fragment.length(), fitted});
        }
    }
    if (changes.empty())
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const TChange &change : changes) {
        cursor.setPosition(change.Position);
        cursor.setPosition(change.Position + change.Length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.Format);
    }
    cursor.endEditBlock();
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
