#pragma once

// Records the messages logged while an object of MessageCapture lives, so that a test can
// assert which warnings a step wrote (and that it wrote no others).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture()
    {
        messages().clear();
        m_previous = qInstallMessageHandler(&MessageCapture::record);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The texts of the recorded messages of the type, in their order.
    QStringList texts(QtMsgType type) const
    {
        QStringList result;
        for (const auto& message : messages()) {
            if (message.first == type)
                result.append(message.second);
        }
        return result;
    }
    QStringList warnings() const { return texts(QtWarningMsg); }
    // The recorded texts of every type.
    QStringList all() const
    {
        QStringList result;
        for (const auto& message : messages())
            result.append(message.second);
        return result;
    }

private:
    static QList<QPair<QtMsgType, QString>>& messages()
    {
        static QList<QPair<QtMsgType, QString>> list;
        return list;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        messages().append(qMakePair(type, text));
    }

    QtMessageHandler m_previous = nullptr;
};
