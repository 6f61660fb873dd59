#pragma once
// The small pictures of the feed dialogs' buttons and lists, drawn here as vector images.

#include <QByteArrayView>
#include <QIcon>

// An icon from an SVG drawing, rendered for 16 and 32 pixels.
QIcon IconFromSvg(QByteArrayView svg);

// The new feed dialog's flat buttons.
QIcon PasteImage();        // a clipboard
QIcon OpenLocalImage();    // an open folder
QIcon ExtractTitleImage(); // a document whose title line is taken out
