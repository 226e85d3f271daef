#include "textlabel.h"

#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QMovie>
#include <QPicture>
#include <QTextDocument>

PELMARK_BEGIN_NAMESPACE

namespace {

// One size hint of a label showing a plain text: which is -1 for sizeHint, -2 for
// minimumSizeHint, else the width asked of heightForWidth.
struct HintKey
{
    QFont font;
    int dpi;
    QString text;
    int alignment;
    bool wordWrap;
    int interaction;
    int margin;
    int indent;
    QMargins contents;
    int frameWidth;
    QSize minimum;
    QSize maximum;
    int direction;
    int which;

    bool operator==(const HintKey& other) const
    {
        return which == other.which && dpi == other.dpi && alignment == other.alignment
            && wordWrap == other.wordWrap && interaction == other.interaction && margin == other.margin
            && indent == other.indent && contents == other.contents && frameWidth == other.frameWidth
            && minimum == other.minimum && maximum == other.maximum && direction == other.direction
            && text == other.text && font == other.font;
    }
};

uint qHash(const HintKey& key, uint seed = 0)
{
    using ::qHash;
    return qHash(key.text, seed) ^ qHash(key.font, seed) ^ qHash(key.which, seed)
        ^ qHash(key.alignment << 8 | key.margin << 1 | int(key.wordWrap), seed)
        ^ qHash(qint64(key.maximum.width()) << 32 | uint(key.minimum.width()), seed);
}

const int kHintCapacity = 4096;

QCache<HintKey, QSize>& hintCache()
{
    return applicationCache<HintKey, QSize>(kHintCapacity);
}

// The inner label of a TextLabel: a QLabel (no meta-object of its own) whose size hints
// for a plain text come from the kept ones when the same label state was measured before.
class HintKeepingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        return kept(-1, [this] { return QLabel::sizeHint(); });
    }
    QSize minimumSizeHint() const override
    {
        return kept(-2, [this] { return QLabel::minimumSizeHint(); });
    }
    int heightForWidth(int width) const override
    {
        if (width < 0)
            return QLabel::heightForWidth(width);
        return kept(width, [this, width] { return QSize(0, QLabel::heightForWidth(width)); }).height();
    }

private:
    // Asked at every size hint: the pointer forms make no copies (a picture copy builds a
    // buffer object).
    bool showsPixmapOrPicture() const
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QPixmap* shownPixmap = pixmap();
        const QPicture* shownPicture = picture();
        QT_WARNING_POP
        return (shownPixmap && !shownPixmap->isNull()) || (shownPicture && !shownPicture->isNull());
    }

    // A text that the label lays out as plain text: one in the plain format, or one in the
    // automatic format that does not look like rich text (the label measures both alike).
    bool showsPlainText() const
    {
        const Qt::TextFormat format = textFormat();
        return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text()));
    }

    template <typename Compute>
    QSize kept(int which, Compute compute) const
    {
        // QLabel polishes before it measures; the polish may change font and margins.
        ensurePolished();
        if (!showsPlainText() || buddy() || movie() || showsPixmapOrPicture())
            return compute();
        const HintKey key{font(),
                          logicalDpiY(),
                          text(),
                          int(alignment()),
                          wordWrap(),
                          int(textInteractionFlags()),
                          margin(),
                          indent(),
                          contentsMargins(),
                          frameWidth(),
                          minimumSize(),
                          maximumSize(),
                          int(layoutDirection()),
                          which};
        if (const QSize* known = hintCache().object(key))
            return *known;
        const QSize size = compute();
        hintCache().insert(key, new QSize(size));
        return size;
    }
};

}  // namespace

TextLabel::TextLabel(QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(nullptr)
{
    buildForm();
}

TextLabel::TextLabel(SessionManager* session, const QString& labelName, QWidget* parent)
    : QWidget(parent)
    , BaseTextWidget(session)
{
    if (session && session->currentProject())
        connect(session->currentProject(), &FormProject::localeChanged, this, &TextLabel::refreshText);
    buildForm();
    m_label->setObjectName(labelName);
}

TextLabel::~TextLabel() = default;

void TextLabel::buildForm()
{
    initKioskForm(this, "TextLabel", 400, 300);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new HintKeepingLabel(this);
    m_label->setObjectName(QStringLiteral("lbTextLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setText(QCoreApplication::translate("TextLabel", "TextLabel"));
    layout->addWidget(m_label);
}

int TextLabel::keptLabelHintCount()
{
    return hintCache().count();
}

int TextLabel::keptLabelHintCapacity()
{
    return kHintCapacity;
}

void TextLabel::clearKeptLabelHints()
{
    hintCache().clear();
}

void TextLabel::setSessionManager(SessionManager* session)
{
    m_session = session;
}

void TextLabel::disconnectLocaleRefresh()
{
    if (m_session && m_session->currentProject())
        disconnect(m_session->currentProject(), &FormProject::localeChanged, this, &TextLabel::refreshText);
}

void TextLabel::setLabelText(const QString& text)
{
    m_label->setText(text);
}

QRect TextLabel::textRect() const
{
    return QRect(0, 0, m_label->width(), m_label->height());
}

QFont TextLabel::textFont() const
{
    return m_label->font();
}

QFontMetrics TextLabel::textFontMetrics() const
{
    return m_label->fontMetrics();
}

QString TextLabel::shownText() const
{
    return m_label->text();
}

int TextLabel::textFlags() const
{
    int flags = int(m_label->alignment());
    if (m_label->wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

void TextLabel::setSizeGivenByOwner(bool given)
{
    if (given == m_sizeGivenByOwner)
        return;
    m_sizeGivenByOwner = given;
    // The label's item in the layout is replaced by one of the other kind.
    QLayout* box = layout();
    delete box->takeAt(box->indexOf(m_label));
    if (given)
        box->addItem(new OwnerSizedItem(m_label));
    else
        box->addWidget(m_label);
    updateGeometry();
}

QSize TextLabel::sizeHint() const
{
    if (!m_sizeGivenByOwner)
        return QWidget::sizeHint();
    // What the layout gives from the label's usual item.
    const QWidgetItem item(m_label);
    QSize size = item.sizeHint();
    if (item.hasHeightForWidth())
        size.setHeight(item.heightForWidth(size.width()));
    return size.grownBy(contentsMargins());
}

QSize TextLabel::minimumSizeHint() const
{
    if (!m_sizeGivenByOwner)
        return QWidget::minimumSizeHint();
    return QWidgetItem(m_label).minimumSize().grownBy(contentsMargins());
}

void TextLabel::notifySizeChanged()
{
    emit sizeWasChanged();
}

void TextLabel::refreshText()
{
    m_label->setText(localizedText());
    scaleText(m_session);
}

void TextLabel::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    scaleText(m_session);
}

PELMARK_END_NAMESPACE
