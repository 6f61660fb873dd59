#pragma once
// A TAppBar on the in-memory shell. Widget tests here run on Qt's offscreen platform: the fake
// shell stands in for the desktop, and no window manager moves the windows behind the test's
// back (the real desktop is tested end to end under Xvfb + openbox).

#include "appbar/AppBar.h"
#include "platform/fakes/FakeAppBarShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline void PrintTo(const TRect &r, std::ostream *os)
{
    *os << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// Records every rectangle the bar gives its window.
class RecordingBar : public TAppBar {
public:
    explicit RecordingBar(AppBarShell *shell) : TAppBar(nullptr, shell) {}
    std::vector<TRect> Placements;
    using TAppBar::DefaultHitTest;

protected:
    void SetWindowRect(const TRect &rect) override
    {
        Placements.push_back(rect);
        TAppBar::SetWindowRect(rect);
    }
};

// Answers every modal message box that opens while it lives and remembers title and text.
class MessageBoxWatcher {
public:
    struct Box {
        QString Title;
        QString Text;
    };
    MessageBoxWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Boxes.push_back({box->windowTitle(), box->text()});
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
            }
        });
        m_timer.start();
    }
    std::vector<Box> Boxes;

private:
    QTimer m_timer;
};

class AppBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = std::make_unique<RecordingBar>(&shell);
        bar->SetSlideEffect(false);
        bar->SetEdge(abeFloat); // creates the window, which takes its position as float position
        QCoreApplication::processEvents();
        bar->SetFloatRect(TRect{100, 100, 500, 140});
        bar->SetEdge(abeFloat);
        shell.ClearCalls();
        bar->Placements.clear();
    }
    void TearDown() override { bar.reset(); }

    WId Window() const { return bar->winId(); }
    std::optional<TReservedStrip> Strip() const { return shell.State(Window()).Strip; }
    static void Deliver() { QCoreApplication::processEvents(); }

    FakeAppBarShell shell;
    std::unique_ptr<RecordingBar> bar;
};
