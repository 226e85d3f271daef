#pragma once

// A session context with an open form project in a temporary folder and, on request, a
// real skin folder whose "styles" file holds the given styles, loaded as the session's
// skin. Also catches the warnings that Qt writes for style sheets it cannot parse.

#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "widgetstyle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

PELMARK_USE_NAMESPACE

class KioskFixture
{
public:
    using Styles = QMap<QString, WidgetStyle>;

    KioskFixture()
        : project(&session)
    {
        QDir(dir.path()).mkpath(QStringLiteral("project"));
        project.setFileName(dir.path() + QStringLiteral("/project/project.pmfpro"));
        project.setCurrentLocale(QStringLiteral("ru_RU"));
        session.setCurrentProject(&project);
    }

    ~KioskFixture()
    {
        session.setCurrentTheme(nullptr);
        session.setCurrentProject(nullptr);
    }

    KioskFixture(const KioskFixture&) = delete;
    KioskFixture& operator=(const KioskFixture&) = delete;

    // Writes a skin folder with the styles and makes it the session's skin.
    TerminalTheme* loadSkin(const Styles& mainStyles, const Styles& subStyles = Styles(),
                            const Styles& customStyles = Styles(),
                            const QMap<QString, QString>& bindings = QMap<QString, QString>())
    {
        const QString folder = dir.path() + QStringLiteral("/skin%1").arg(++skinCount);
        QDir().mkpath(folder + QStringLiteral("/images"));
        QJsonObject root;
        root.insert(QStringLiteral("mainStyles"), toObject(mainStyles));
        root.insert(QStringLiteral("subStyles"), toObject(subStyles));
        root.insert(QStringLiteral("customStyles"), toObject(customStyles));
        QJsonObject bound;
        for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
            bound.insert(it.key(), it.value());
        root.insert(QStringLiteral("widgetCustomStyles"), bound);
        QFile file(folder + QStringLiteral("/styles"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        file.write(QJsonDocument(root).toJson());
        file.close();
        session.setCurrentTheme(nullptr);
        theme.reset(new TerminalTheme());
        if (!theme->load(folder + QStringLiteral("/skin.qrc")))
            return nullptr;
        session.setCurrentTheme(theme.get());
        return theme.get();
    }

    // A style with a text colour and a font of the family and point size.
    static WidgetStyle textStyle(const QString& color, int pointSize,
                                 const QString& family = QStringLiteral("DejaVu Sans"))
    {
        WidgetStyle style;
        style.setColor(color);
        QFont font(family);
        font.setPointSize(pointSize);
        style.setFont(font);
        return style;
    }

    QTemporaryDir dir;
    SessionManager session;
    FormProject project;
    std::unique_ptr<TerminalTheme> theme;

private:
    static QJsonObject toObject(const Styles& styles)
    {
        QJsonObject object;
        for (auto it = styles.cbegin(); it != styles.cend(); ++it)
            object.insert(it.key(), QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(it.value())));
        return object;
    }

    int skinCount = 0;
};

// Collects the warnings of the application while it lives.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        current = this;
        previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    WarningCatcher(const WarningCatcher&) = delete;
    WarningCatcher& operator=(const WarningCatcher&) = delete;

    // The warnings that contain the text.
    QStringList matching(const QString& text) const
    {
        QStringList found;
        for (const QString& message : messages) {
            if (message.contains(text))
                found << message;
        }
        return found;
    }

    QStringList messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current && type >= QtWarningMsg)
            current->messages << message;
        if (current && current->previous)
            current->previous(type, context, message);
    }

    static inline WarningCatcher* current = nullptr;
    QtMessageHandler previous = nullptr;
};
