/*
 * Holds the constant data from which KeyboardFull and KeyboardDigital build their buttons. Each
 * builder walks its table, creates a button under the entry's object name and puts it at the
 * entry's grid place. KeyboardFull returns to its table by index on each refresh to choose among
 * four captions. The object names also tie buttons to slots and special cases, so a name changed
 * here must change in the keyboards too.
 */
#pragma once

// The keys of the on-screen keyboards, named once for the keyboards that build them and
// for the style composer that styles them: object name, place in the keyboard's grid and,
// for the full keyboard, the captions and the key code. Both tables run in the order in
// which a skin's style sheet lists the keys.

#include "pelmarknamespace.h"

#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

namespace KeyboardKeys {

// The entries are filled by position, so the order of these members is part of the table's format.
// KeyboardFull::setKeyTexts() takes its captions in another order, Russian upper first, so they
// have to be passed by name.
struct FullKey
{
    // KeyboardFull compares this name to single out backspace, enter, shift and language, and
    // connectSlotsByName() uses it to find the slots of the last two.
    const char* name;
    // Place in the grid; a row of -1 is a name of an older layout that has no button but
    // that a skin's style still names.
    int row;
    int column;
    // The spans count grid cells. In row 6 shift starts at column 2 and spans 2 (columns 2 to 3),
    // space starts at 4 and spans 6 (4 to 9), and language starts at 10 and spans 2 (10 to 11), so
    // they meet without overlapping.
    int rowSpan;
    int columnSpan;
    // Captions: English lower, English upper, Russian lower, Russian upper (UTF-8); none
    // for the keys that keep their own caption.
    const char* englishLower;
    // KeyboardFull tests only englishLower for null and then skips the entry, so the four captions
    // are either all given or all null.
    const char* englishUpper;
    const char* russianLower;
    const char* russianUpper;
    // Stored in the button's "keyCode" property and sent with the caption as the event's text.
    // Several keys share a code, such as Qt::Key_Equal, and differ only in that text. Entries
    // without captions are skipped by updateKeys(), so their code never reaches the property;
    // KeyboardFull supplies the backspace code itself.
    int keyCode;
    // Whether the skin's keyboard style reaches the key (not the hidden enter key).
    bool styled;
};

// KeyboardFull keeps its buttons and its converted captions in lists that run parallel to this
// table, so entry i must stay entry i in all three. A caption is also what the key types: "q"
// becomes "Q" after shift and "Й" after a language change as well. The exception is "&&", which Qt
// shows as a single "&" because one ampersand marks a shortcut; KeyboardFull sends it as "&". The
// Cyrillic captions are decoded as UTF-8, so the text must stay in that encoding.
inline constexpr FullKey kFullKeys[] = {
    {"pbKbAlpha", 0, 10, 1, 1, "@", "@", "@", "@", Qt::Key_TaskPane, true},
    {"pbKbUnderline", 0, 11, 1, 1, "_", "_", "_", "_", Qt::Key_Underscore, true},
    {"pbKbDot", 0, 12, 1, 1, ".", ".", ".", ".", Qt::Key_Equal, true},
    {"pbKbRht", 0, 13, 1, 1, "#", "#", "#", "#", Qt::Key_Equal, true},
    {"pbKbRussianYo", 1, 0, 1, 1, "`", "`", "ё", "Ё", Qt::Key_QuoteLeft, true},
    {"pbKbVoZnak", 1, 1, 1, 1, "\\", "!", "\\", "!", Qt::Key_Equal, true},
    {"pbKbStar", 1, 2, 1, 1, "/", "*", "/", "*", Qt::Key_Equal, true},
    {"pbKbPersent", 1, 3, 1, 1, "^", "%", "^", "%", Qt::Key_Equal, true},
    {"pbKbDollar", 1, 4, 1, 1, "-", "$", "-", "$", Qt::Key_Equal, true},
    {"pbKbAnd", 1, 5, 1, 1, "=", "&&", "=", "&&", Qt::Key_Equal, true},
    {"pbKbTildaZnak", 1, 6, 1, 1, "|", "~", "|", "~", Qt::Key_Equal, true},
    {"pbKbKav", 1, 7, 1, 1, "[", "\"", "[", "\"", Qt::Key_Equal, true},
    {"pbKbSkobOpen", 1, 8, 1, 1, "]", "(", "]", "(", Qt::Key_Equal, true},
    {"pbKbSkobClose", 1, 9, 1, 1, "{", ")", "{", ")", Qt::Key_Equal, true},
    {"pbKbVaZnak", 1, 10, 1, 1, "}", "?", "}", "?", Qt::Key_Equal, true},
    {"pbKbDashDot", 1, 11, 1, 1, "<", ";", "<", ";", Qt::Key_Equal, true},
    {"pbKbMinus", 1, 12, 1, 1, ">", "-", ">", "-", Qt::Key_Equal, true},
    {"pbKbPlus", 1, 13, 1, 1, "+", "+", "+", "+", Qt::Key_Equal, true},
    {"pbKbTilda", -1, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, true},
    {"pbKb1", 0, 0, 1, 1, "1", "1", "1", "1", Qt::Key_1, true},
    {"pbKb2", 0, 1, 1, 1, "2", "2", "2", "2", Qt::Key_2, true},
    {"pbKb3", 0, 2, 1, 1, "3", "3", "3", "3", Qt::Key_3, true},
    {"pbKb4", 0, 3, 1, 1, "4", "4", "4", "4", Qt::Key_4, true},
    {"pbKb5", 0, 4, 1, 1, "5", "5", "5", "5", Qt::Key_5, true},
    {"pbKb6", 0, 5, 1, 1, "6", "6", "6", "6", Qt::Key_6, true},
    {"pbKb7", 0, 6, 1, 1, "7", "7", "7", "7", Qt::Key_7, true},
    {"pbKb8", 0, 7, 1, 1, "8", "8", "8", "8", Qt::Key_8, true},
    {"pbKb9", 0, 8, 1, 1, "9", "9", "9", "9", Qt::Key_9, true},
    {"pbKb0", 0, 9, 1, 1, "0", "0", "0", "0", Qt::Key_0, true},
    {"pbKbEqual", -1, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, true},
    {"pbKbSlash", -1, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, true},
    {"pbKbq", 2, 1, 1, 1, "q", "Q", "й", "Й", Qt::Key_Q, true},
    {"pbKbw", 2, 2, 1, 1, "w", "W", "ц", "Ц", Qt::Key_W, true},
    {"pbKbe", 2, 3, 1, 1, "e", "E", "у", "У", Qt::Key_E, true},
    {"pbKbr", 2, 4, 1, 1, "r", "R", "к", "К", Qt::Key_R, true},
    {"pbKbt", 2, 5, 1, 1, "t", "T", "е", "Е", Qt::Key_T, true},
    {"pbKby", 2, 6, 1, 1, "y", "Y", "н", "Н", Qt::Key_Y, true},
    {"pbKbu", 2, 7, 1, 1, "u", "U", "г", "Г", Qt::Key_U, true},
    {"pbKbi", 2, 8, 1, 1, "i", "I", "ш", "Ш", Qt::Key_I, true},
    {"pbKbo", 2, 9, 1, 1, "o", "O", "щ", "Щ", Qt::Key_O, true},
    {"pbKbp", 2, 10, 1, 1, "p", "P", "з", "З", Qt::Key_P, true},
    {"pbKbNoun", 2, 11, 1, 1, "[", "{", "х", "Х", Qt::Key_ParenLeft, true},
    {"pbKbNounReverse", 2, 12, 1, 1, "]", "}", "ъ", "Ъ", Qt::Key_ParenRight, true},
    {"pbKba", 4, 1, 1, 1, "a", "A", "ф", "Ф", Qt::Key_A, true},
    {"pbKbs", 4, 2, 1, 1, "s", "S", "ы", "Ы", Qt::Key_S, true},
    {"pbKbd", 4, 3, 1, 1, "d", "D", "в", "В", Qt::Key_D, true},
    {"pbKbf", 4, 4, 1, 1, "f", "F", "а", "А", Qt::Key_F, true},
    {"pbKbg", 4, 5, 1, 1, "g", "G", "п", "П", Qt::Key_G, true},
    {"pbKbh", 4, 6, 1, 1, "h", "H", "р", "Р", Qt::Key_H, true},
    {"pbKbj", 4, 7, 1, 1, "j", "J", "о", "О", Qt::Key_J, true},
    {"pbKbk", 4, 8, 1, 1, "k", "K", "л", "Л", Qt::Key_K, true},
    {"pbKbl", 4, 9, 1, 1, "l", "L", "д", "Д", Qt::Key_L, true},
    {"pbKbDotComa", 4, 10, 1, 1, ";", ":", "ж", "Ж", Qt::Key_Comma, true},
    {"pbKbMark", 4, 11, 1, 1, "'", "\"", "э", "Э", Qt::Key_Market, true},
    {"pbKbz", 5, 2, 1, 1, "z", "Z", "я", "Я", Qt::Key_Z, true},
    {"pbKbx", 5, 3, 1, 1, "x", "X", "ч", "Ч", Qt::Key_X, true},
    {"pbKbc", 5, 4, 1, 1, "c", "C", "с", "С", Qt::Key_C, true},
    {"pbKbv", 5, 5, 1, 1, "v", "V", "м", "М", Qt::Key_V, true},
    {"pbKbb", 5, 6, 1, 1, "b", "B", "и", "И", Qt::Key_B, true},
    {"pbKbn", 5, 7, 1, 1, "n", "N", "т", "Т", Qt::Key_N, true},
    {"pbKbm", 5, 8, 1, 1, "m", "M", "ь", "Ь", Qt::Key_M, true},
    {"pbKbComa", 5, 9, 1, 1, ",", "<", "б", "Б", Qt::Key_Less, true},
    {"pbKbComa2", 5, 10, 1, 1, ".", ">", "ю", "Ю", Qt::Key_Less, true},
    {"pbKbSpashReverse", 5, 11, 1, 1, "/", "?", ",", ".", Qt::Key_Question, true},
    {"pbKbBackSpace", 2, 13, 1, 1, nullptr, nullptr, nullptr, nullptr, Qt::Key_Backspace, true},
    {"pbKbShift", 6, 2, 1, 2, "shift", "SHIFT", "регистр", "РЕГИСТР", Qt::Key_Shift, true},
    {"pbKbLanguage", 6, 10, 1, 2, "en", "EN", "рус", "РУС", Qt::Key_Alt, true},
    {"pbKbSpace", 6, 4, 1, 6, " ", " ", " ", " ", Qt::Key_Space, true},
    {"pbKbEnter", 4, 12, 2, 2, nullptr, nullptr, nullptr, nullptr, 0, false},
};

// The text here is only the face of the key. What a click sends is fixed in the slots of
// KeyboardDigital, so changing a caption does not change what is typed.
struct DigitalKey
{
    const char* name;
    const char* text;
    int row;
    int column;
};

// Row 1 holds 1 to 3, row 2 holds 4 to 6 and row 3 holds 7 to 9. In row 4 the dot is at column 0,
// "0" at column 1 under "8", and backspace at column 2. Each name needs a slot on_<name>_clicked()
// in KeyboardDigital, or its click goes nowhere.
inline constexpr DigitalKey kDigitalKeys[] = {
    {"pbDigitalKb1", "1", 1, 0}, {"pbDigitalKb2", "2", 1, 1},   {"pbDigitalKb3", "3", 1, 2},
    {"pbDigitalKb4", "4", 2, 0}, {"pbDigitalKb5", "5", 2, 1},   {"pbDigitalKb6", "6", 2, 2},
    {"pbDigitalKb7", "7", 3, 0}, {"pbDigitalKb8", "8", 3, 1},   {"pbDigitalKb9", "9", 3, 2},
    {"pbDigitalKb0", "0", 4, 1}, {"pbDigitalKbDot", ".", 4, 0}, {"pbDigitalKbDelete", "<-", 4, 2},
};

}  // namespace KeyboardKeys

PELMARK_END_NAMESPACE
