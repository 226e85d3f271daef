#pragma once

// The payment service as the host's stand-in: it takes the request maps that the plug-in
// sends and answers each by its "function" with a canned answer, the request's "uid" put
// into it, in the envelope {"message": answer}. Answers and the way each function is
// answered can be replaced, per function, by tests and on the host's command line.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class FakeZelmiraService : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Now,  // on the next turn of the event loop
        Never,  // no answer
        Twice,  // the same answer two times
        WrongUid,  // the uid plus one
        NoMessage,  // the answer without its "message" envelope
        Direct,  // at once, inside the plug-in's send, before it returns
    };

    explicit FakeZelmiraService(QObject* parent = nullptr);

    // "now", "never", "twice", "wronguid", "nomessage", "direct"; false for another text.
    static bool modeFromText(const QString& text, Mode* mode);
    // Those texts, joined by ", ".
    static QString modeTexts();
    // The functions the service answers: "listtid", "check_params", "check" and "reg".
    static QStringList functions();
    static bool isFunction(const QString& function) { return functions().contains(function); }

    // The answer to the function (without the uid); empty for a function that has none.
    QVariantMap answer(const QString& function) const { return m_answers.value(function); }
    void setAnswer(const QString& function, const QVariantMap& answer) { m_answers.insert(function, answer); }
    // Reads the answer from a JSON file holding one object; false, with the reason, when
    // the file does not read.
    bool loadAnswer(const QString& function, const QString& path, QString* error);
    // The same reading without a service: the answer is left alone on a failure.
    static bool readAnswer(const QString& path, QVariantMap* answer, QString* error);
    Mode mode(const QString& function) const { return m_modes.value(function, Mode::Now); }
    void setMode(const QString& function, Mode mode) { m_modes.insert(function, mode); }

    // The messages that answer the request map (a "messageData"), in the order they are
    // emitted; none for a request without a known function or in mode never.
    QList<QVariantMap> answersFor(const QVariantMap& request) const;

public slots:
    // Answers the request as its function's mode says: on the next turn of the event loop,
    // or before this returns in mode direct.
    void request(const QVariantMap& request);

signals:
    void answered(const QVariantMap& message);

private:
    QMap<QString, QVariantMap> m_answers;
    QMap<QString, Mode> m_modes;
};
