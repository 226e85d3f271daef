#pragma once

// The fixed alphanumeric on-screen keyboard: digits, symbols, Latin and Cyrillic letters in
// two cases, space, backspace, a shift key and a language key. Every key carries a fixed
// Qt key code in its property "keyCode"; its caption follows the language and the case.

#include "basekeyboard.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QVector>

class QPushButton;

PELMARK_BEGIN_NAMESPACE

class KeyboardFull : public BaseKeyboard
{
    Q_OBJECT
public:
    explicit KeyboardFull(QWidget* parent = nullptr);
    KeyboardFull(SessionManager* session, QWidget* parent = nullptr);
    ~KeyboardFull() override;

    // Sets the caption and "keyCode" of every key for the current language and case.
    void updateKeys();
    // The per-key step of updateKeys().
    void setKeyTexts(QPushButton* key, int keyCode, const QString& russianUpper, const QString& russianLower,
                     const QString& englishUpper, const QString& englishLower);

    bool isUpperCase() const { return upperCase; }

    QPushButton* keyButton(const QString& name) const;

    // Owners may set the language before calling updateKeys().
    bool russianLanguage = false;

public slots:
    void keyboardKeyPressed();

private slots:
    void on_pbKbShift_clicked();
    void on_pbKbLanguage_clicked();

private:
    void buildForm();

    bool upperCase = false;
    // The key of each entry of the key table (none for a name without a button).
    QVector<QPointer<QPushButton>> m_keys;
};

PELMARK_END_NAMESPACE
