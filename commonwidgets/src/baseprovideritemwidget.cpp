#include "baseprovideritemwidget.h"

#include "kioskwidgetutils.h"
#include "textlabel.h"

#include <QLabel>
#include <QWidget>

PELMARK_BEGIN_NAMESPACE

namespace {

void fixHeight(QWidget* widget, int height)
{
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(0);
    widget->setMinimumHeight(height);
    widget->setMaximumHeight(height);
}

}  // namespace

BaseProviderItemWidget::BaseProviderItemWidget(SessionManager* session, int tableIndex)
    : m_session(session)
    , m_tableIndex(tableIndex)
{ }

BaseProviderItemWidget::~BaseProviderItemWidget() = default;

void BaseProviderItemWidget::setAutoSizeText(bool on)
{
    m_autoSizeText = on;
    if (m_captionLabel)
        m_captionLabel->setAutoSizeText(on);
}

void BaseProviderItemWidget::scaleCaption()
{
    if (m_captionLabel)
        m_captionLabel->scaleText(m_session);
}

bool BaseProviderItemWidget::isImageShown() const
{
    return m_imageLabel && !m_imageLabel->isHidden();
}

bool BaseProviderItemWidget::isEntryDisabled() const
{
    if (m_index.row() < 0 || m_index.column() < 0 || !m_index.model())
        return false;
    const QVariant enabled = m_index.data(ProviderItemRoles::EnabledRole);
    return enabled.isValid() && !enabled.toBool();
}

void BaseProviderItemWidget::setContent(const QModelIndex& index, const QString& imagePath,
                                        const QString& caption, bool keepImageProportions)
{
    m_index = index;
    m_imagePath = imagePath;
    m_caption = caption;
    m_keepImageProportions = keepImageProportions;
    // Parts that are not hidden show with the item and are not shown again here: showing a
    // part of an item that is not shown yet lays it out at its first size, which measures
    // a new caption at a width it never has.
    if (m_captionLabel) {
        if (!caption.isEmpty() && m_showText) {
            m_captionLabel->setLocalizedText(caption);
            if (!m_captionRectToBe.isNull())
                m_captionLabel->fitBeforePolish(m_session, m_captionRectToBe);
            if (m_captionLabel->isHidden())
                m_captionLabel->show();
        } else {
            m_captionLabel->hide();
        }
    }
    if (!imagePath.isEmpty()) {
        if (QLabel* image = m_imageLabel ? m_imageLabel : makeImageLabel()) {
            image->setPixmap(cachedImage(imagePath));
            if (image->isHidden())
                image->show();
        }
    } else if (m_imageLabel) {
        m_imageLabel->hide();
    }
    if (m_itemBox) {
        const bool show = !imagePath.isEmpty() || !caption.isEmpty();
        if (m_itemBox->isHidden() == show)
            m_itemBox->setVisible(show);
    }
}

void BaseProviderItemWidget::updateContentLayout()
{
    if (!m_paddingBox)
        return;
    const int h = m_paddingBox->height();
    const bool captionShown = m_captionLabel && !m_captionLabel->isHidden() && m_showText;
    const bool imageShown = isImageShown();
    int captionHeight = 0;
    if (m_captionLabel) {
        captionHeight = captionShown ? (imageShown ? h / 2 : h) : 0;
        // Fixing the height passes through 0: the caption fits once, at its new height.
        const BaseTextScaleWidget::FitHold hold(m_captionLabel);
        fixHeight(m_captionLabel, captionHeight);
    }
    if (!imageShown)
        return;
    const int imageHeight = captionShown ? h - captionHeight : h;
    fixHeight(m_imageLabel, imageHeight);
    const QPixmap pixmap = loadPixmap(m_imagePath);
    if (pixmap.isNull())
        return;
    // The label has the padding box's width from its layout and the height just fixed.
    const QPixmap shown = fitPixmap(pixmap, m_imageLabel->width(), imageHeight, m_keepImageProportions);
    m_imageLabel->setPixmap(shown);
}

PELMARK_END_NAMESPACE
