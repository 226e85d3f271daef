#include "keyboardfull.h"

#include "kioskwidgetutils.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

struct KeyEntry
{
    const char* name;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    // Captions: English lower, English upper, Russian lower, Russian upper (UTF-8).
    const char* englishLower;
    const char* englishUpper;
    const char* russianLower;
    const char* russianUpper;
    int keyCode;
};

const KeyEntry kKeys[] = {
    {"pbKb1", 0, 0, 1, 1, "1", "1", "1", "1", Qt::Key_1},
    {"pbKb2", 0, 1, 1, 1, "2", "2", "2", "2", Qt::Key_2},
    {"pbKb3", 0, 2, 1, 1, "3", "3", "3", "3", Qt::Key_3},
    {"pbKb4", 0, 3, 1, 1, "4", "4", "4", "4", Qt::Key_4},
    {"pbKb5", 0, 4, 1, 1, "5", "5", "5", "5", Qt::Key_5},
    {"pbKb6", 0, 5, 1, 1, "6", "6", "6", "6", Qt::Key_6},
    {"pbKb7", 0, 6, 1, 1, "7", "7", "7", "7", Qt::Key_7},
    {"pbKb8", 0, 7, 1, 1, "8", "8", "8", "8", Qt::Key_8},
    {"pbKb9", 0, 8, 1, 1, "9", "9", "9", "9", Qt::Key_9},
    {"pbKb0", 0, 9, 1, 1, "0", "0", "0", "0", Qt::Key_0},
    {"pbKbAlpha", 0, 10, 1, 1, "@", "@", "@", "@", Qt::Key_TaskPane},
    {"pbKbUnderline", 0, 11, 1, 1, "_", "_", "_", "_", Qt::Key_Underscore},
    {"pbKbDot", 0, 12, 1, 1, ".", ".", ".", ".", Qt::Key_Equal},
    {"pbKbRht", 0, 13, 1, 1, "#", "#", "#", "#", Qt::Key_Equal},
    {"pbKbRussianYo", 1, 0, 1, 1, "`", "`", "ё", "Ё", Qt::Key_QuoteLeft},
    {"pbKbVoZnak", 1, 1, 1, 1, "\\", "!", "\\", "!", Qt::Key_Equal},
    {"pbKbStar", 1, 2, 1, 1, "/", "*", "/", "*", Qt::Key_Equal},
    {"pbKbPersent", 1, 3, 1, 1, "^", "%", "^", "%", Qt::Key_Equal},
    {"pbKbDollar", 1, 4, 1, 1, "-", "$", "-", "$", Qt::Key_Equal},
    {"pbKbAnd", 1, 5, 1, 1, "=", "&&", "=", "&&", Qt::Key_Equal},
    {"pbKbTildaZnak", 1, 6, 1, 1, "|", "~", "|", "~", Qt::Key_Equal},
    {"pbKbKav", 1, 7, 1, 1, "[", "\"", "[", "\"", Qt::Key_Equal},
    {"pbKbSkobOpen", 1, 8, 1, 1, "]", "(", "]", "(", Qt::Key_Equal},
    {"pbKbSkobClose", 1, 9, 1, 1, "{", ")", "{", ")", Qt::Key_Equal},
    {"pbKbVaZnak", 1, 10, 1, 1, "}", "?", "}", "?", Qt::Key_Equal},
    {"pbKbDashDot", 1, 11, 1, 1, "<", ";", "<", ";", Qt::Key_Equal},
    {"pbKbMinus", 1, 12, 1, 1, ">", "-", ">", "-", Qt::Key_Equal},
    {"pbKbPlus", 1, 13, 1, 1, "+", "+", "+", "+", Qt::Key_Equal},
    {"pbKbq", 2, 1, 1, 1, "q", "Q", "й", "Й", Qt::Key_Q},
    {"pbKbw", 2, 2, 1, 1, "w", "W", "ц", "Ц", Qt::Key_W},
    {"pbKbe", 2, 3, 1, 1, "e", "E", "у", "У", Qt::Key_E},
    {"pbKbr", 2, 4, 1, 1, "r", "R", "к", "К", Qt::Key_R},
    {"pbKbt", 2, 5, 1, 1, "t", "T", "е", "Е", Qt::Key_T},
    {"pbKby", 2, 6, 1, 1, "y", "Y", "н", "Н", Qt::Key_Y},
    {"pbKbu", 2, 7, 1, 1, "u", "U", "г", "Г", Qt::Key_U},
    {"pbKbi", 2, 8, 1, 1, "i", "I", "ш", "Ш", Qt::Key_I},
    {"pbKbo", 2, 9, 1, 1, "o", "O", "щ", "Щ", Qt::Key_O},
    {"pbKbp", 2, 10, 1, 1, "p", "P", "з", "З", Qt::Key_P},
    {"pbKbNoun", 2, 11, 1, 1, "[", "{", "х", "Х", Qt::Key_ParenLeft},
    {"pbKbNounReverse", 2, 12, 1, 1, "]", "}", "ъ", "Ъ", Qt::Key_ParenRight},
    {"pbKbBackSpace", 2, 13, 1, 1, nullptr, nullptr, nullptr, nullptr, Qt::Key_Backspace},
    {"pbKba", 4, 1, 1, 1, "a", "A", "ф", "Ф", Qt::Key_A},
    {"pbKbs", 4, 2, 1, 1, "s", "S", "ы", "Ы", Qt::Key_S},
    {"pbKbd", 4, 3, 1, 1, "d", "D", "в", "В", Qt::Key_D},
    {"pbKbf", 4, 4, 1, 1, "f", "F", "а", "А", Qt::Key_F},
    {"pbKbg", 4, 5, 1, 1, "g", "G", "п", "П", Qt::Key_G},
    {"pbKbh", 4, 6, 1, 1, "h", "H", "р", "Р", Qt::Key_H},
    {"pbKbj", 4, 7, 1, 1, "j", "J", "о", "О", Qt::Key_J},
    {"pbKbk", 4, 8, 1, 1, "k", "K", "л", "Л", Qt::Key_K},
    {"pbKbl", 4, 9, 1, 1, "l", "L", "д", "Д", Qt::Key_L},
    {"pbKbDotComa", 4, 10, 1, 1, ";", ":", "ж", "Ж", Qt::Key_Comma},
    {"pbKbMark", 4, 11, 1, 1, "'", "\"", "э", "Э", Qt::Key_Market},
    {"pbKbEnter", 4, 12, 2, 2, nullptr, nullptr, nullptr, nullptr, 0},
    {"pbKbz", 5, 2, 1, 1, "z", "Z", "я", "Я", Qt::Key_Z},
    {"pbKbx", 5, 3, 1, 1, "x", "X", "ч", "Ч", Qt::Key_X},
    {"pbKbc", 5, 4, 1, 1, "c", "C", "с", "С", Qt::Key_C},
    {"pbKbv", 5, 5, 1, 1, "v", "V", "м", "М", Qt::Key_V},
    {"pbKbb", 5, 6, 1, 1, "b", "B", "и", "И", Qt::Key_B},
    {"pbKbn", 5, 7, 1, 1, "n", "N", "т", "Т", Qt::Key_N},
    {"pbKbm", 5, 8, 1, 1, "m", "M", "ь", "Ь", Qt::Key_M},
    {"pbKbComa", 5, 9, 1, 1, ",", "<", "б", "Б", Qt::Key_Less},
    {"pbKbComa2", 5, 10, 1, 1, ".", ">", "ю", "Ю", Qt::Key_Less},
    {"pbKbSpashReverse", 5, 11, 1, 1, "/", "?", ",", ".", Qt::Key_Question},
    {"pbKbShift", 6, 2, 1, 2, "shift", "SHIFT", "регистр", "РЕГИСТР", Qt::Key_Shift},
    {"pbKbSpace", 6, 4, 1, 6, " ", " ", " ", " ", Qt::Key_Space},
    {"pbKbLanguage", 6, 10, 1, 2, "en", "EN", "рус", "РУС", Qt::Key_Alt},
};

}  // namespace

KeyboardFull::KeyboardFull(QWidget* parent)
    : KeyboardFull(nullptr, parent)
{ }

KeyboardFull::KeyboardFull(SessionManager* session, QWidget* parent)
    : BaseKeyboard(session, parent)
{
    buildForm();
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
    for (const KeyEntry& entry : kKeys) {
        auto* button = new QPushButton(this);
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
    for (const KeyEntry& entry : kKeys) {
        if (!entry.englishLower)
            continue;  // backspace and the hidden enter key keep their captions
        setKeyTexts(keyButton(QString::fromLatin1(entry.name)), entry.keyCode,
                    QString::fromUtf8(entry.russianUpper), QString::fromUtf8(entry.russianLower),
                    QString::fromUtf8(entry.englishUpper), QString::fromUtf8(entry.englishLower));
    }
}

void KeyboardFull::setKeyTexts(QPushButton* key, int keyCode, const QString& russianUpper,
                               const QString& russianLower, const QString& englishUpper,
                               const QString& englishLower)
{
    if (!key)
        return;
    QString caption;
    if (russianLanguage && upperCase)
        caption = russianUpper;
    else if (russianLanguage)
        caption = russianLower;
    else if (upperCase)
        caption = englishUpper;
    else
        caption = englishLower;
    key->setText(caption);
    key->setProperty("keyCode", keyCode);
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
        keyCode = button->property("keyCode").toInt();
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
