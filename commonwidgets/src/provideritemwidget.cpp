#include "provideritemwidget.h"

#include "kioskwidgetutils.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "textlabel.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSpacerItem>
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

void setSide(QSpacerItem* spacer, int side)
{
    spacer->changeSize(side, side, QSizePolicy::Minimum, QSizePolicy::Minimum);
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
    m_imageLabel->hide();
    applyPaddings();

    m_captionLabel = new TextLabel(session, QStringLiteral("lbProviderItemCaption"), this);
    m_captionLabel->setObjectName(QStringLiteral("lbProviderItemCaption"));
    m_captionLabel->setOwnerWidget(owner);
    m_captionLabel->label()->setWordWrap(true);
    // Captions are provider and group names from the server: never rich text.
    m_captionLabel->label()->setTextFormat(Qt::PlainText);
    static_cast<QVBoxLayout*>(m_paddingBox->layout())->addWidget(m_captionLabel);
    m_paddingBox->installEventFilter(this);

    const QString number = QString::number(tableIndex);
    m_captionLabel->setObjectName(QStringLiteral("lbProviderItemCaption") + number);
    m_captionLabel->label()->setObjectName(QStringLiteral("lbProviderItemCaption") + number);
    m_itemBox->setObjectName(QStringLiteral("providerItemBox") + number);
}

ProviderItemWidget::~ProviderItemWidget() = default;

void ProviderItemWidget::buildForm()
{
    initKioskForm(this, "ProviderItemWidget", 542, 509);
    // The outer grid puts the item box between the spacers of the padding, the inner grid
    // puts the padding box between those of the content padding (row 0 of it stays empty).
    struct Frame
    {
        QGridLayout* grid;
        QFrame* box;
        QSpacerItem* spacers[4];  // top, left, right, bottom
    };
    const auto frame
        = [](QWidget* owner, const char* gridName, const char* boxName, int firstRow, int topSpan) {
              Frame made;
              made.grid = new QGridLayout(owner);
              made.grid->setObjectName(QString::fromLatin1(gridName));
              made.grid->setSpacing(0);
              made.grid->setContentsMargins(0, 0, 0, 0);
              made.box = makeBox(owner, boxName);
              for (QSpacerItem*& spacer : made.spacers)
                  spacer = new QSpacerItem(15, 15);
              made.grid->addItem(made.spacers[0], firstRow, topSpan == 2 ? 1 : 0, 1, topSpan);
              made.grid->addItem(made.spacers[1], firstRow + 1, 0);
              made.grid->addWidget(made.box, firstRow + 1, 1);
              made.grid->addItem(made.spacers[2], firstRow + 1, 2);
              made.grid->addItem(made.spacers[3], firstRow + 2, 1);
              return made;
          };
    const Frame outer = frame(this, "gridLayout_2", "providerItemBox", 0, 2);
    const Frame inner = frame(outer.box, "gridLayout", "providerItemPaddingBox", 1, 3);
    m_outerLayout = outer.grid;
    m_innerLayout = inner.grid;
    m_topSpacer = outer.spacers[0];
    m_leftSpacer = outer.spacers[1];
    m_rightSpacer = outer.spacers[2];
    m_bottomSpacer = outer.spacers[3];
    m_innerTopSpacer = inner.spacers[0];
    m_innerLeftSpacer = inner.spacers[1];
    m_innerRightSpacer = inner.spacers[2];
    m_innerBottomSpacer = inner.spacers[3];

    auto* content = new QVBoxLayout(inner.box);
    content->setObjectName(QStringLiteral("verticalLayout"));
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);
    m_imageLabel = new QLabel(inner.box);
    m_imageLabel->setObjectName(QStringLiteral("lbProviderItemImage"));
    m_imageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_imageLabel->setMinimumSize(1, 1);
    m_imageLabel->setScaledContents(false);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    content->addWidget(m_imageLabel);

    m_itemBox = outer.box;
    m_paddingBox = inner.box;
}

void ProviderItemWidget::applyPaddings()
{
    m_padding = WidgetPadding();
    m_paddingContent = WidgetPadding();
    if (auto* table = qobject_cast<ProvidersTableWidget*>(m_owner.data())) {
        m_padding = table->padding();
        m_paddingContent = table->paddingContent();
    }
    setSide(m_topSpacer, m_padding.top);
    setSide(m_leftSpacer, m_padding.left);
    setSide(m_rightSpacer, m_padding.right);
    setSide(m_bottomSpacer, m_padding.bottom);
    setSide(m_innerTopSpacer, m_paddingContent.top);
    setSide(m_innerLeftSpacer, m_paddingContent.left);
    setSide(m_innerRightSpacer, m_paddingContent.right);
    setSide(m_innerBottomSpacer, m_paddingContent.bottom);
    m_outerLayout->invalidate();
    m_innerLayout->invalidate();
}

void ProviderItemWidget::setItemData(const QModelIndex& index, const QString& imagePath,
                                     const QString& caption, qint64 rowId)
{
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
    if (isEntryDisabled())
        return true;
    if (!m_session || !m_session->isAnimationEnabled()) {
        sendClick();
        return true;
    }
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
    if (m_rowId == -1)
        emit activate(m_index);
    else
        emit activateRow(m_rowId);
}

PELMARK_END_NAMESPACE
