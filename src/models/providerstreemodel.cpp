/*
 * Fills an item model with providers and groups read from the local database, admitting rows by
 * the current profile's scope. A fill clears the model, reads rows through a ProvidersLoader,
 * tests them against the shared include and exclude sets, and builds items whose roles carry the
 * ids and the name. Tooltips and drags then identify a row by those roles. Barcode rules are kept
 * apart: updateBarcodes() collects them, at construction and on later calls, and searchProviders()
 * adds the providers whose rules fit the text.
 */
#include "providerstreemodel.h"

#include "dbconnector.h"
#include "filesafety.h"
#include "imagesloader.h"
#include "profileelementdragrecord.h"
#include "profileviewsresources.h"
#include "providersloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QUrl>
#include <QtDebug>

namespace {

// A group with this name gets no row of its own; its providers stand at the top level, like those
// with an empty group name.
const QString kDefaultGroupName = QStringLiteral("default");

QString rowText(const QVariant& id, const QString& name)
{
    return id.toString() + QLatin1Char('\t') + name;
}

}  // namespace

class ProvidersTreeModel::IconSource
{
public:
    IconSource()
        : folder(ImagesLoader::providerIconsDir())
    { }

    // The icon of an image file name of the database ("<name>.png" in the icons folder),
    // or the fallback when the name is not a plain file name, the file is not there or it
    // is a link that leads out of the folder. The folder is listed once, at the first name
    // that needs it.
    QIcon icon(const QString& imageFileName, const QIcon& fallback)
    {
        if (imageFileName.isEmpty() || !FileSafety::isPlainFileName(imageFileName))
            return fallback;
        if (!listed) {
            const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
            files.reserve(entries.size());
            for (const QFileInfo& entry : entries) {
                files.insert(entry.fileName());
                if (entry.isSymLink())
                    links.insert(entry.fileName());
            }
            listed = true;
        }
        const QString fileName = imageFileName + QStringLiteral(".png");
        // Names are compared exactly, so one that differs in letter case gets the fallback even
        // where the file system would accept it.
        if (!files.contains(fileName))
            return fallback;
        // Only links need resolving: any other listed entry lies in the folder itself, so the
        // costlier check is skipped for it.
        if (links.contains(fileName) && FileSafety::resolveInside(folder, fileName).isEmpty())
            return fallback;
        // The folder is joined without a separator, so it has to end with one. Rows with the same
        // image share the cached icon.
        auto it = icons.find(fileName);
        if (it == icons.end())
            it = icons.insert(fileName, QIcon(folder + fileName));
        return it.value();
    }

private:
    QString folder;
    bool listed = false;
    QSet<QString> files;
    QSet<QString> links;
    QHash<QString, QIcon> icons;
};

ProvidersTreeModel::ProvidersTreeModel(QObject* parent)
    : QStandardItemModel(parent)
    , db(new DbConnector(false, this))
{
    // Comes before the icons, whose ":/" paths are found only among registered resources.
    initProfileViewsResources();
    m_groupIcon = QIcon::fromTheme(QStringLiteral("provider-group"),
                                   QIcon(QStringLiteral(":/resources/images/provider-group.png")));
    m_blankIcon = QIcon(QStringLiteral("://resources/images/File-Blank-icon.png"));
    m_defaultIcon = QIcon::fromTheme(QStringLiteral("default-provider"),
                                     QIcon(QStringLiteral(":/resources/images/default-provider.png")));
    updateBarcodes();
}

ProvidersTreeModel::~ProvidersTreeModel() = default;

bool ProvidersTreeModel::connected() const
{
    return db && db->isOpen();
}

// The flag is set first because selectAll() reads it. The refill runs even when the mode stays the
// same, so indexes held by callers become invalid either way.
void ProvidersTreeModel::setGroupMode(bool on)
{
    groupMode = on;
    selectAll();
}

bool ProvidersTreeModel::isProviderIndex(const QModelIndex& index)
{
    return index.isValid() && !index.data(ProviderIdRole).isNull();
}

// Provider rows hold a group id as well, so the provider id has to be null too; testing
// GroupIdRole alone would take them for groups.
bool ProvidersTreeModel::isGroupIndex(const QModelIndex& index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model() && index.data(ProviderIdRole).isNull()
        && !index.data(GroupIdRole).isNull();
}

Provider ProvidersTreeModel::providerById(qint64 id) const
{
    ProvidersLoader loader(db.data(), nullptr);
    Provider result;
    loader.providerById(result, id, true);
    return result;
}

Provider ProvidersTreeModel::provider(const QModelIndex& index) const
{
    if (!isProviderIndex(index))
        return Provider();
    return providerById(index.data(ProviderIdRole).toLongLong());
}

QString ProvidersTreeModel::providerCard(const Provider& provider) const
{
    auto escaped = [](const QString& text) { return text.toHtmlEscaped(); };
    QString card;
    card += QStringLiteral("<table width=\"100%\"><tr><td>");
    card += QStringLiteral("<big><b>%1</b></big>").arg(escaped(provider.name()));
    card += QStringLiteral("</td><td align=\"right\" rowspan=\"2\">");
    // The picture is named by id, so provider 42 shows 42.png; the rows take their icon from
    // imageFileName instead.
    const QString image = QDir::toNativeSeparators(
        QStringLiteral("%1/%2.png").arg(ImagesLoader::providerIconsDir()).arg(provider.id()));
    if (QFile::exists(image))
        card += QStringLiteral("<img src=\"%1\" width=\"200\"/><br>").arg(escaped(image));
    card += QStringLiteral("</td></tr><tr><td><UL>");

    const QList<QPair<QString, QString>> items{
        {QStringLiteral("\u0413\u0440\u0443\u043F\u043F\u0430"), provider.groupName()},
        {QStringLiteral(
             "\u041D\u0430\u0437\u0432\u0430\u043D\u0438\u0435 \u043D\u0430 \u0447\u0435\u043A\u0435"),
         provider.checkName()},
        {QStringLiteral("\u0410\u043B\u0438\u0430\u0441"), provider.aliases()},
        {QStringLiteral("\u0421\u0435\u0440\u0432\u0438\u0441"), provider.services()},
        {QStringLiteral("\u042E\u0440. \u043B\u0438\u0446\u043E"), provider.legalName()},
        {QStringLiteral("\u0418\u041D\u041D"), provider.inn()},
        {QStringLiteral("\u0420\u0435\u0433\u0438\u043E\u043D"), provider.region()},
        {QStringLiteral("\u0422\u0435\u043B\u0435\u0444\u043E\u043D"), provider.phones()},
    };
    for (const auto& item : items) {
        if (!item.second.isEmpty())
            card += QStringLiteral("<LI><b>%1:</b> %2").arg(item.first, escaped(item.second));
    }
    const QString site = provider.site();
    if (!site.isEmpty()) {
        // Only a web address becomes a link; anything else stays text.
        const QUrl url(site, QUrl::StrictMode);
        // A site stored without a scheme parses as a mere path with no host, so it falls to the
        // text branch.
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            card += QStringLiteral("<LI><b>\u0421\u0430\u0439\u0442:</b> <a href=\"%1\">%1</a>")
                        .arg(escaped(site));
        else
            card += QStringLiteral("<LI><b>\u0421\u0430\u0439\u0442:</b> %1").arg(escaped(site));
    }
    card += QStringLiteral("</UL>");
    if (!provider.address().isEmpty())
        card += QStringLiteral("<p><b>\u0410\u0434\u0440\u0435\u0441: </b>%1</p>")
                    .arg(escaped(provider.address()));
    if (!provider.description().isEmpty())
        card += QStringLiteral("<p><b>\u041E\u043F\u0438\u0441\u0430\u043D\u0438\u0435: </b>%1</p>")
                    .arg(escaped(provider.description()));
    const QList<ProviderParameter> params = provider.params();
    if (!params.isEmpty()) {
        QStringList labels;
        for (const ProviderParameter& param : params)
            labels << QLatin1Char('"') + escaped(param.checkLabel()) + QLatin1Char('"');
        card += QStringLiteral("<p><b>\u0414\u043E\u0441\u0442\u0443\u043F\u043D\u044B\u0435 "
                               "\u043F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B: </b>%1</p>")
                    .arg(labels.join(QLatin1Char(',')));
    }
    card += QStringLiteral("</td></tr></table>");
    return card;
}

// The card is built on request and not stored in the item, so each tooltip reads the provider from
// the database again.
QVariant ProvidersTreeModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && isProviderIndex(index))
        return providerCard(provider(index));
    return QStandardItemModel::data(index, role);
}

// Describes one row only: the first usable index in column 0 fills the record and the rest are
// ignored. Provider 12 of group 3 is stored with provider id 12 and group id 0, group 3 itself
// with 0 and 3. With no usable index the record still goes out, with an empty title and zero ids.
// The caller owns the returned object.
QMimeData* ProvidersTreeModel::mimeData(const QModelIndexList& indexes) const
{
    auto* mime = new QMimeData();
    QString title;
    qint64 providerId = 0;
    qint64 groupId = 0;
    for (const QModelIndex& index : indexes) {
        if (index.row() < 0 || index.column() != 0 || !index.model())
            continue;
        title = index.data(NameRole).toString();
        if (isProviderIndex(index))
            providerId = index.data(ProviderIdRole).toLongLong();
        else
            groupId = index.data(GroupIdRole).toLongLong();
        break;
    }
    ProfileElementDragRecord::store(
        mime, ProfileElementDragRecord::element(0, title, providerId, groupId, 0, 0, 0));
    return mime;
}

Qt::ItemFlags ProvidersTreeModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    else
        result |= Qt::ItemIsDropEnabled;
    return result;
}

// Loads the four scope sets. They are emptied before the read, and empty sets admit everything, so
// after a false return a caller must not go on to fill rows.
bool ProvidersTreeModel::getProfileGroupsAndProviders()
{
    if (!db)
        return false;
    includedGroups.clear();
    includedProviders.clear();
    excludedGroups.clear();
    excludedProviders.clear();
    ProvidersLoader loader(db.data(), nullptr);
    QList<ProfileScopeRow> rows;
    if (!loader.currentProfileScope(rows)) {
        qCritical().noquote() << loader.rowsError();
        return false;
    }
    // An including row with both ids 0 admits everything: it wipes the includes gathered so far
    // and blocks later ones, which would narrow the scope again. Exclusions still count. The rows
    // group 5, then 0 and 0, then group 7, then exclude provider 8 leave no includes, so all but
    // provider 8 are admitted.
    bool includesEverything = false;
    for (const ProfileScopeRow& row : qAsConst(rows)) {
        const qint64 groupId = row.groupId;
        const qint64 providerId = row.providerId;
        const bool exclude = row.exclude;
        if (exclude) {
            if (providerId > 0)
                excludedProviders.insert(providerId);
            if (groupId > 0)
                excludedGroups.insert(groupId);
        } else if (!includesEverything) {
            if (groupId == 0 && providerId == 0) {
                includedGroups.clear();
                includedProviders.clear();
                includesEverything = true;
            } else {
                if (groupId > 0)
                    includedGroups.insert(groupId);
                if (providerId > 0)
                    includedProviders.insert(providerId);
            }
        }
    }
    return true;
}

// Included groups take precedence: once there is one, the list is closed and excludedGroups is not
// consulted. With 5 included, 5 passes and 7 and 9 fail; with none included and 7 excluded, 5 and
// 9 pass.
bool ProvidersTreeModel::isGroupAllowed(qint64 groupId)
{
    if (!includedGroups.isEmpty())
        return includedGroups.contains(groupId);
    return !excludedGroups.contains(groupId);
}

// The group decides which provider set counts. With group 5 and provider 12 included and provider
// 8 excluded, 8 in group 5 is refused, 12 in group 7 is admitted and 13 in group 7 is refused. A
// null group id arrives as 0, which passes unless some group is included; then the provider needs
// its own include.
bool ProvidersTreeModel::isProviderAllowed(qint64 providerId, qint64 groupId)
{
    if (isGroupAllowed(groupId))
        return !excludedProviders.contains(providerId);
    return includedProviders.contains(providerId);
}

QStandardItem* ProvidersTreeModel::groupItem(const QVariant& id, const QString& name) const
{
    auto* item = new QStandardItem(m_groupIcon, name);
    item->setData(id, GroupIdRole);
    item->setData(name, NameRole);
    return item;
}

QStandardItem* ProvidersTreeModel::providerItem(const QVariant& id, const QVariant& groupId,
                                                const QString& name, const QIcon& icon)
{
    auto* item = new QStandardItem(rowText(id, name));
    if (!icon.isNull())
        item->setIcon(icon);
    item->setData(id, ProviderIdRole);
    item->setData(groupId, GroupIdRole);
    item->setData(name, NameRole);
    return item;
}

void ProvidersTreeModel::selectAll()
{
    // This drops the header labels too, so they are set again below. It runs before the checks, so
    // without a connection or a scope the model ends up empty, not stale.
    clear();
    if (!connected() || !getProfileGroupsAndProviders())
        return;
    setHorizontalHeaderLabels({groupMode ? tr("Groups") : tr("Providers and groups")});

    ProvidersLoader loader(db.data(), nullptr);
    QList<ProviderGroupRow> groups;
    if (!loader.namedGroups(groups))
        return;
    // Items wait in lists and get their children while they belong to no model, so views see one
    // insertion at the end instead of one per row.
    QList<QStandardItem*> topLevel;
    QHash<QString, QStandardItem*> groupsByName;
    for (const ProviderGroupRow& group : qAsConst(groups)) {
        const QString& name = group.name;
        if (!isGroupAllowed(group.id.toLongLong()) || name == kDefaultGroupName)
            continue;
        QStandardItem* item = groupItem(group.id, name);
        groupsByName.insert(name, item);
        topLevel << item;
    }
    if (groupMode) {
        invisibleRootItem()->appendRows(topLevel);
        return;
    }

    QList<ProviderRow> providers;
    if (!loader.unblockedProviders(providers)) {
        qCritical().noquote() << loader.rowsError();
        // The group items have no owner until they are appended, so a return without this would
        // leak them. The groups stay visible without providers.
        invisibleRootItem()->appendRows(topLevel);
        return;
    }
    IconSource icons;
    // Children are gathered per group row and appended in one call each.
    QHash<QStandardItem*, QList<QStandardItem*>> children;
    for (const ProviderRow& provider : qAsConst(providers)) {
        if (!isProviderAllowed(provider.id.toLongLong(), provider.groupId.toLongLong()))
            continue;
        QStandardItem* item = providerItem(provider.id, provider.groupId, provider.name,
                                           icons.icon(provider.imageFileName, m_blankIcon));
        const QString& groupName = provider.groupName;
        if (groupName.isEmpty() || groupName == kDefaultGroupName) {
            topLevel << item;
            continue;
        }
        QStandardItem* parentItem = groupsByName.value(groupName);
        if (!parentItem) {
            // A group that the profile refused holds only its explicitly admitted providers.
            parentItem = groupItem(provider.groupId, groupName);
            groupsByName.insert(groupName, parentItem);
            topLevel << parentItem;
        }
        children[parentItem] << item;
    }
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        it.key()->appendRows(it.value());
    invisibleRootItem()->appendRows(topLevel);
}

void ProvidersTreeModel::searchProviders(const QString& text)
{
    // These checks come before clear(), so when the database is closed or the scope cannot be
    // read, the rows of the last fill stay.
    if (!connected() || !getProfileGroupsAndProviders())
        return;
    if (text.isEmpty()) {
        selectAll();
        return;
    }
    clear();
    setHorizontalHeaderLabels({tr("Name"), QStringLiteral("Favorites")});

    QMap<qint64, QVariantMap> barcodeMatches = searchBarcodes(text);
    ProvidersLoader loader(db.data(), nullptr);
    QList<ProviderRow> found;
    if (!loader.providersMatching(text, found)) {
        qWarning().noquote() << loader.rowsError();
        return;
    }
    IconSource icons;
    QList<QStandardItem*> rows;
    for (const ProviderRow& provider : qAsConst(found)) {
        const qint64 id = provider.id.toLongLong();
        const qint64 groupId = provider.groupId.toLongLong();
        // Removed before the scope test for two reasons: a provider found by text must not be
        // listed twice, and one refused here must not come back through its barcode match.
        barcodeMatches.remove(id);
        if (!isProviderAllowed(id, groupId))
            continue;
        rows << providerItem(id, groupId, provider.name, icons.icon(provider.imageFileName, m_blankIcon));
    }
    // What is left matched by barcode only. These rows follow the text matches in rising id order
    // and use the data stored with the rules, without another query.
    for (auto it = barcodeMatches.cbegin(); it != barcodeMatches.cend(); ++it) {
        const QVariantMap& summary = it.value();
        rows << providerItem(
            it.key(), summary.value(QStringLiteral("groupId")).toLongLong(),
            summary.value(QStringLiteral("name")).toString(),
            icons.icon(summary.value(QStringLiteral("imageFileName")).toString(), m_blankIcon));
    }
    invisibleRootItem()->appendRows(rows);
}

void ProvidersTreeModel::selectPlain(bool withIcons)
{
    if (!connected())
        return;
    clear();
    setHorizontalHeaderLabels({tr("Name")});
    ProvidersLoader loader(db.data(), nullptr);
    QList<ProviderRow> providers;
    if (!loader.enabledProviders(providers)) {
        qWarning().noquote() << loader.rowsError();
        return;
    }
    IconSource icons;
    QList<QStandardItem*> rows;
    for (const ProviderRow& provider : qAsConst(providers)) {
        if (!isProviderAllowed(provider.id.toLongLong(), provider.groupId.toLongLong()))
            continue;
        // Without icons the source is not asked, so the folder is never listed, and providerItem()
        // leaves the decoration unset for the null icon.
        const QIcon icon = withIcons ? icons.icon(provider.imageFileName, m_defaultIcon) : QIcon();
        rows << providerItem(provider.id, provider.groupId, provider.name, icon);
    }
    invisibleRootItem()->appendRows(rows);
}

void ProvidersTreeModel::updateBarcodes()
{
    if (!connected())
        return;
    ProvidersLoader loader(db.data(), nullptr);
    QList<ProviderBarcodeRow> found;
    if (!loader.enabledBarcodes(found)) {
        qCritical().noquote() << loader.rowsError();
        return;
    }
    // The old maps are dropped only after a successful read, so a failed one leaves the last rules
    // in use.
    barcodeRules.clear();
    barcodeProviders.clear();
    QSet<qint64> refused;
    for (const ProviderBarcodeRow& row : qAsConst(found)) {
        const qint64 id = row.providerId;
        if (refused.contains(id))
            continue;
        const qint64 groupId = row.groupId;
        if (!isProviderAllowed(id, groupId)) {
            refused.insert(id);
            continue;
        }
        ProviderBarcode rule;
        rule.setProviderId(id);
        rule.setFirstSymbol(row.firstSymbol);
        rule.setFirstValue(row.firstValue);
        rule.setLastSymbol(row.lastSymbol);
        rule.setLastValue(row.lastValue);
        // A rule that fails this check is dropped alone; the provider stays searchable through its
        // other rules and gets no entry if none is left.
        if (!rule.isValid())
            continue;
        barcodeRules.insert(id, rule);
        if (!barcodeProviders.contains(id)) {
            barcodeProviders.insert(id,
                                    QVariantMap{{QStringLiteral("name"), row.name},
                                                {QStringLiteral("imageFileName"), row.imageFileName},
                                                {QStringLiteral("groupId"), groupId}});
        }
    }
}

// Rules on the same span are alternatives, while different spans must all hold. Take symbols 0 to
// 3 with ranges 1000-1999 and 3000-3999, and symbols 4 to 5 with 10-20: the code 350015 gives
// 3500, which fits the second range, and 15, which fits the third, so it matches. The code 350025
// fails on its last span.
bool ProvidersTreeModel::barcodeMatches(const QList<ProviderBarcode>& rules, const QString& code)
{
    if (rules.isEmpty())
        return false;
    // A span (first and last symbol) holds when one of its rules holds.
    QMap<QPair<int, int>, bool> spans;
    for (const ProviderBarcode& rule : rules) {
        // A code too short for one rule fails the provider as a whole. With a last symbol of 5,
        // the code needs at least six characters.
        if (rule.lastSymbol() >= code.length())
            return false;
        const QString part = code.mid(rule.firstSymbol(), rule.lastSymbol() - rule.firstSymbol() + 1);
        // The number conversion below ignores blanks around the digits, so a part such as " 12"
        // has to be stopped here.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        const quint64 value = part.toULongLong(&ok);
        if (!ok)
            return false;
        const QPair<int, int> span(rule.firstSymbol(), rule.lastSymbol());
        const bool holds = rule.firstValue() <= value && value <= rule.lastValue();
        spans[span] = spans.value(span, false) || holds;
    }
    for (const bool satisfied : spans) {
        if (!satisfied)
            return false;
    }
    return true;
}

// The multimap repeats an id for each of its rules. Unique keys test a provider once, with its
// rules together, which barcodeMatches() needs to combine the spans.
QMap<qint64, QVariantMap> ProvidersTreeModel::searchBarcodes(const QString& code)
{
    QMap<qint64, QVariantMap> result;
    const QList<qint64> ids = barcodeRules.uniqueKeys();
    for (const qint64 id : ids) {
        if (barcodeMatches(barcodeRules.values(id), code))
            result.insert(id, barcodeProviders.value(id));
    }
    return result;
}
