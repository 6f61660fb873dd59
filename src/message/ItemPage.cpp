/*
 * Builds one news item's HTML page by replacing placeholders in a template with the item's fields.
 * ImageBlock and ItemDateText prepare two of those values inside BuildItemPage, and
 * ProgramItemPageContext supplies the folder and date formats that a caller passes in.
 */
#include "message/ItemPage.h"

#include "platform/AppPaths.h"

#include <utility>

TItemPageContext ProgramItemPageContext()
{
    return TItemPageContext{ProgramPath(), TDateFormats::User()};
}

QString ImageBlock(const QString &imageUrl)
{
    // An empty address yields an empty block, so "<%IMAGE%>" simply disappears from the page.
    if (imageUrl.isEmpty())
        return QString();
    return QStringLiteral("<div align=\"right\" style=\"padding-bottom:10px\"><img src=\"") + imageUrl
        + QStringLiteral("\" border=\"0\"></div>");
}

QString ItemDateText(const TFeedItem &item, const TDateFormats &formats)
{
    QString text = DateTimeToStr(item.PubDate, formats);
    // Without an author the text is the formatted date alone.
    if (!item.Author.isEmpty())
        text += QStringLiteral("&nbsp;&nbsp;|&nbsp;&nbsp;") + item.Author;
    return text;
}

QString BuildItemPage(const TFeedItem &item, const QString &templateText, const TItemPageContext &context)
{
    // Each step works on what the steps before it produced: a title that holds "<%LINK%>" shows
    // the link there, a text that holds "<%TITLE%>" keeps it.
    const std::pair<QString, QString> steps[] = {
        {QStringLiteral("<%TITLE%>"), item.Title},
        {QStringLiteral("<%APPPATH%>"), QStringLiteral("file://") + context.ProgramFolder},
        {QStringLiteral("<%DATENOW%>"), DateToStr(TDateTime::now(), context.Formats)},
        {QStringLiteral("<%TIMENOW%>"), TimeToStr(TDateTime::now(), context.Formats)},
        {QStringLiteral("<%SOURCE%>"), item.Source},
        {QStringLiteral("<%SOURCEURL%>"), item.SourceUrl},
        {QStringLiteral("<%FEEDTITLE%>"), item.Feed.Title},
        {QStringLiteral("<%DATE%>"), ItemDateText(item, context.Formats)},
        {QStringLiteral("<%TEXT%>"), item.Description},
        {QStringLiteral("<%LINK%>"), item.Link.isEmpty() ? QStringLiteral("#") : item.Link},
        {QStringLiteral("<%IMAGE%>"), ImageBlock(item.Feed.ImageUrl)},
    };
    QString page = templateText;
    // Each replace scans the whole page as it stands, so a placeholder carried in by an earlier
    // field is filled too. For example, a description "see <%LINK%>" ends with the item's link, or
    // with "#" when it has none.
    for (const auto &[placeholder, value] : steps)
        page.replace(placeholder, value, Qt::CaseInsensitive);
    return page;
}
