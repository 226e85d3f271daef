/*
 * Builds a list row from a box that holds an icon label and a text label, and reports a mouse
 * release on it together with the stored data and text. The child widgets receive the mouse and
 * resize events, so the row installs itself as their event filter and does its work in
 * eventFilter. setData keeps the unscaled image, from which updateIcon makes the shown pixmap.
 */
#include "listwidgetitem.h"

#include "kioskwidgetutils.h"
#include "textlabel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

PELMARK_BEGIN_NAMESPACE

ListWidgetItem::ListWidgetItem(const QString& name, QWidget* parent, SessionManager* session, QWidget* owner)
    : QWidget(parent)
    , m_name(name)
{
    initKioskForm(this, "ListWidgetItem", 437, 417);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(3, 3, 3, 3);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("listWidgetBox"));
    m_box->setTitle(QString());
    layout->addWidget(m_box);
    auto* row = new QHBoxLayout(m_box);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_icon = new QLabel(m_box);
    m_icon->setObjectName(QStringLiteral("lbIcon"));
    m_icon->setText(QCoreApplication::translate("ListWidgetItem", "Icon"));
    m_icon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(m_icon);
    m_text = new TextLabel(m_box);
    m_text->setObjectName(QStringLiteral("lbListWidgetItem"));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_text);

    m_text->setSessionManager(session);
    m_text->setOwnerWidget(owner);
    // Replaces the generic object names given above with names built from the row's own: "row3"
    // gives "row3Box" and "row3Label".
    m_box->setObjectName(name + QStringLiteral("Box"));
    m_text->setObjectName(name + QStringLiteral("Label"));
    m_text->label()->setObjectName(name + QStringLiteral("Label"));
    m_text->label()->setWordWrap(true);
    // List values come from the provider's parameters: never rich text.
    m_text->label()->setTextFormat(Qt::PlainText);
    m_box->installEventFilter(this);
    m_text->label()->installEventFilter(this);
    m_icon->installEventFilter(this);
    qDebug() << "List item" << name;
}

ListWidgetItem::~ListWidgetItem() = default;

void ListWidgetItem::setData(const QString& display, const QVariant& data, const QString& imagePath)
{
    m_display = display;
    m_data = data;
    if (imagePath.isEmpty()) {
        // With a null image updateIcon returns early, so a later resize does not bring the old
        // icon back.
        m_iconImage = QPixmap();
        m_icon->hide();
    } else {
        m_icon->show();
        // The icon is scaled whenever its label gets its height from the layout, so nothing
        // has to wait here for the layout.
        m_iconImage = cachedImage(imagePath);
        // Needed for a row already laid out: if the label keeps its height, no Resize event
        // follows to scale the new image.
        updateIcon();
    }
    m_text->setLocalizedText(display);
}

void ListWidgetItem::updateIcon()
{
    if (m_iconImage.isNull() || m_icon->height() <= 0)
        return;
    // Scales from the stored original, so repeated resizes do not add up losses. A 200 by 100
    // image in a label 50 high becomes 100 by 50.
    m_icon->setPixmap(m_iconImage.scaledToHeight(m_icon->height(), Qt::SmoothTransformation));
}

bool ListWidgetItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_icon) {
        if (event->type() == QEvent::Resize)
            updateIcon();
        // The label still handles its own events; a mouse release it ignores goes on to the box,
        // whose filter emits activated.
        return false;
    }
    if ((watched == m_box || watched == m_text->label()) && event->type() == QEvent::MouseButtonRelease) {
        emit activated(QVariantMap{{QStringLiteral("data"), m_data}, {QStringLiteral("text"), m_display}});
        // Ends the release here; passed on from the text label it could reach the box and emit a
        // second time.
        return true;
    }
    return false;
}

PELMARK_END_NAMESPACE
