-- Local box database of one dealer.
-- Statements are separated by two semicolons; trigger bodies hold single ones.

PRAGMA foreign_keys = true;;
PRAGMA encoding = "UTF-8";;
PRAGMA auto_vacuum  = 1;;

-- Registration of the box: a single row with id 0.
CREATE TABLE IF NOT EXISTS boxinfo (
    id integer primary key,
    dealerId integer not null on conflict abort,
    boxId integer not null on conflict abort,
    boxHwSwId integer not null on conflict abort,
    metadata_version integer not null on conflict abort,
    box_cash_code integer not null on conflict abort,
    activationDt text not null on conflict abort,
    lastCheckNumber integer not null default 0,
    currentProfileId integer,
    formProfileId integer,
    dealerJSON text,
    lastClosedCycle integer not null default 0,
    removeDefCodesObjVersion integer,
    enabledProvidersObjVersion text,
    boxJSON text
);;

CREATE TRIGGER IF NOT EXISTS onboxinfoinsert BEFORE INSERT ON boxinfo
FOR EACH ROW WHEN (new.id IS NULL) OR (new.id <> 0)
BEGIN
    SELECT RAISE(ABORT, 'single record!');
END;;;

CREATE TRIGGER IF NOT EXISTS onboxinfoupdate BEFORE UPDATE OF id, dealerId, boxId ON boxinfo
FOR EACH ROW
BEGIN
    SELECT RAISE(ABORT, 'Updating error! Re-register the terminal!');
END;;;

CREATE TRIGGER IF NOT EXISTS onboxinfodelete BEFORE DELETE ON boxinfo
FOR EACH ROW
BEGIN
    SELECT RAISE(ABORT, 'Deleting error! Re-register the terminal!');
END;;;

-- Currencies by ISO 4217 code.
CREATE TABLE IF NOT EXISTS currencytable (
    number3 integer primary key,
    alpha3 text not null on conflict abort,
    locale text not null on conflict abort,
    real_multyplier integer not null on conflict abort,
    nameRu text,
    nameEn text,
    symbol text,
    symbolExt text
);;

CREATE INDEX IF NOT EXISTS currency_alpha_index ON currencytable (alpha3);;;

INSERT INTO currencytable (number3, alpha3, locale, real_multyplier, nameRu, nameEn, symbol, symbolExt)
VALUES (643, 'RUB', 'ru_RU', 100, 'Российский рубль', 'Russian Ruble', 'руб.', 'коп.');;
INSERT INTO currencytable (number3, alpha3, locale, real_multyplier, nameRu, nameEn, symbol, symbolExt)
VALUES (978, 'EUR', 'en_EU', 100, 'Евро', 'Euro', '€', 'cent');;
INSERT INTO currencytable (number3, alpha3, locale, real_multyplier, nameRu, nameEn, symbol, symbolExt)
VALUES (840, 'USD', 'en_US', 100, 'Доллар США', 'US Dollar', '$', 'cent');;
INSERT INTO currencytable (number3, alpha3, locale, real_multyplier, nameRu, nameEn, symbol, symbolExt)
VALUES (980, 'UAH', 'uk_UA', 100, 'Гривна', 'Hryvnia', 'грн.', 'коп.');;

-- Users known to the box.
CREATE TABLE IF NOT EXISTS userscache (
    id integer primary key autoincrement,
    login text not null on conflict abort unique on conflict abort,
    password_cache text not null on conflict abort,
    userroles text,
    jabberInfo text
);;

CREATE TRIGGER IF NOT EXISTS onuserscachedelete BEFORE DELETE ON userscache
FOR EACH ROW
BEGIN
    SELECT RAISE(ABORT, 'User data deleting error! Change user password or permissions!');
END;;;

CREATE TRIGGER IF NOT EXISTS onuserscachesupdate BEFORE UPDATE OF id, login ON userscache
FOR EACH ROW
BEGIN
    SELECT RAISE(ABORT, 'User data updating error!');
END;;;

-- Provider groups.
CREATE TABLE IF NOT EXISTS groups (
    id integer primary key,
    name text not null on conflict abort unique on conflict abort,
    relevance integer,
    description text
);;

CREATE TRIGGER IF NOT EXISTS ongroupinsert AFTER INSERT ON groups
FOR EACH ROW
BEGIN
    UPDATE groups SET relevance = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS ongrouprelevanceupdate BEFORE UPDATE OF relevance ON groups
FOR EACH ROW WHEN (new.relevance IS NULL) OR (new.relevance < old.relevance)
BEGIN
    SELECT RAISE(IGNORE);
END;;;

-- Payment recipients.
CREATE TABLE IF NOT EXISTS providers (
    id integer primary key,
    groupId integer references groups (id) on delete set null on update cascade,
    name text not null on conflict abort,
    services text,
    checkName text,
    aliases text,
    inn text,
    region text,
    address text,
    phones text,
    site text,
    description text,
    imageFileName text,
    legalName text,
    noFiscalDoc integer,
    noBonus integer,
    blocked integer,
    splitByCommission integer,
    printTwoSplittedDoc integer,
    fixedSumm integer,
    objVersion integer,
    changeDate text,
    enabled integer not null default 0,
    imageHash text,
    relevance integer
);;

CREATE INDEX IF NOT EXISTS provider_name_index ON providers (name);;;
CREATE INDEX IF NOT EXISTS provider_aliases_index ON providers (aliases);;;
CREATE INDEX IF NOT EXISTS provider_group_index ON providers (groupId);;;
CREATE INDEX IF NOT EXISTS provider_version_index ON providers (objVersion, id);;;

CREATE TRIGGER IF NOT EXISTS afterobjectversioninsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE providers SET objversion = -1 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS onproviderinsertnullrelevance AFTER INSERT ON providers
FOR EACH ROW WHEN new.relevance IS NULL
BEGIN
    UPDATE providers SET relevance = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterproviderrelevanceupdate AFTER UPDATE OF relevance ON providers
FOR EACH ROW WHEN new.relevance > 0
BEGIN
    UPDATE groups SET relevance = relevance + 1 WHERE id = new.groupId;
END;;;

CREATE TRIGGER IF NOT EXISTS beforeprovidernullrelevanceupdate BEFORE UPDATE OF relevance ON providers
FOR EACH ROW WHEN (new.relevance IS NULL) OR (new.relevance < old.relevance)
BEGIN
    SELECT RAISE(IGNORE);
END;;;

CREATE TRIGGER IF NOT EXISTS afternofiscaldocinsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.noFiscalDoc IS NULL
BEGIN
    UPDATE providers SET nofiscaldoc = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afternofiscaldocupdate AFTER UPDATE OF noFiscalDoc ON providers
FOR EACH ROW WHEN new.noFiscalDoc IS NULL
BEGIN
    UPDATE providers SET nofiscaldoc = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afternobonusinsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.noBonus IS NULL
BEGIN
    UPDATE providers SET nobonus = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afternobonusupdate AFTER UPDATE OF noBonus ON providers
FOR EACH ROW WHEN new.noBonus IS NULL
BEGIN
    UPDATE providers SET nobonus = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterblockedinsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.blocked IS NULL
BEGIN
    UPDATE providers SET blocked = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterblockedupdate AFTER UPDATE OF blocked ON providers
FOR EACH ROW WHEN new.blocked IS NULL
BEGIN
    UPDATE providers SET blocked = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS aftersplitbycommissioninsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.splitByCommission IS NULL
BEGIN
    UPDATE providers SET splitbycommission = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS aftersplitbycommissionupdate AFTER UPDATE OF splitByCommission ON providers
FOR EACH ROW WHEN new.splitByCommission IS NULL
BEGIN
    UPDATE providers SET splitbycommission = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterprinttwosplitteddocinsert AFTER INSERT ON providers
FOR EACH ROW WHEN new.printTwoSplittedDoc IS NULL
BEGIN
    UPDATE providers SET printtwosplitteddoc = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterprinttwosplitteddocupdate AFTER UPDATE OF printTwoSplittedDoc ON providers
FOR EACH ROW WHEN new.printTwoSplittedDoc IS NULL
BEGIN
    UPDATE providers SET printtwosplitteddoc = 0 WHERE id = new.id;
END;;;

-- Input parameters of providers.
CREATE TABLE IF NOT EXISTS providerparams (
    id integer primary key autoincrement,
    providerId integer not null on conflict abort references providers (id) on delete cascade on update cascade,
    pos integer not null on conflict abort,
    name text not null on conflict abort,
    label,
    kind integer,
    checkLabel,
    value text,
    regExp text,
    mask text,
    keyboardType text,
    keyboardLanguage text,
    keyboardLayout text,
    useInOnlineCheck integer,
    parentId integer,
    barcodeStart integer,
    barcodeFinish integer,
    printable integer not null default 1,
    readonly integer not null default 0,
    templates text
);;

CREATE INDEX IF NOT EXISTS params_provider_index ON providerparams (providerId);;;

-- Providers that a user marked.
CREATE TABLE IF NOT EXISTS favoriteproviders (
    id integer primary key autoincrement,
    userId integer not null on conflict abort references userscache (id),
    providerId integer not null on conflict abort references providers (id) on delete cascade on update cascade
);;

CREATE INDEX IF NOT EXISTS favorite_provider_index ON favoriteproviders (providerId);;;
CREATE INDEX IF NOT EXISTS favorite_user_index ON favoriteproviders (userId);;;

CREATE TRIGGER IF NOT EXISTS onfavoriteproviderinsert BEFORE INSERT ON favoriteproviders
FOR EACH ROW WHEN NOT EXISTS (SELECT id FROM userscache WHERE id = new.userId)
BEGIN
    SELECT RAISE(ABORT, 'Favorite provider inserting error: invalid user!');
END;;;

CREATE TRIGGER IF NOT EXISTS onfavoriteproviderupdate BEFORE UPDATE ON favoriteproviders
FOR EACH ROW WHEN new.userId <> old.userId
BEGIN
    SELECT RAISE(ABORT, 'Favorite provider updating error: invalid user!');
END;;;

-- Packs of payments made by one user.
CREATE TABLE IF NOT EXISTS paypacks (
    id integer primary key autoincrement,
    userId integer not null on conflict abort references userscache (id) on delete cascade on update cascade,
    created text not null on conflict abort,
    name text,
    comment text
);;

CREATE INDEX IF NOT EXISTS paypacks_user_index ON paypacks (userId);;;

CREATE TRIGGER IF NOT EXISTS onpaypacksinsert BEFORE INSERT ON paypacks
FOR EACH ROW WHEN NOT EXISTS (SELECT id FROM userscache WHERE id = new.userId)
BEGIN
    SELECT RAISE(ABORT, 'Paypack inserting error: invalid user!');
END;;;

CREATE TRIGGER IF NOT EXISTS onpaypacksinsertcycle BEFORE INSERT ON paypacks
FOR EACH ROW WHEN EXISTS (SELECT id FROM userscache WHERE id = new.userId)
    AND NOT EXISTS (SELECT id FROM cycles WHERE closed = 0)
BEGIN
    INSERT INTO cycles (id, dtFrom) VALUES ((SELECT lastClosedCycle FROM boxinfo) + 1, new.created);
END;;;

CREATE TRIGGER IF NOT EXISTS onpaypacksupdate BEFORE UPDATE OF id, userId, created ON paypacks
FOR EACH ROW
BEGIN
    SELECT RAISE(ABORT, 'Updating error! Re-register the terminal!');
END;;;

-- One-row counter of the object versions of payments.
CREATE TABLE IF NOT EXISTS paysobjversiongenerator (
    id integer not null primary key,
    val integer,
    last_backup integer
);;

CREATE TRIGGER IF NOT EXISTS beforepaysobjversiongeneratorinsert BEFORE INSERT ON paysobjversiongenerator
FOR EACH ROW
BEGIN
    DELETE FROM paysobjversiongenerator;
END;;;

CREATE TRIGGER IF NOT EXISTS afterpaysobjversiongeneratorupdateid AFTER UPDATE OF id ON paysobjversiongenerator
FOR EACH ROW
BEGIN
    UPDATE paysobjversiongenerator SET val = old.val + 1 WHERE id = new.id;
END;;;

INSERT INTO paysobjversiongenerator (id, val, last_backup) VALUES (0, 0, 0);;

-- Payments.
CREATE TABLE IF NOT EXISTS pays (
    id integer primary key autoincrement,
    operationId integer unique on conflict abort,
    packId integer not null on conflict abort references paypacks (id),
    providerId integer not null on conflict abort references providers (id),
    currencyId integer not null on conflict abort references currencytable (number3),
    cycleId integer,
    created text not null on conflict abort,
    transactionId integer,
    account text,
    summ integer not null on conflict abort,
    comission integer not null default 0,
    details text,
    state integer not null on conflict abort,
    description text,
    result integer,
    resultDescription text,
    objVersion integer,
    comment text,
    parentId integer,
    checksCopies integer not null default 0,
    additionalData text,
    uid integer,
    substate integer not null default 0
);;

CREATE INDEX IF NOT EXISTS pay_pack_index ON pays (packId);;;
CREATE INDEX IF NOT EXISTS pays_provider_index ON pays (providerId);;;
CREATE INDEX IF NOT EXISTS pays_state_index ON pays (state);;;
CREATE INDEX IF NOT EXISTS pays_currency_index ON pays (currencyId);;;

CREATE TRIGGER IF NOT EXISTS afterpaysinsert AFTER INSERT ON pays
FOR EACH ROW
BEGIN
    UPDATE paysobjversiongenerator SET id = 0;
    UPDATE pays SET objVersion = (SELECT val FROM paysobjversiongenerator) WHERE id = new.id;
    UPDATE providers SET relevance = relevance + 1 WHERE id = new.providerId;
END;;;

CREATE TRIGGER IF NOT EXISTS afterpaysinsertupdcycle AFTER INSERT ON pays
FOR EACH ROW WHEN EXISTS (SELECT id FROM cycles WHERE closed = 0)
BEGIN
    UPDATE cycles SET firstDoc = new.operationId WHERE (closed = 0) AND (firstDoc IS NULL);
    UPDATE pays SET cycleId = (SELECT id FROM cycles WHERE closed = 0 LIMIT 1) WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterpaysupdate AFTER UPDATE OF transactionId, account, summ, comission, details, state, description, result, resultDescription ON pays
FOR EACH ROW
BEGIN
    UPDATE paysobjversiongenerator SET id = 0;
    UPDATE pays SET objVersion = (SELECT val FROM paysobjversiongenerator) WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS beforepaysinsertvalid BEFORE INSERT ON pays
FOR EACH ROW WHEN (SELECT lastCheckNumber FROM boxinfo) < new.operationId
BEGIN
    UPDATE boxinfo SET lastCheckNumber = new.operationId;
END;;;

CREATE TRIGGER IF NOT EXISTS beforepaysinsertinvalid BEFORE INSERT ON pays
FOR EACH ROW WHEN (SELECT lastCheckNumber FROM boxinfo) >= new.operationId
BEGIN
    SELECT RAISE(ABORT, 'Invalid operationId!');
END;;;

CREATE TRIGGER IF NOT EXISTS beforerepeatedpaysinsertinvalid BEFORE INSERT ON pays
FOR EACH ROW WHEN (SELECT state FROM pays WHERE transactionId = new.parentId) <> 2
BEGIN
    SELECT RAISE(ABORT, 'Invalid repeated pay! Parent pay is not wrong');
END;;;

CREATE VIEW IF NOT EXISTS primepays AS
SELECT p.id, p.operationId, p.uid, p.packId, p.providerId, p.currencyId, p.cycleId,
    p.transactionId, p.parentId, p.account, p.summ, p.comission, p.created, p.details,
    p.state, p.substate, p.description, p.result, p.resultDescription, p.objVersion,
    p.comment, p.checksCopies, p.additionalData, pp.userId
FROM pays p INNER JOIN paypacks pp ON p.packId = pp.id;;

CREATE VIEW IF NOT EXISTS primepaysforjournal AS
SELECT pp.id, pp.operationId, pp.uid, pp.providerId, pr.name, pr.checkName, pp.currencyId,
    pp.cycleId, pp.transactionId, pp.parentId, pp.account, pp.summ, pp.comission,
    (pp.summ + pp.comission) AS total, pp.created, pp.details, pp.state, pp.substate,
    pp.description, pp.result, pp.resultDescription, pp.comment, pp.checksCopies,
    pp.additionalData, pp.userId
FROM primepays pp INNER JOIN providers pr ON pp.providerId = pr.id;;

-- Saved payments of pack templates.
CREATE TABLE IF NOT EXISTS paysnotes (
    id integer primary key autoincrement,
    providerId integer not null on conflict abort references providers (id),
    account text,
    description text,
    parametres text,
    packTemplateId integer,
    currencyId integer,
    userId integer,
    summ integer
);;

CREATE INDEX IF NOT EXISTS paysnotes_provider_index ON paysnotes (providerId);;;

CREATE TABLE IF NOT EXISTS packTemplates (
    id integer primary key autoincrement,
    userId integer not null on conflict abort references userscache (id) on delete cascade on update cascade,
    created text not null on conflict abort,
    name text,
    comment text
);;

CREATE INDEX IF NOT EXISTS packTemplates_user_index ON packTemplates (userId);;;

CREATE TRIGGER IF NOT EXISTS onpackTemplatesinsert BEFORE INSERT ON packTemplates
FOR EACH ROW WHEN NOT EXISTS (SELECT id FROM userscache WHERE id = new.userId)
BEGIN
    SELECT RAISE(ABORT, 'Paypack template inserting error: invalid user!');
END;;;

CREATE TRIGGER IF NOT EXISTS beforepackTemplatesdelete BEFORE DELETE ON packTemplates
FOR EACH ROW
BEGIN
    DELETE FROM paysnotes WHERE packTemplateId = old.id;
END;;;

-- Regions and phone-number ranges.
CREATE TABLE IF NOT EXISTS regions (
    id integer primary key autoincrement,
    name text,
    objVersion integer
);;

CREATE TRIGGER IF NOT EXISTS afterregionobjectversioninsert AFTER INSERT ON regions
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE regions SET objVersion = -1 WHERE id = new.id;
END;;;

CREATE TABLE IF NOT EXISTS defcodes (
    id integer primary key autoincrement,
    regionId integer not null on conflict abort,
    providerId integer not null on conflict abort,
    minPhone integer not null on conflict abort,
    maxPhone integer not null on conflict abort,
    objVersion integer
);;

CREATE INDEX IF NOT EXISTS defcodes_minPhone_index ON defcodes (minPhone);;;
CREATE INDEX IF NOT EXISTS defcodes_maxPhone_index ON defcodes (maxPhone);;;
CREATE INDEX IF NOT EXISTS defcodes_provider_index ON defcodes (providerId);;;
CREATE INDEX IF NOT EXISTS defcodes_region_index ON defcodes (regionId);;;

CREATE TRIGGER IF NOT EXISTS afterdefcodeobjectversioninsert AFTER INSERT ON defcodes
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE defcodes SET objVersion = -1 WHERE id = new.id;
END;;;

-- Commission sets.
CREATE TABLE IF NOT EXISTS comissions (
    id integer primary key autoincrement,
    name text not null on conflict abort,
    terminalUsingPay integer,
    truncCommission integer,
    prePay integer,
    dividePrePay integer,
    objVersion integer
);;

CREATE TRIGGER IF NOT EXISTS aftercomissiontupinsert AFTER INSERT ON comissions
FOR EACH ROW WHEN new.terminalUsingPay IS NULL
BEGIN
    UPDATE comissions SET terminalUsingPay = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS aftercomissiondppinsert AFTER INSERT ON comissions
FOR EACH ROW WHEN new.dividePrePay IS NULL
BEGIN
    UPDATE comissions SET dividePrePay = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS aftercomissionobjectversioninsert AFTER INSERT ON comissions
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE comissions SET objVersion = -1 WHERE id = new.id;
END;;;

CREATE TABLE IF NOT EXISTS comissionitems (
    id integer primary key autoincrement,
    comissionId integer not null on conflict abort references comissions (id) on delete cascade on update cascade,
    name text not null on conflict abort,
    summ integer,
    dtFrom text,
    dtTo text,
    daysMatrix text,
    monthMatrix text
);;

CREATE INDEX IF NOT EXISTS comissionitems_comission_index ON comissionitems (comissionId);;;

CREATE TABLE IF NOT EXISTS comissionitemsconditions (
    id integer primary key autoincrement,
    itemId integer not null on conflict abort references comissionitems (id) on delete cascade on update cascade,
    summRangeBottom integer,
    summRangeTop integer,
    percent integer,
    minPercentCommissResult integer,
    maxPercentCommissResult integer,
    fixCommiss integer,
    coinBillRaw text
);;

CREATE INDEX IF NOT EXISTS comissionitemsconditions_item_index ON comissionitemsconditions (itemId);;;

-- Profiles of the box and their commission sets.
CREATE TABLE IF NOT EXISTS profiles (
    id integer primary key,
    dealerId integer not null on conflict abort,
    name text not null on conflict abort,
    defaultCommissionProfileId integer not null on conflict abort references comissions (id) on delete cascade on update cascade,
    objVersion integer
);;

CREATE TRIGGER IF NOT EXISTS afterprofileobjectversioninsert AFTER INSERT ON profiles
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE profiles SET objVersion = -1 WHERE id = new.id;
END;;;

CREATE TABLE IF NOT EXISTS profileitems (
    id integer primary key,
    profileId integer not null on conflict abort references profiles (id) on delete cascade on update cascade,
    providerGroupId integer,
    providerId integer,
    commissionProfileId integer not null on conflict abort references comissions (id) on delete cascade on update cascade,
    commissionChangeProfileId integer,
    exclude integer
);;

CREATE INDEX IF NOT EXISTS profileitems_profile_index ON profileitems (profileId);;;
CREATE INDEX IF NOT EXISTS profileitems_comission_index ON profileitems (commissionProfileId);;;

CREATE TRIGGER IF NOT EXISTS afterprofileitemexcludeinsert AFTER INSERT ON profileitems
FOR EACH ROW WHEN new.exclude IS NULL
BEGIN
    UPDATE profileitems SET exclude = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS afterprofileitemexcludeupdate AFTER UPDATE ON profileitems
FOR EACH ROW WHEN new.exclude IS NULL
BEGIN
    UPDATE profileitems SET exclude = 0 WHERE id = new.id;
END;;;

-- Cash cycles of the box.
CREATE TABLE IF NOT EXISTS cycles (
    id integer primary key autoincrement,
    dtFrom text not null on conflict abort,
    dtTo text,
    firstDoc integer,
    lastDoc integer,
    introduction integer not null default 0,
    payment integer not null default 0,
    closed integer,
    state integer not null default 0,
    result integer,
    resultDescription text,
    comment text
);;

CREATE TRIGGER IF NOT EXISTS oncyclesupdateclosed BEFORE UPDATE OF closed ON cycles
FOR EACH ROW WHEN old.closed <> 0
BEGIN
    SELECT RAISE(ABORT, 'Updating error! Opening of closed cycle!');
END;;;

CREATE TRIGGER IF NOT EXISTS oncyclesinsert AFTER INSERT ON cycles
FOR EACH ROW WHEN new.closed IS NULL
BEGIN
    UPDATE cycles SET closed = 0 WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS oncyclesclose AFTER UPDATE OF closed ON cycles
FOR EACH ROW WHEN (old.closed = 0) AND (new.closed <> 0)
BEGIN
    UPDATE cycles SET dtTo = strftime('%Y-%m-%dT%H:%M:%SZ', 'now'),
        lastDoc = (SELECT operationId FROM primepays WHERE created >= new.dtFrom ORDER BY created DESC LIMIT 1)
        WHERE id = new.id;
    UPDATE boxinfo SET lastClosedCycle = new.id WHERE lastClosedCycle < new.id;
END;;;

CREATE VIEW IF NOT EXISTS cycledata AS
SELECT c.id, c.dtFrom, c.dtTo, c.firstDoc, c.lastDoc, c.introduction, c.payment,
    count(p.id) AS payscnt, sum(p.summ + p.comission) AS totalSumm,
    sum(p.comission) AS totalComission, c.closed, c.state, c.result,
    c.resultDescription, c.comment
FROM cycles c LEFT JOIN pays p ON p.cycleId = c.id
GROUP BY c.id;;

CREATE TABLE IF NOT EXISTS accounts (
    id integer primary key autoincrement,
    currencyId integer not null on conflict abort references currencytable (number3),
    balance integer not null on conflict abort,
    balanceExternal integer,
    blocked integer not null default 0,
    blockedByClient integer,
    dateExternal text,
    minLimit integer,
    minLimitByClient integer,
    nameByClient text not null on conflict abort,
    noLimit integer not null default 0,
    noLimitByClient integer not null default 0,
    overdraft integer,
    overdraftExternal integer
);;

-- Barcode rules of providers.
CREATE TABLE IF NOT EXISTS barcodes (
    id integer primary key autoincrement,
    providerId integer not null on conflict abort references providers (id),
    firstSymbol integer not null on conflict abort,
    lastSymbol integer not null on conflict abort,
    firstValue integer not null on conflict abort,
    lastValue integer not null on conflict abort
);;

CREATE INDEX IF NOT EXISTS barcode_provider_index ON barcodes (providerId);;;

CREATE TRIGGER IF NOT EXISTS beforebarcodeinsert BEFORE INSERT ON barcodes
FOR EACH ROW WHEN (new.firstSymbol < 0) OR (new.lastSymbol < new.firstSymbol)
    OR (new.firstValue < 0) OR (new.lastValue < new.firstValue)
BEGIN
    SELECT RAISE(ABORT, 'Invalid barcode item');
END;;;

-- Reports of the fiscal register's cycles.
CREATE TABLE IF NOT EXISTS fiscalcycles (
    id integer primary key autoincrement,
    currencyId integer not null on conflict abort references currencytable (number3),
    num integer not null on conflict abort,
    boxStartDt text not null on conflict abort,
    boxStopDt text not null on conflict abort,
    frName text not null on conflict abort,
    frSerial text not null on conflict abort,
    frInn integer not null on conflict abort,
    ects integer not null on conflict abort,
    regNumber text not null on conflict abort,
    cashier integer not null on conflict abort,
    frStartDt text not null on conflict abort,
    frStopDt text not null on conflict abort,
    docNumber integer not null on conflict abort,
    sailsCount integer not null on conflict abort,
    bySections text not null on conflict abort,
    cycleSummary integer not null on conflict abort,
    startGross integer not null on conflict abort,
    stopGross integer not null on conflict abort,
    cash integer not null on conflict abort,
    made integer not null on conflict abort,
    paid integer not null on conflict abort,
    kpkNumber integer not null on conflict abort,
    kpkValue integer not null on conflict abort,
    ectsText text not null on conflict abort,
    state integer not null default 0,
    result integer,
    resultDescription text
);;

-- Descriptors of the dealer's server files.
CREATE TABLE IF NOT EXISTS fileDescriptors (
    id integer primary key,
    dealerId integer not null on conflict abort,
    name text not null on conflict abort,
    kindId integer,
    title text,
    url text,
    dataHash text,
    dataSize text
);;

-- Form profiles and their items.
CREATE TABLE IF NOT EXISTS formProfiles (
    id integer primary key,
    dealerId integer not null on conflict abort,
    name text not null on conflict abort,
    imageFileName text,
    imageHash text,
    objVersion integer,
    imgId integer,
    edited integer,
    tempId text
);;

CREATE TRIGGER IF NOT EXISTS afterformProfilesobjectversioninsert AFTER INSERT ON formProfiles
FOR EACH ROW WHEN new.objVersion IS NULL
BEGIN
    UPDATE formProfiles SET objVersion = -1 WHERE id = new.id;
END;;;

CREATE TABLE IF NOT EXISTS formProfileItems (
    id integer primary key,
    profileId integer not null on conflict abort references formProfiles (id) on delete cascade on update cascade,
    providerGroupId integer,
    providerId integer,
    subProfileId integer,
    sortOrder integer,
    viewStyle integer,
    title text,
    imageFileName text,
    imageHash text,
    imgId integer,
    edited integer,
    removed integer,
    tempId text
);;

-- News messages received by the box.
CREATE TABLE IF NOT EXISTS newsmessages (
    id integer primary key,
    uid text,
    sender text,
    dt text not null on conflict abort,
    message text not null on conflict abort,
    isviewed integer not null default 0,
    recieved text
);;

CREATE UNIQUE INDEX IF NOT EXISTS newsmessagesunique ON newsmessages (dt, message);;;
CREATE UNIQUE INDEX IF NOT EXISTS newsmessagesuniqueuid ON newsmessages (uid);;;

CREATE TRIGGER IF NOT EXISTS afternewsmessageinsert AFTER INSERT ON newsmessages
FOR EACH ROW
BEGIN
    UPDATE newsmessages SET recieved = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') WHERE id = new.id;
END;;;

CREATE TRIGGER IF NOT EXISTS beforenewsmessageinsert BEFORE INSERT ON newsmessages
FOR EACH ROW WHEN new.uid IS NULL
BEGIN
    DELETE FROM newsmessages WHERE (message = new.message) AND (dt <> new.dt);
END;;;
