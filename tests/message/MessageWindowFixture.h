#pragma once
// The message window on its own, on Qt's offscreen platform: a plain widget stands in for the
// bar it docks to, a real ticker holds the line counts, and the browser is the test double.

#include "message/GlyphButton.h"
#include "message/MessageBrowser.h"
#include "message/MessageForm.h"
#include "platform/fakes/FakeExternalBrowser.h"
#include "settings/Settings.h"
#include "ticker/Ticker.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }

class MessageWindowTest : public ::testing::Test {
protected:
    static constexpr int BarHeight = 40;

    void SetUp() override
    {
        Settings = MakeDefaultSettings(0, Screen());
        Settings.Position = abeTop;
        bar.setGeometry(Screen().left(), Screen().top(), Screen().width(), BarHeight);
        ticker.SetTopText({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        ticker.SetBottomText({QStringLiteral("x")});
        window.SetMainWindow(&bar, &ticker);
        window.SetBrowser(&browser);
    }

    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

    // The left edge of a docked window `width` wide: centred on the primary screen.
    static int DockedLeft(int width) { return Screen().left() + Screen().width() / 2 - width / 2; }

    // A left press at `from` (in `control`'s coordinates), a move of the mouse by `by` and the
    // release there, each event at its own screen position.
    void Drag(QWidget *control, QPoint from, QPoint by)
    {
        const QPoint end = control->mapToGlobal(from) + by;
        QTest::mousePress(control, Qt::LeftButton, {}, from);
        QTest::mouseMove(&window, window.mapFromGlobal(end - by / 2));
        QTest::mouseMove(&window, window.mapFromGlobal(end));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, window.mapFromGlobal(end));
        QCoreApplication::processEvents();
    }
    void Drag(QPoint from, QPoint by) { Drag(&window, from, by); }

    QWidget bar;
    TTicker ticker;
    FakeExternalBrowser browser;
    TfrmMessage window;
};

// A message box opened while `action` runs: its title, text and buttons. The box is closed.
struct TSeenBox {
    QString Title;
    QString Text;
    QStringList Buttons;
};

inline std::optional<TSeenBox> BoxOpenedBy(const std::function<void()> &action)
{
    std::optional<TSeenBox> seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        TSeenBox found{box->windowTitle(), box->text(), {}};
        for (QAbstractButton *button : box->buttons())
            found.Buttons << button->text();
        seen = found;
        box->reject();
    });
    watcher.start();
    action();
    return seen;
}

// Where the text of the link to `href` lies in the browser's viewport.
inline std::optional<QPoint> LinkPosition(TMessageBrowser &browser, const QString &href)
{
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser.document());
            cursor.setPosition(fragment.position() + 1);
            return browser.cursorRect(cursor).center();
        }
    }
    return std::nullopt;
}
