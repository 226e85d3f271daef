#pragma once

// The dialog cell of the property table: the value of a property that is edited in a
// dialog of its own, shown as read-only text (or, in image mode, as a small preview),
// with a button that asks for the dialog and one that asks for a reset. The cell knows no
// dialog: it carries the property key, and its owner writes the result back through the
// setters.

#include <QString>
#include <QVariant>
#include <QWidget>

namespace Ui {
class ExternalDialogItem;
}

class ExternalDialogItem : public QWidget
{
    Q_OBJECT
public:
    explicit ExternalDialogItem(const QString& key, QWidget* parent = nullptr);
    ~ExternalDialogItem() override;

    QString key() const { return m_key; }

    void setText(const QString& text);
    QString text() const;

    // A value the owner keeps in the cell; the cell itself never reads it.
    void setValue(const QVariant& value) { m_value = value; }
    QVariant value() const { return m_value; }

    // Shows the preview in place of the text field, for good.
    void setImageMode();
    // Shows the image file scaled to a height of 64 pixels; an unreadable file gives an
    // empty preview.
    void setImage(const QString& fileName);

    // Enables the dialog button (off while the dialog cannot be shown); the reset button
    // stays enabled.
    void setDialogEnabled(bool enabled);
    bool isDialogEnabled() const;

    static constexpr int PreviewHeight = 64;

signals:
    void needDialog(QString key);
    void needReset(QString key);

private slots:
    void on_toolButton_clicked();
    void on_tbReset_clicked();

private:
    Ui::ExternalDialogItem* ui;
    QString m_key;
    QVariant m_value;
};
