#pragma once
// Answering the modal boxes and dialogs that the code under test opens: queue what to do with
// each one before the call that opens them; each answer waits for the next modal widget that
// is not the one answered before, records what it showed and acts on it.
//
//     ModalAnswers answers;
//     answers.clickButton("&Ja");          // first box: "Ja"
//     answers.clickButton("Abbrechen");    // second box
//     dialog.btnDeleteFeed->click();
//     EXPECT_EQ(answers.texts(), QStringList{"Feed wirklich löschen?", ...});

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget *modal)>;

    ModalAnswers() = default;
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;
    // Unused answers are dropped, so that a test that failed early does not answer the boxes
    // of the next one.
    ~ModalAnswers() { *m_alive = false; }

    // Runs `answer` on the next modal widget.
    void answer(Answer answer)
    {
        m_queue.push_back(std::move(answer));
        if (m_queue.size() == 1)
            scheduleNext();
    }
    // Clicks the button whose text is `text` in the next message box.
    void clickButton(const QString &text)
    {
        answer([text](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == text) {
                        button->click();
                        return;
                    }
                }
            }
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
    }

    // What the answered widgets showed: a message box's text, another dialog's window title.
    const QStringList &texts() const { return m_texts; }
    // Message box titles, in the same order.
    const QStringList &titles() const { return m_titles; }
    int pending() const { return int(m_queue.size()); }

private:
    // The next modal widget is looked for by a polling timer, not by a wait: a box that opens
    // from the event loop (when a download ends) runs its own loop inside whatever loop is
    // running then, and a wait further down the stack would never see it.
    void scheduleNext()
    {
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll,
                         [this, poll, alive = m_alive, deadline = QDeadlineTimer(20'000)] {
                             QWidget *modal = QApplication::activeModalWidget();
                             const bool appeared = modal && modal != m_lastAnswered && modal->isVisible();
                             if (*alive && !appeared && !deadline.hasExpired())
                                 return;
                             poll->stop();
                             poll->deleteLater();
                             if (*alive && appeared)
                                 answerModal(modal);
                         });
        poll->start();
    }

    void answerModal(QWidget *modal)
    {
        if (m_queue.empty())
            return;
        m_lastAnswered = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_texts << box->text();
            m_titles << box->windowTitle();
        } else {
            m_texts << modal->windowTitle();
            m_titles << modal->windowTitle();
        }
        Answer next = std::move(m_queue.front());
        m_queue.pop_front();
        if (!m_queue.empty())
            scheduleNext();
        next(modal);
    }

    std::deque<Answer> m_queue;
    QStringList m_texts;
    QStringList m_titles;
    QPointer<QWidget> m_lastAnswered;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
