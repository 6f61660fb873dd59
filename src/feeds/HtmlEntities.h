#pragma once
// The named character references of HTML 4 ("&amp;", "&eacute;", "&euro;", ...), which titles
// written as HTML carry once the XML reader has resolved the document's own level of escaping.

#include <QStringView>

#include <optional>

// The longest name in the table ("thetasym").
inline constexpr qsizetype MaxHtmlEntityNameLength = 8;

// The character a name stands for (exactly as written: names are case-sensitive), or nothing for
// a name HTML 4 does not define.
std::optional<char16_t> HtmlEntityValue(QStringView name);
