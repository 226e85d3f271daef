/*
 * Shows one provider entry as an image above a caption, inside two nested boxes whose layout
 * margins are the paddings. The constructor builds the boxes first, because the paddings and the
 * caption need them; setItemData then fills the entry and can be called again for another one. The
 * widget filters the events of the inner box: a resize lays the content out again, and a press
 * ends in sendClick, at once or after the press animation. Paddings and image proportions come
 * from the owner when it is a ProvidersTableWidget.
 */
#include "provideritemwidget.h"

#include "kioskwidgetutils.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "textlabel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

QFrame* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return box;
}

}  // namespace

ProviderItemWidget::ProviderItemWidget(bool showText, SessionManager* session, QObject* owner, int tableIndex,
                                       QWidget* parent)
    : QWidget(parent)
    , BaseProviderItemWidget(session, tableIndex)
    , m_owner(owner)
{
    m_showText = showText;
    buildForm();
    applyPaddings();

    m_captionLabel = new TextLabel(session, QStringLiteral("lbProviderItemCaption"), m_paddingBox);
    m_captionLabel->setObjectName(QStringLiteral("lbProviderItemCaption"));
    m_captionLabel->setOwnerWidget(owner);
    m_captionLabel->label()->setWordWrap(true);
    // Captions are provider and group names from the server: never rich text.
    m_captionLabel->label()->setTextFormat(Qt::PlainText);
    // The item gives the caption its size (the padding box's width, the height of
    // updateContentLayout): its text is laid out for that size only.
    m_captionLabel->setSizeGivenByOwner(true);
    m_paddingBox->layout()->addItem(new OwnerSizedItem(m_captionLabel));
    m_paddingBox->installEventFilter(this);

    // The table index ends the object names, so index 3 gives providerItemBox3 and
    // lbProviderItemCaption3.
    const QString number = QString::number(tableIndex);
    m_captionLabel->setObjectName(QStringLiteral("lbProviderItemCaption") + number);
    m_captionLabel->label()->setObjectName(QStringLiteral("lbProviderItemCaption") + number);
    m_itemBox->setObjectName(QStringLiteral("providerItemBox") + number);
}

ProviderItemWidget::~ProviderItemWidget() = default;

void ProviderItemWidget::buildForm()
{
    initKioskForm(this, "ProviderItemWidget", 542, 509);
    // The item box inside the padding, the padding box inside the content padding: each
    // padding is the margin of the layout around the box.
    const auto frame = [](QWidget* owner, const char* layoutName, const char* boxName) {
        auto* layout = new QVBoxLayout(owner);
        layout->setObjectName(QString::fromLatin1(layoutName));
        layout->setSpacing(0);
        QFrame* box = makeBox(owner, boxName);
        layout->addWidget(box);
        return qMakePair(layout, box);
    };
    const auto outer = frame(this, "paddingLayout", "providerItemBox");
    const auto inner = frame(outer.second, "contentPaddingLayout", "providerItemPaddingBox");
    m_outerLayout = outer.first;
    m_innerLayout = inner.first;

    auto* content = new QVBoxLayout(inner.second);
    content->setObjectName(QStringLiteral("verticalLayout"));
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);

    m_itemBox = outer.second;
    m_paddingBox = inner.second;
}

// The label is made at the first request, even from this const function, so an entry whose image
// is not asked for has none.
QLabel* ProviderItemWidget::imageLabel() const
{
    return m_imageLabel ? m_imageLabel : const_cast<ProviderItemWidget*>(this)->makeImageLabel();
}

QLabel* ProviderItemWidget::makeImageLabel()
{
    if (m_imageLabel)
        return m_imageLabel;
    m_imageLabel = new QLabel(m_paddingBox);
    m_imageLabel->setObjectName(QStringLiteral("lbProviderItemImage"));
    m_imageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An explicit minimum overrides the label's size hint, which would otherwise keep the item
    // from shrinking below its pixmap.
    m_imageLabel->setMinimumSize(1, 1);
    m_imageLabel->setScaledContents(false);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->hide();
    // The caption is in this layout since the constructor, so position 0 puts the image above it.
    // The cast relies on buildForm giving the box a QVBoxLayout.
    static_cast<QVBoxLayout*>(m_paddingBox->layout())->insertWidget(0, m_imageLabel);
    return m_imageLabel;
}

void ProviderItemWidget::applyPaddings()
{
    // Reset first, so that without an owning table the default paddings apply and not those of an
    // earlier call.
    m_padding = WidgetPadding();
    m_paddingContent = WidgetPadding();
    if (auto* table = qobject_cast<ProvidersTableWidget*>(m_owner.data())) {
        m_padding = table->padding();
        m_paddingContent = table->paddingContent();
    }
    m_outerLayout->setContentsMargins(m_padding.left, m_padding.top, m_padding.right, m_padding.bottom);
    m_innerLayout->setContentsMargins(m_paddingContent.left, m_paddingContent.top, m_paddingContent.right,
                                      m_paddingContent.bottom);
}

void ProviderItemWidget::setItemData(const QModelIndex& index, const QString& imagePath,
                                     const QString& caption, qint64 rowId)
{
    // Read again here because the table's paddings may have changed since the last entry. Without
    // a table the image keeps its proportions.
    applyPaddings();
    const auto* table = qobject_cast<ProvidersTableWidget*>(m_owner.data());
    setContent(index, imagePath, caption, table ? table->keepImageProportions() : true);
    m_rowId = rowId;
}

QPixmap ProviderItemWidget::loadPixmap(const QString& path)
{
    QPixmap pixmap = cachedImage(path);
    if (pixmap.isNull() || !isEntryDisabled())
        return pixmap;
    // Only the image's own pixels turn light grey.
    QPainter painter(&pixmap);
    // SourceAtop keeps the alpha of the image, so transparent parts stay clear. At alpha 240 of
    // 255 the grey nearly covers the picture: opaque black becomes about 181 and white about 196.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.setBrush(QColor(192, 192, 192, 240));
    painter.drawRect(pixmap.rect());
    return pixmap;
}

bool ProviderItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_paddingBox)
        return false;
    if (event->type() == QEvent::Resize) {
        updateContentLayout();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // The press is swallowed, so a disabled entry neither clicks nor lets the box handle it.
    if (isEntryDisabled())
        return true;
    if (!m_session || !m_session->isAnimationEnabled()) {
        sendClick();
        return true;
    }
    // Has to be read before the call below sets the pointer. Connecting on later presses as well
    // would send several clicks for one press.
    const bool made = !m_pressAnimation;
    m_pressAnimation = playPressAnimation(this, m_pressAnimation);
    if (made)
        connect(m_pressAnimation, &QPropertyAnimation::finished, this, &ProviderItemWidget::sendClick);
    return true;
}

void ProviderItemWidget::updateTextVisible(bool isVisible)
{
    if (!m_captionLabel)
        return;
    m_showText = isVisible;
    m_captionLabel->setVisible(isVisible);
    updateContentLayout();
}

void ProviderItemWidget::sendClick()
{
    // A row id of -1 means the entry is known by its model index; other values, 0 included, are
    // sent as a row id.
    if (m_rowId == -1)
        emit activate(m_index);
    else
        emit activateRow(m_rowId);
}

PELMARK_END_NAMESPACE
