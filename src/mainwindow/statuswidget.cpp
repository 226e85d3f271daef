/*
 * Shows a running log in a small window built from a generated form. The constructor creates the
 * child widgets first, since every other method reaches them through ui. Messages go in at the end
 * of the text, while the additional status label is visible only as long as it has a text. Each
 * show also moves the window to the middle of the primary screen.
 */
#include "statuswidget.h"

#include "ui_statuswidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTime>

StatusWidget::StatusWidget(const QString& title, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::StatusWidget)
{
    ui->setupUi(this);
    ui->lbAdditionalStatus->hide();
    setWindowTitle(title);
}

StatusWidget::~StatusWidget()
{
    // The form object is no QObject child, so it is deleted by hand; the widgets it points to
    // belong to this window.
    delete ui;
}

void StatusWidget::clear()
{
    ui->textEdit->clear();
}

void StatusWidget::addMessage(QString text)
{
    // The user may have clicked into the log: every line still goes to its end.
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->textEdit->setTextCursor(cursor);
    ui->textEdit->insertPlainText(
        QStringLiteral("%1\t%2\n").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), text));
}

void StatusWidget::additionalStatus(QString text)
{
    if (text.isEmpty()) {
        ui->lbAdditionalStatus->hide();
        return;
    }
    ui->lbAdditionalStatus->setText(text);
    ui->lbAdditionalStatus->show();
}

void StatusWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect screenRect = screen->geometry();
    const QRect own = geometry();
    // With a screen from 0 to 1919 and a window from 0 to 399, x becomes 959 - 199 = 760.
    move((screenRect.left() + screenRect.right()) / 2 - (own.right() - own.left()) / 2,
         (screenRect.top() + screenRect.bottom()) / 2 - (own.bottom() - own.top()) / 2);
}

void StatusWidget::on_pbOk_clicked()
{
    close();
}
