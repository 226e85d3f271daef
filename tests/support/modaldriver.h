#pragma once

// Drives modal dialogs of our own in tests: runs an action on the next modal widget with
// the given object name as soon as it is the active one, from inside its event loop.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ModalDriver {

// Polls every few milliseconds, for at most timeoutMs, for an active modal widget named
// objectName (any name when empty) and runs the action on it once.
inline void onModal(const QString& objectName, std::function<void(QDialog*)> action, int timeoutMs = 10000)
{
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, objectName, action, timeoutMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && (objectName.isEmpty() || dialog->objectName() == objectName)) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("ModalDriver: no modal dialog %s appeared", qPrintable(objectName));
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

}  // namespace ModalDriver
