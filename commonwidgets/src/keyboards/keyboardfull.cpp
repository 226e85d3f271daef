#include "keyboardfull.h"

#include "keyboardkeys.h"
#include "kioskwidgetutils.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QVector>

#include <iterator>

PELMARK_BEGIN_NAMESPACE

namespace {

// The caption of a key in the language and the case.
const QString& keyCaption(bool russian, bool upper, const QString& russianUpper, const QString& russianLower,
                          const QString& englishUpper, const QString& englishLower)
{
    if (russian && upper)
        return russianUpper;
    if (russian)
        return russianLower;
    return upper ? englishUpper : englishLower;
}

// The four captions of a key of the key table.
struct KeyCaptions
{
    QString russianUpper;
    QString russianLower;
    QString englishUpper;
    QString englishLower;
};

// The captions of every entry of the key table, in its order, made once: the owners refresh
// the keys each time they show the keyboard.
const QVector<KeyCaptions>& tableCaptions()
{
    static const QVector<KeyCaptions> captions = [] {
        QVector<KeyCaptions> all;
        all.reserve(int(std::size(KeyboardKeys::kFullKeys)));
        for (const KeyboardKeys::FullKey& entry : KeyboardKeys::kFullKeys) {
            if (!entry.englishLower) {
                all.append(KeyCaptions());
                continue;
            }
            all.append({QString::fromUtf8(entry.russianUpper), QString::fromUtf8(entry.russianLower),
                        QString::fromUtf8(entry.englishUpper), QString::fromUtf8(entry.englishLower)});
        }
        return all;
    }();
    return captions;
}

const char* const kKeyCodeProperty = "keyCode";

// A key of the keyboard. It remembers the key code that it was given last, so that a refresh
// of the keys, which the owners make each time they show the keyboard, does not set every
// code again: setting a property by name first looks through all of a push button's own
// properties. Any other change of its "keyCode" makes it forget that code.
class KeyButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    bool carries(int keyCode) const { return m_known && m_keyCode == keyCode; }
    void noteKeyCode(int keyCode)
    {
        m_known = true;
        m_keyCode = keyCode;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kKeyCodeProperty)
            m_known = false;
        return QPushButton::event(event);
    }

private:
    bool m_known = false;
    int m_keyCode = 0;
};

}  // namespace

KeyboardFull::KeyboardFull(QWidget* parent)
    : KeyboardFull(nullptr, parent)
{ }

KeyboardFull::KeyboardFull(SessionManager* session, QWidget* parent)
    : BaseKeyboard(session, parent)
{
    buildForm();
    // The key of each entry of the key table, looked up by its name once: owners call
    // updateKeys() whenever they show the keyboard.
    m_keys.reserve(int(std::size(KeyboardKeys::kFullKeys)));
    for (const KeyboardKeys::FullKey& entry : KeyboardKeys::kFullKeys)
        m_keys.append(keyButton(QString::fromLatin1(entry.name)));
    keyButton(QStringLiteral("pbKbEnter"))->hide();
    upperCase = false;
    russianLanguage = false;
    updateKeys();
}

KeyboardFull::~KeyboardFull() = default;

void KeyboardFull::buildForm()
{
    initKioskForm(this, "KeyboardFull", 622, 233);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    layout->addLayout(grid);
    for (const KeyboardKeys::FullKey& entry : KeyboardKeys::kFullKeys) {
        if (entry.row < 0)
            continue;
        auto* button = new KeyButton(this);
        const QString name = QString::fromLatin1(entry.name);
        button->setObjectName(name);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        button->setSizePolicy(policy);
        button->setMinimumSize(3, 0);
        button->setFocusPolicy(Qt::NoFocus);
        if (name == QLatin1String("pbKbBackSpace"))
            button->setText(QStringLiteral("<-"));
        else if (name == QLatin1String("pbKbEnter"))
            button->setText(QStringLiteral("enter"));
        else
            button->setText(QString::fromUtf8(entry.englishLower));
        grid->addWidget(button, entry.row, entry.column, entry.rowSpan, entry.columnSpan);
        if (name != QLatin1String("pbKbShift") && name != QLatin1String("pbKbLanguage"))
            connect(button, &QPushButton::clicked, this, &KeyboardFull::keyboardKeyPressed);
    }
    QMetaObject::connectSlotsByName(this);
}

QPushButton* KeyboardFull::keyButton(const QString& name) const
{
    return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

void KeyboardFull::updateKeys()
{
    const QVector<KeyCaptions>& captions = tableCaptions();
    for (int i = 0; i < m_keys.size(); ++i) {
        const KeyboardKeys::FullKey& entry = KeyboardKeys::kFullKeys[i];
        QPushButton* key = m_keys.at(i);
        if (!entry.englishLower || !key)
            continue;  // backspace and the hidden enter key keep their captions
        const KeyCaptions& caption = captions.at(i);
        setKeyTexts(key, entry.keyCode, caption.russianUpper, caption.russianLower, caption.englishUpper,
                    caption.englishLower);
    }
}

void KeyboardFull::setKeyTexts(QPushButton* key, int keyCode, const QString& russianUpper,
                               const QString& russianLower, const QString& englishUpper,
                               const QString& englishLower)
{
    if (!key)
        return;
    key->setText(
        keyCaption(russianLanguage, upperCase, russianUpper, russianLower, englishUpper, englishLower));
    auto* own = dynamic_cast<KeyButton*>(key);
    if (own && own->carries(keyCode))
        return;
    key->setProperty(kKeyCodeProperty, keyCode);
    if (own)
        own->noteKeyCode(keyCode);
}

void KeyboardFull::keyboardKeyPressed()
{
    animateKey(sender());
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    int keyCode = Qt::Key_Backspace;
    QString text;
    if (button->objectName() != QLatin1String("pbKbBackSpace")) {
        keyCode = button->property(kKeyCodeProperty).toInt();
        text = button->text();
        if (text == QLatin1String("&&"))
            text = QStringLiteral("&");
    }
    QKeyEvent event(QEvent::KeyPress, keyCode, Qt::NoModifier, text, false, 1);
    emit newKeyEvent(&event);
    if (QWidget* focus = QApplication::focusWidget())
        QCoreApplication::sendEvent(focus, &event);
    checkServicePhone(text);
}

void KeyboardFull::on_pbKbShift_clicked()
{
    upperCase = !upperCase;
    updateKeys();
}

void KeyboardFull::on_pbKbLanguage_clicked()
{
    russianLanguage = !russianLanguage;
    updateKeys();
}

PELMARK_END_NAMESPACE
