/*
 * Shows an image or a caption in a single QLabel that fills the widget. The setters store their
 * value, and updateImage() fits the cached image again when the path, the margins or the size
 * change.
 */
#include "toolbutton.h"

#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

ToolButton::ToolButton(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    initKioskForm(this, "ToolButton", 304, 234);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("iconLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QCoreApplication::translate("ToolButton", "..."));
    // Captions come from payments and providers: never rich text.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    // Replaces the name set above: for the name "pay", style sheets and findChild() see the label
    // as "payButton".
    m_label->setObjectName(name + QStringLiteral("Button"));
    hide();
}

ToolButton::~ToolButton() = default;

void ToolButton::setMargins(int margins)
{
    m_margins = margins;
    updateImage();
}

void ToolButton::setImagePath(const QString& path)
{
    m_imagePath = path;
    show();
    updateImage();
}

void ToolButton::setCaption(const QString& caption)
{
    m_caption = caption;
    show();
    // With an image set, the caption is stored and the label keeps its picture.
    if (m_imagePath.isEmpty())
        m_label->setText(caption);
}

void ToolButton::updateImage()
{
    if (m_imagePath.isEmpty())
        return;
    QPixmap pixmap = cachedImage(m_imagePath);
    // A button of 105 x 105 with margins of 5 leaves 100 x 100, so an image of 200 x 100 is shown
    // as 100 x 50.
    const int availableWidth = width() - m_margins;
    const int availableHeight = height() - m_margins;
    if (availableWidth <= 0 || availableHeight <= 0)
        return;
    if (pixmap.width() > availableWidth || pixmap.height() > availableHeight)
        pixmap
            = pixmap.scaled(availableWidth, availableHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_label->setPixmap(pixmap);
}

void ToolButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateImage();
}

PELMARK_END_NAMESPACE
