#pragma once
// Turning the relative links of a feed document into addresses a browser can open: reference
// resolution as URLs define it (RFC 3986, section 5), done on the text itself. Nothing is decoded,
// re-encoded or normalised beyond the removal of "." and ".." segments, so the parts taken from
// the base and from the reference keep their characters as written.

#include <QString>
#include <QStringView>

// Whether the text (after any leading white space) begins with a scheme and ":", as in
// "http://", "mailto:" or "urn:". Everything else, "//host/x" included, is a relative reference.
bool IsAbsoluteUrl(QStringView text);

// The text without leading and trailing white space (blanks, tabs, line breaks).
QStringView TrimmedUrl(QStringView text);

// `reference` resolved against `base`, both taken without surrounding white space. `base` must be
// absolute (IsAbsoluteUrl); an absolute reference comes back as it stands.
QString ResolveUrl(QStringView base, QStringView reference);
