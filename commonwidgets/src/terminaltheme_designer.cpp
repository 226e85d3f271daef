// The designer build's skin: its loading tidies the skin folder, its old-format styles go
// to the skin editor, and its widgets are styled by their styles.

#include "terminaltheme.h"

#include "filesafety.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QWidget>

PELMARK_BEGIN_NAMESPACE

namespace {

// How deep the folders of a skin go: "images/<picture>", "texture/<part>".
constexpr int kSkinFolderDepth = 2;

}  // namespace

void TerminalTheme::tidyFolder(const QString& qrcPath)
{
    // A replacement of the skin folder and saves of earlier runs that were cut off: the
    // start-up's clean-up covers only the program's own folders.
    if (!qrcPath.isEmpty()) {
        const QString folder = QFileInfo(qrcPath).absolutePath();
        QString recoverError;
        if (!FileSafety::recoverFolderReplacement(folder, &recoverError))
            qWarning().noquote() << "The skin folder's cut-off replacement was not put right:"
                                 << recoverError;
        const FileSafety::Leftovers leftovers
            = FileSafety::cleanUpLeftovers(folder, FileSafety::programStart(), kSkinFolderDepth);
        for (const QString& line : leftovers.lines())
            qWarning().noquote() << line;
    }
}

void TerminalTheme::takeOldStyles(const QJsonObject& object)
{
    QList<QJsonValue> taken;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().toLower().contains(QLatin1String("zelmi")))
            continue;
        if (taken.contains(it.value()))
            continue;
        m_importedStyles.insert(it.key(), WidgetStyle::fromVariantMap(it.value().toVariant().toMap()));
        taken << it.value();
    }
}

bool TerminalTheme::stylesByObjectName() const
{
    return false;
}

PELMARK_END_NAMESPACE
