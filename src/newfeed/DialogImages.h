#pragma once
// The small pictures of the feed dialogs' buttons and lists, drawn here as vector images.

#include <QByteArrayView>
#include <QIcon>

// An icon from an SVG drawing, rendered for 16 pixels at the usual screen scales (1 to 4) and for
// 32 pixels at 1 and 2.
QIcon IconFromSvg(QByteArrayView svg);

// The new feed dialog's flat buttons.
QIcon PasteImage();        // a clipboard
QIcon OpenLocalImage();    // an open folder
QIcon ExtractTitleImage(); // a document whose title line is taken out
