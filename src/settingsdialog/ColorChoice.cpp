/*
 * Opens the Qt colour dialog for a TColor and draws the colour swatches the colour lists and font
 * buttons show; colours cross into and out of QColor through ToQColor and FromQColor.
 */
#include "settingsdialog/ColorChoice.h"

#include "colors/ResolvedColor.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

std::optional<TColor> ChooseColor(QWidget *parent, TColor current)
{
    // Held by QPointer because exec() runs a nested loop in which the dialog may be deleted along
    // with `parent`.
    const QPointer<QColorDialog> dialog = new QColorDialog(ToQColor(current), parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QCoreApplication::translate("TColorBox", "Farbe"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    // Deleted here, after the colour is read, so the dialog does not live on as a child of
    // `parent`.
    delete dialog.data();
    if (!accepted || !chosen.isValid())
        return std::nullopt;
    return FromQColor(chosen);
}

QIcon ColorSwatch(TColor color, QSize size, qreal devicePixelRatio, bool blank)
{
    // The pixmap is size times ratio in device pixels but paints in logical units: 28×14 at ratio
    // 2 is 56×28 pixels.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (blank)
        return QIcon(pixmap);
    QPainter p(&pixmap);
    // One pixel less each way so the frame's right and bottom edges fall inside the pixmap.
    const QRect patch = QRect(QPoint(), size).adjusted(0, 0, -1, -1);
    p.fillRect(patch, color == clNone ? QColor(Qt::white) : ToQColor(color));
    if (color == clNone) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red, 1.5));
        p.drawLine(patch.bottomLeft(), patch.topRight());
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::darkGray);
    p.drawRect(patch);
    return QIcon(pixmap);
}
