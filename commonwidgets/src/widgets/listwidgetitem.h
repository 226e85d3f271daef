#pragma once

// One row of a list widget: an optional icon and a text label in a box. A release of the
// mouse on the row emits its data and text.

#include "pelmarknamespace.h"

#include <QPixmap>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QGroupBox;
class QLabel;

PELMARK_BEGIN_NAMESPACE

class SessionManager;
class TextLabel;

class ListWidgetItem : public QWidget
{
    Q_OBJECT
public:
    ListWidgetItem(const QString& name, QWidget* parent, SessionManager* session, QWidget* owner);
    ~ListWidgetItem() override;

    // Stores text and data, shows the icon scaled to the icon label's height (hidden for an
    // empty path) and the text as the current locale's text.
    void setData(const QString& display, const QVariant& data, const QString& imagePath);

    QString display() const { return m_display; }
    QVariant data() const { return m_data; }
    QLabel* iconLabel() const { return m_icon; }
    TextLabel* textLabel() const { return m_text; }
    QGroupBox* box() const { return m_box; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void activated(const QVariantMap& item);

private:
    void updateIcon();

    QString m_name;
    QString m_display;
    QVariant m_data;
    QGroupBox* m_box = nullptr;
    QLabel* m_icon = nullptr;
    TextLabel* m_text = nullptr;
    QPixmap m_iconImage;
};

PELMARK_END_NAMESPACE
