#pragma once
// Answers the modal windows that an output command opens: every few
// milliseconds the modal window on top, if any, is handed to the handler,
// which reads it and closes it. Nothing waits for a person.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

class ModalWatcher {
public:
    using Handler = std::function<void(QDialog &dialog)>;

    explicit ModalWatcher(Handler handler) : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || m_busy)
                return;
            m_busy = true;
            ++seen;
            m_handler(*dialog);
            if (dialog->isVisible() && QApplication::activeModalWidget() == dialog && closeAfterHandler)
                dialog->reject();
            m_busy = false;
        });
        m_timer.start(20);
    }

    int seen = 0;
    bool closeAfterHandler = true;

private:
    Handler m_handler;
    QTimer m_timer;
    bool m_busy = false;
};
