#pragma once
// TNewFeedForm: the small modal dialog "Neuen RSS Feed anlegen" in which the user subscribes to
// one more feed by its address and a name. On confirmation it appends the new subscription to
// FeedPool (not shown on a band yet) in the category the settings dialog's filter shows.

#include <QDialog>

class TNewFeedForm : public QDialog {
    Q_OBJECT
public:
    // `categoryFilter`: the text of the settings dialog's category filter.
    explicit TNewFeedForm(QString categoryFilter, QWidget *parent = nullptr);
    ~TNewFeedForm() override;

private:
    QString m_categoryFilter;
};
