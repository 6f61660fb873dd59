// The settings dialog as a window of the real X server under openbox: what the window manager
// does to it (minimising, restoring) is not a showing of the program's and keeps the user's
// unsaved changes.

#include "settings/Settings.h"
#include "settingsdialog/SettingsDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs xdotool with `arguments`; true when it succeeded.
bool Xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(20'000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool Minimized(const QWidget &window)
{
    return window.windowState() & Qt::WindowMinimized;
}

class SettingsDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultSettings(0, QRect(0, 0, 1920, 1080));
        Settings = DefaultSettings;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void TearDown() override { dialog.hide(); }

    QString Window() const { return QString::number(dialog.winId()); }

    // Iconifies the dialog through the window manager, then gives it back with `restore`.
    void MinimiseAndRestore(const QStringList &restore)
    {
        ASSERT_TRUE(Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), Window()}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Minimized(dialog); }, 20'000));
        ASSERT_TRUE(Xdotool(restore + QStringList{Window()}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Minimized(dialog) && dialog.windowHandle()->isExposed(); },
                                    20'000));
        QTest::qWait(100);  // the events of the restore, all of them
    }

    TfrmSettings dialog;
};

TEST_F(SettingsDialogWindowTest, MinimisedAndRestoredItKeepsTheUnsavedChanges)
{
    auto *host = dialog.findChild<QLineEdit *>(QStringLiteral("editProxyHost"));
    auto *buttons = dialog.findChild<QCheckBox *>(QStringLiteral("cbShowButtons"));
    ASSERT_TRUE(host && buttons);
    ASSERT_TRUE(buttons->isChecked());
    host->setText(QStringLiteral("proxy.local"));
    buttons->click();

    // Mapped again by another client, and activated as a task bar does.
    for (const QStringList &restore : {QStringList{QStringLiteral("windowmap"), QStringLiteral("--sync")},
                                       QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync")}}) {
        MinimiseAndRestore(restore);
        EXPECT_EQ(host->text(), QStringLiteral("proxy.local")) << restore.first().toStdString();
        EXPECT_FALSE(buttons->isChecked()) << restore.first().toStdString();
    }
    EXPECT_EQ(Settings, DefaultSettings);

    // The program's own next showing starts again from Settings.
    dialog.hide();
    dialog.show();
    EXPECT_TRUE(host->text().isEmpty());
    EXPECT_TRUE(buttons->isChecked());
}

// The keys of the real keyboard, through the window manager: Escape while minimised reaches
// nothing; after the restore Escape and openbox's close (Alt+F4) discard the unsaved changes
// and keep those taken with "Übernehmen", and the next showing starts from Settings.
TEST_F(SettingsDialogWindowTest, EscapeAndCloseAfterMinimisingDiscardOnlyTheUnsavedChanges)
{
    auto *host = dialog.findChild<QLineEdit *>(QStringLiteral("editProxyHost"));
    auto *apply = dialog.findChild<QPushButton *>(QStringLiteral("btnApply"));
    ASSERT_TRUE(host && apply);
    const auto closedBy = [this](const QString &keys) {
        EXPECT_TRUE(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window()}));
        EXPECT_TRUE(QTest::qWaitFor([this] { return dialog.isActiveWindow(); }, 20'000));
        EXPECT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}));
        return QTest::qWaitFor([this] { return !dialog.isVisible(); }, 20'000);
    };

    host->setText(QStringLiteral("proxy.local"));
    ASSERT_TRUE(Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), Window()}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Minimized(dialog); }, 20'000));
    EXPECT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTest::qWait(200);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window()}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Minimized(dialog) && dialog.windowHandle()->isExposed(); },
                                20'000));
    EXPECT_EQ(host->text(), QStringLiteral("proxy.local"));

    ASSERT_TRUE(closedBy(QStringLiteral("Escape")));
    EXPECT_EQ(Settings, DefaultSettings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(host->text().isEmpty());

    host->setText(QStringLiteral("taken.local"));
    apply->click();
    host->setText(QStringLiteral("dropped.local"));
    ASSERT_TRUE(closedBy(QStringLiteral("alt+F4")));
    EXPECT_EQ(Settings.ProxyHost, QStringLiteral("taken.local"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(host->text(), QStringLiteral("taken.local"));
}

} // namespace
