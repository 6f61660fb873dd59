#pragma once
// The settings dialog on Qt's offscreen platform, with the program's own store in the test
// process's scratch folder (TestEnvironment.cpp): "OK", "Übernehmen" and "Abbrechen" save into
// the real settings file; applying is counted.

#include "../support/ModalAnswers.h"

#include "platform/AppPaths.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "settings/Subscriptions.h"
#include "settingsdialog/SettingsDialog.h"

#include <QFile>
#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(SettingsFilePath());
        SetDefaultSettings(0, QRect(0, 0, 1920, 1080));
        Settings = DefaultSettings;
        Subscriptions = TSubscriptions();
        FeedsChanged = false;
        dialog = std::make_unique<TfrmSettings>();
        TfrmSettings::TServices services;
        services.SaveSettings = [this] {
            ++saves;
            return SaveSettings();
        };
        services.ApplySettings = [this] { ++applies; };
        services.MonitorCount = [this] { return monitorCount; };
        dialog->SetServices(std::move(services));
    }

    void TearDown() override
    {
        dialog.reset();
        FeedsChanged = false;
    }

    template <class T>
    T *control(const char *name) const
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Shown as the program shows it, without waiting for it to close.
    void Show()
    {
        dialog->show();
        QCoreApplication::processEvents();
    }

    QStringList EntryTexts() const
    {
        QStringList texts;
        const QTreeWidget *tree = control<QTreeWidget>("TreeView1");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
        return texts;
    }

    QWidget *CurrentPage() const { return control<QStackedWidget>("PageControl")->currentWidget(); }

    // Runs `action`; every modal box it opens is closed at once and counted.
    static int BoxesDuring(const std::function<void()> &action)
    {
        int boxes = 0;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&boxes] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++boxes;
                modal->close();
            }
        });
        closer.start();
        action();
        closer.stop();
        return boxes;
    }

    static QByteArray SettingsFile()
    {
        QFile file(SettingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TfrmSettings> dialog;
    int saves = 0;
    int applies = 0;
    int monitorCount = 2;
};
