#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class StatusWidget;
}

// The small top-level window that follows one exchange with the terminal server: a log of
// time-stamped lines, one optional line of additional status (queue counters) and a button
// that hides the window. It only shows the texts it is given.
class StatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StatusWidget(const QString& title, QWidget* parent = nullptr);
    ~StatusWidget() override;

public slots:
    // Empties the log.
    void clear();
    // Appends one line "hh:mm:ss<tab>text" at the end of the log, as plain text.
    void addMessage(QString text);
    // A non-empty text shows the label with it; an empty text hides the label.
    void additionalStatus(QString text);

protected:
    // Centres the window on the default screen each time it is shown.
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pbOk_clicked();

private:
    Ui::StatusWidget* ui;
};
