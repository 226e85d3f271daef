// The input mask validator of parameter fields on real line edits, the parameter tree
// and the "SummToPay" look-ups.
#include "currency.h"
#include "fixnumber.h"
#include "maskeditvalidator.h"
#include "parametertree.h"
#include "provider.h"
#include "summtopay.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegExp>
#include <QtTest>

// QTest::addColumn and QFETCH pass table values through QVariant, so the list type has to be
// registered before the tables that hold provider parameters. The macro must stay outside any
// namespace.
Q_DECLARE_METATYPE(QList<ProviderParameter>)

namespace {

// The blank that convertMask() is expected to append to a mask that names none of its own.
const QChar kBlank(0x2022);

// "•" is written as '*' in the tables below.
QString blanks(QString text)
{
    return text.replace(QLatin1Char('*'), kBlank);
}

// Builds a parameter with optional nested items. The position is the number the tree sorts by and
// reports as a node's key; it is independent of the order in which parameters are listed.
ProviderParameter parameter(const QString& name, int pos, const QString& value = QString(),
                            const QList<ProviderParameter>& children = {})
{
    ProviderParameter p;
    p.setName(name);
    p.setPos(pos);
    p.setValue(value);
    p.setItems(children);
    return p;
}

// Flattens one level of nodes into names so that an order can be compared in one step. Each node
// must have a parameter, because the pointer is followed unchecked.
QStringList names(const QList<ParameterNode>& nodes)
{
    QStringList list;
    for (const ParameterNode& node : nodes)
        list << node.parameter()->name();
    return list;
}

// The steps a parameter screen takes: mask, template, validator, expression.
struct MaskedEdit
{
    explicit MaskedEdit(const QString& providerMask, const QString& regExp)
    {
        const QString mask = MaskEditValidator::convertMask(providerMask);
        // The mask must be set before displayText() is read: the display of a still empty edit is
        // the template. For "LL-0000" it is "**-****", with the literal dash already in place.
        edit.setInputMask(mask);
        validator = new MaskEditValidator(mask, edit.displayText(), &edit);
        // An empty expression is replaced by ".*", so a row without one accepts any raw value and
        // only the mask restricts input. RegExp2 gives greedy quantifiers.
        validator->setRegExp(
            QRegExp(regExp.isEmpty() ? QStringLiteral(".*") : regExp, Qt::CaseSensitive, QRegExp::RegExp2));
        edit.setValidator(validator);
    }
    QLineEdit edit;
    MaskEditValidator* validator = nullptr;
};

}  // namespace

// QtTest runs the private slots as tests and pairs each with the slot of the same name plus
// "_data", which fills its table. A new test must be declared here as a private slot, or it is
// never run.
class TestParameterInput : public QObject
{
    Q_OBJECT

private slots:
    void convertMask_data();
    void convertMask();
    void rawValue_data();
    void rawValue();
    void validate_data();
    void validate();
    void typedEntry_data();
    void typedEntry();
    void withoutMask();
    void templateAccessors();

    void treeOrder();
    void treeWithoutProvider();
    void treeNodesPointIntoProvider();
    void summToPay_data();
    void summToPay();
    void hasSummToPay_data();
    void hasSummToPay();
    void setSummToPayTargets_data();
    void setSummToPayTargets();
    void setSummToPayLocale();
    void setSummToPayWithoutParameter();
};

void TestParameterInput::convertMask_data()
{
    QTest::addColumn<QString>("providerMask");
    QTest::addColumn<QString>("inputMask");
    QTest::addColumn<QString>("emptyDisplay");

    // The digit codes swap meaning: a provider's 0 is a required digit, which Qt writes as 9,
    // while the provider's 9 is an optional digit, which Qt writes as 0. The next row shows the
    // opposite direction.
    QTest::newRow("letters and digits") << "LL-0000"
                                        << "AA-9999;*"
                                        << "**-****";
    QTest::newRow("optional digits") << "9990"
                                     << "0009;*"
                                     << "****";
    // A digit behind a backslash is a literal and must not be translated. It shows up as 0 in the
    // empty field, while the two zeros after the dash become input positions.
    QTest::newRow("escaped digit") << "\\0-00"
                                   << "\\0-99;*"
                                   << "0-**";
    // A mask that already names its blank keeps it, and no second one is appended.
    QTest::newRow("own blank") << "00;_"
                               << "99;_"
                               << "__";
    QTest::newRow("group") << "[[00]]/0000"
                           << "[[99]]/9999;*"
                           << "**/****";
    QTest::newRow("single digit") << "0"
                                  << "9;*"
                                  << "*";
    // Lower case stands for an optional character and upper case for a required one, in the
    // provider's codes as in Qt's: letters, then letters or digits, then any character.
    QTest::newRow("all letters") << "lLaAcC"
                                 << "aAnNxX;*"
                                 << "******";
    // Qt takes the blank after the first ';', escaped or not.
    QTest::newRow("escaped semicolon") << "0\\;x"
                                       << "9\\;x;*"
                                       << "x";
    // A backslash with nothing after it is kept, and the blank is still appended. Qt cuts the mask
    // at the semicolon, so two input positions are left.
    QTest::newRow("backslash last") << "00\\"
                                    << "99\\;*"
                                    << "**";
    // Characters without a translation are copied. Qt reads '>' as a switch to upper case that
    // takes no position, so this four-character mask shows three blanks.
    QTest::newRow("other characters kept") << ">LL#"
                                           << ">AA#;*"
                                           << "***";
    // An empty mask must stay empty. With only ";*" added it would no longer be the plain "no
    // mask" case that withoutMask() relies on.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestParameterInput::convertMask()
{
    QFETCH(QString, providerMask);
    QFETCH(QString, inputMask);
    QFETCH(QString, emptyDisplay);

    const QString converted = MaskEditValidator::convertMask(providerMask);
    QCOMPARE(converted, blanks(inputMask));
    // A real line edit checks that Qt reads the converted mask as intended, which comparing
    // strings alone would not show.
    QLineEdit edit;
    edit.setInputMask(converted);
    QCOMPARE(edit.displayText(), blanks(emptyDisplay));
}

void TestParameterInput::rawValue_data()
{
    QTest::addColumn<QString>("providerMask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("raw");

    QTest::newRow("filled") << "LL-0000"
                            << "AB-1234"
                            << "AB1234";
    QTest::newRow("partly filled") << "LL-0000"
                                   << "AB-12**"
                                   << "AB12";
    QTest::newRow("nothing entered") << "LL-0000"
                                     << "**-****"
                                     << "";
    QTest::newRow("group keeps literals and blanks") << "[[00]]/0000"
                                                     << "1*/34**"
                                                     << "1*34";
    QTest::newRow("group filled") << "[[00]]/0000"
                                  << "12/34**"
                                  << "1234";
    // The leading 0 is dropped although it is a digit, because the template holds the same
    // character at that position.
    QTest::newRow("escaped literal dropped") << "\\0-00"
                                             << "0-12"
                                             << "12";
    // Characters past the end of the template are cut off: two positions leave "12" of "12345".
    QTest::newRow("text longer than template") << "00"
                                               << "12345"
                                               << "12";
    QTest::newRow("empty text") << "00"
                                << ""
                                << "";
    // Without closing brackets the mask is treated as ungrouped, so the dash is dropped as an
    // ordinary literal.
    QTest::newRow("unclosed group is no group") << "[[0-0"
                                                << "1-2"
                                                << "12";
}

void TestParameterInput::rawValue()
{
    QFETCH(QString, providerMask);
    QFETCH(QString, text);
    QFETCH(QString, raw);

    MaskedEdit masked(providerMask, QString());
    // The expected value goes through blanks() too, since a group may leave blanks in the result.
    QCOMPARE(masked.validator->rawValue(blanks(text)), blanks(raw));
}

void TestParameterInput::validate_data()
{
    QTest::addColumn<QString>("providerMask");
    QTest::addColumn<QString>("regExp");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("pos");

    const QString fourDigits = "\\d{4}";
    // The expression is matched against the raw value, not the display. "12/34**" becomes "1234",
    // which fits four digits even though two positions are still blank.
    QTest::newRow("group acceptable")
        << "[[00]]/0000" << fourDigits << "12/34**" << int(QValidator::Acceptable) << 0;
    // An unfilled position inside a group keeps the entry incomplete, and the cursor is sent to
    // that blank, index 1 here.
    QTest::newRow("blank in group") << "[[00]]/0000" << fourDigits << "1*/34**"
                                    << int(QValidator::Intermediate) << 1;
    // The raw value "12345" can no longer grow into four digits, so the input is invalid despite
    // the remaining blank. The position becomes the input length, 7.
    QTest::newRow("too long") << "[[00]]/0000" << fourDigits << "12/345*" << int(QValidator::Invalid) << 7;
    // "AB12" is the beginning of a possible match, so the state is intermediate and the position
    // stays as it was passed in.
    QTest::newRow("partial match") << "LL-0000"
                                   << "[A-Z]{2}\\d{4}"
                                   << "AB-12**" << int(QValidator::Intermediate) << 0;
    QTest::newRow("full match") << "LL-0000"
                                << "[A-Z]{2}\\d{4}"
                                << "AB-1234" << int(QValidator::Acceptable) << 0;
    QTest::newRow("invalid without blank") << "LL-0000"
                                           << "[A-Z]{2}\\d{4}"
                                           << "ab-1234" << int(QValidator::Invalid) << 7;
    // An empty value can still grow into a match, so it is incomplete rather than wrong.
    QTest::newRow("empty input") << "00"
                                 << "\\d{2}"
                                 << "" << int(QValidator::Intermediate) << 0;
}

void TestParameterInput::validate()
{
    QFETCH(QString, providerMask);
    QFETCH(QString, regExp);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(int, pos);

    MaskedEdit masked(providerMask, regExp);
    // validate() takes both arguments by reference and may change them, so it needs named
    // variables. The last check makes sure that the text comes back unaltered.
    QString text = blanks(input);
    int position = 0;
    QCOMPARE(int(masked.validator->validate(text, position)), state);
    QCOMPARE(position, pos);
    QCOMPARE(text, blanks(input));
}

void TestParameterInput::typedEntry_data()
{
    QTest::addColumn<QString>("providerMask");
    QTest::addColumn<QString>("regExp");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("taken");

    QTest::newRow("phone") << "(000) 000-00-00"
                           << "\\d{10}"
                           << "9161234567"
                           << "(916) 123-45-67"
                           << "9161234567" << true;
    // An incomplete entry must be intermediate, not invalid, because a line edit refuses changes
    // that its validator calls invalid and typing could never get past the first digit.
    QTest::newRow("phone half typed") << "(000) 000-00-00"
                                      << "\\d{10}"
                                      << "91612"
                                      << "(916) 12*-**-**"
                                      << "91612" << false;
    QTest::newRow("account") << "LL-0000"
                             << ""
                             << "AB1234"
                             << "AB-1234"
                             << "AB1234" << true;
}

void TestParameterInput::typedEntry()
{
    QFETCH(QString, providerMask);
    QFETCH(QString, regExp);
    QFETCH(QString, typed);
    QFETCH(QString, display);
    QFETCH(QString, raw);
    QFETCH(bool, taken);

    MaskedEdit masked(providerMask, regExp);
    // insert() passes through the mask and the validator as user input does, so the literals are
    // filled in around the bare digits.
    masked.edit.insert(typed);
    QCOMPARE(masked.edit.displayText(), blanks(display));
    // The display text is used because text() leaves out the blanks of a masked edit, and
    // characters would then no longer line up with the template.
    QString text = masked.edit.displayText();
    int pos = 0;
    QCOMPARE(masked.validator->validate(text, pos) == QValidator::Acceptable, taken);
    QCOMPARE(masked.validator->rawValue(masked.edit.displayText()), raw);
}

void TestParameterInput::withoutMask()
{
    // With no mask the template is empty, and rawValue() hands the text back as it came. The
    // expression then sees the whole input.
    MaskedEdit masked(QString(), "\\d+");
    QVERIFY(masked.validator->maskTemplate().isEmpty());
    QCOMPARE(masked.validator->rawValue("12ab"), QStringLiteral("12ab"));
    QString text = "123";
    int pos = 0;
    QCOMPARE(masked.validator->validate(text, pos), QValidator::Acceptable);
    text = "12a";
    QCOMPARE(masked.validator->validate(text, pos), QValidator::Invalid);
    QCOMPARE(pos, 3);
    // "45" matches the expression and is taken. Adding "x" would give "45x", which is invalid, so
    // the edit keeps its former text.
    masked.edit.insert("45");
    masked.edit.insert("x");
    QCOMPARE(masked.edit.text(), QStringLiteral("45"));
}

void TestParameterInput::templateAccessors()
{
    MaskEditValidator validator("99;_", "__", nullptr);
    QCOMPARE(validator.maskTemplate(), QStringLiteral("__"));
    // Clearing the template switches the filtering off: the underscore is the mask's blank, yet it
    // now stays in the raw value.
    validator.setMaskTemplate(QString());
    QCOMPARE(validator.rawValue("1_"), QStringLiteral("1_"));
}

void TestParameterInput::treeOrder()
{
    Provider provider;
    // The lists are deliberately out of order on both levels, so the test fails if either the
    // parameters or their children are not sorted by position.
    provider.setParams(
        {parameter("c", 3, QString(), {parameter("c3", 3), parameter("c1", 1), parameter("c2", 2)}),
         parameter("a", 1), parameter("b", 2, QString(), {parameter("b2", 2), parameter("b1", 1)})});
    ParameterTree tree;
    tree.setProvider(&provider);
    const QList<ParameterNode> nodes = tree.nodes();
    QCOMPARE(names(nodes), QStringList({"a", "b", "c"}));
    QCOMPARE(nodes.at(0).key(), 1);
    QVERIFY(nodes.at(0).children().isEmpty());
    QCOMPARE(names(nodes.at(1).children()), QStringList({"b1", "b2"}));
    QCOMPARE(names(nodes.at(2).children()), QStringList({"c1", "c2", "c3"}));
    QCOMPARE(nodes.at(2).children().at(2).key(), 3);
}

void TestParameterInput::treeWithoutProvider()
{
    ParameterTree tree;
    QVERIFY(tree.nodes().isEmpty());
    // A node may exist without a parameter; it keeps its key and reports no children.
    const ParameterNode node(4, nullptr);
    QCOMPARE(node.key(), 4);
    QVERIFY(node.children().isEmpty());
}

void TestParameterInput::treeNodesPointIntoProvider()
{
    Provider provider;
    provider.setParams({parameter("b", 2, QString(), {parameter("b1", 1)}), parameter("a", 1)});
    const Provider shared = provider;  // the tree detaches the provider's own lists
    // The tree is a temporary, so the nodes must depend on the provider alone and not on the tree
    // that made them.
    const QList<ParameterNode> nodes = ParameterTree(&provider).nodes();
    // Nodes are sorted but the provider keeps its own order: node 0 is "a", which is entry 1 in
    // params(), and node 1 is "b", which is entry 0.
    nodes.at(0).parameter()->setValue(QStringLiteral("typed"));
    nodes.at(1).children().at(0).parameter()->setValue(QStringLiteral("child typed"));
    QCOMPARE(provider.params().at(1).value(), QStringLiteral("typed"));
    QCOMPARE(provider.params().at(0).items().at(0).value(), QStringLiteral("child typed"));
    // The earlier copy must still be empty. Writing through node pointers into lists still shared
    // with it would change both providers.
    QVERIFY(shared.params().at(1).value().isEmpty());
    QVERIFY(shared.params().at(0).items().at(0).value().isEmpty());
}

void TestParameterInput::summToPay_data()
{
    QTest::addColumn<QList<ProviderParameter>>("params");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("value");

    // The value is counted in fractions of the currency unit: 150.5 with a multiplier of 100 gives
    // 15050.
    QTest::newRow("top level") << QList<ProviderParameter>{parameter("account", 1, "55"),
                                                           parameter("SummToPay", 2, "150.5")}
                               << 100 << qint64(15050);
    QTest::newRow("three decimals") << QList<ProviderParameter>{parameter("SummToPay", 1, "2.125")} << 1000
                                    << qint64(2125);
    QTest::newRow("child") << QList<ProviderParameter>{parameter("group", 1, QString(),
                                                                 {parameter("SummToPay", 1, "7")})}
                           << 100 << qint64(700);
    // The search goes on after a match at the top level, so the child's 2 replaces the 1 and the
    // result is 200.
    QTest::newRow("last match wins") << QList<ProviderParameter>{parameter("SummToPay", 1, "1"),
                                                                 parameter("group", 2, QString(),
                                                                           {parameter("SummToPay", 1, "2")})}
                                     << 100 << qint64(200);
    QTest::newRow("zero") << QList<ProviderParameter>{parameter("SummToPay", 1, "0")} << 100 << qint64(0);
    // A negative or unreadable sum yields zero, the same as a real zero or a missing parameter. A
    // caller that must tell these apart needs hasSummToPay().
    QTest::newRow("negative") << QList<ProviderParameter>{parameter("SummToPay", 1, "-5")} << 100
                              << qint64(0);
    QTest::newRow("not a number") << QList<ProviderParameter>{parameter("SummToPay", 1, "abc")} << 100
                                  << qint64(0);
    QTest::newRow("empty") << QList<ProviderParameter>{parameter("SummToPay", 1, "")} << 100 << qint64(0);
    QTest::newRow("comma is no number")
        << QList<ProviderParameter>{parameter("SummToPay", 1, "12,5")} << 100 << qint64(0);
    QTest::newRow("lower case name") << QList<ProviderParameter>{parameter("summtopay", 1, "5")} << 100
                                     << qint64(0);
    // The search covers the parameters and their direct children; a third level is ignored.
    QTest::newRow("grandchild not searched") << QList<ProviderParameter>{parameter(
        "a", 1, QString(), {parameter("b", 1, QString(), {parameter("SummToPay", 1, "5")})})}
                                             << 100 << qint64(0);
    // 9223372036854775 is odd and above 2^53, so a double cannot hold it. The row fails if the
    // conversion goes through floating point.
    QTest::newRow("large sum exact") << QList<ProviderParameter>{parameter("SummToPay", 1,
                                                                           "92233720368547.75")}
                                     << 100 << qint64(9223372036854775LL);
}

void TestParameterInput::summToPay()
{
    QFETCH(QList<ProviderParameter>, params);
    QFETCH(int, multiplier);
    QFETCH(qint64, value);

    Provider provider;
    provider.setParams(params);
    Currency currency;
    currency.setMultiplier(multiplier);
    // The leading "::" is required, because the test slot of the same name hides the free function
    // inside this class.
    const FixNumber summ = ::summToPay(provider, currency);
    QCOMPARE(summ.value(), value);
    // The multiplier is checked for positive sums only; for a zero result this test leaves it
    // open.
    if (value > 0)
        QCOMPARE(summ.multiplier(), multiplier);
}

void TestParameterInput::hasSummToPay_data()
{
    QTest::addColumn<QList<ProviderParameter>>("params");
    QTest::addColumn<bool>("found");

    // The parameters carry no value here: presence of the name decides, not a usable sum.
    QTest::newRow("top level") << QList<ProviderParameter>{parameter("SummToPay", 1)} << true;
    QTest::newRow("child") << QList<ProviderParameter>{parameter("x", 1, QString(),
                                                                 {parameter("SummToPay", 1)})}
                           << true;
    QTest::newRow("grandchild") << QList<ProviderParameter>{parameter(
        "x", 1, QString(), {parameter("y", 1, QString(), {parameter("SummToPay", 1)})})}
                                << false;
    QTest::newRow("lower case") << QList<ProviderParameter>{parameter("summtopay", 1)} << false;
    QTest::newRow("none") << QList<ProviderParameter>() << false;
}

void TestParameterInput::hasSummToPay()
{
    QFETCH(QList<ProviderParameter>, params);
    QFETCH(bool, found);

    Provider provider;
    provider.setParams(params);
    QCOMPARE(::hasSummToPay(provider), found);
}

void TestParameterInput::setSummToPayTargets_data()
{
    QTest::addColumn<QList<ProviderParameter>>("params");
    // The values of "SummToPay" parameters in walk order after the write.
    QTest::addColumn<QStringList>("values");

    QTest::newRow("first top level ends the walk")
        << QList<ProviderParameter>{parameter("SummToPay", 1), parameter("SummToPay", 2)}
        << QStringList{"12.50", ""};
    // A matching child is only a candidate while the walk goes on. The later top level match takes
    // its place, and the child is left empty, so a single parameter is written.
    QTest::newRow("later top level replaces a child")
        << QList<ProviderParameter>{parameter("g", 1, QString(), {parameter("SummToPay", 1)}),
                                    parameter("SummToPay", 2)}
        << QStringList{"", "12.50"};
    QTest::newRow("later child replaces a child")
        << QList<ProviderParameter>{parameter("g", 1, QString(),
                                              {parameter("SummToPay", 1), parameter("SummToPay", 2)}),
                                    parameter("h", 2, QString(), {parameter("SummToPay", 1)})}
        << QStringList{"", "", "12.50"};
    // Among the children of one parameter the first match counts, whereas a match under a later
    // parameter replaces it, as the row before shows.
    QTest::newRow("first child of a parameter") << QList<ProviderParameter>{parameter(
        "g", 1, QString(), {parameter("SummToPay", 1), parameter("SummToPay", 2)})}
                                                << QStringList{"12.50", ""};
}

void TestParameterInput::setSummToPayTargets()
{
    QFETCH(QList<ProviderParameter>, params);
    QFETCH(QStringList, values);

    Provider provider;
    provider.setParams(params);
    QVERIFY(::setSummToPay(provider, FixNumber(100, qint64(1250))));
    // Collects parents before their children, the order in which the expected lists are written.
    // Untouched parameters add an empty string, so a second write would show up.
    QStringList written;
    for (const ProviderParameter& p : provider.params()) {
        if (p.name() == "SummToPay")
            written << p.value();
        for (const ProviderParameter& child : p.items()) {
            if (child.name() == "SummToPay")
                written << child.value();
        }
    }
    QCOMPARE(written, values);
}

void TestParameterInput::setSummToPayLocale()
{
    const QLocale previous;
    // German formatting uses a decimal comma. The toString() check below confirms that the locale
    // is in effect, so the dot found later must come from setSummToPay() itself.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Provider provider;
    provider.setParams({parameter("SummToPay", 1)});
    const FixNumber summ(100, qint64(1250));
    QCOMPARE(summ.toString(), QStringLiteral("12,50"));
    QVERIFY(::setSummToPay(provider, summ));
    QLocale::setDefault(previous);
    QCOMPARE(provider.params().at(0).value(), QStringLiteral("12.50"));
    Currency currency;
    currency.setMultiplier(100);
    // Reading the sum back closes the loop: a stored "12,50" would be read as zero, as the comma
    // row of summToPay_data() shows.
    QCOMPARE(::summToPay(provider, currency).value(), qint64(1250));
}

void TestParameterInput::setSummToPayWithoutParameter()
{
    Provider provider;
    provider.setParams({parameter("account", 1, "5"), parameter("summtopay", 2, "1")});
    // The copy proves that a failed write changes nothing, including the parameter whose name
    // differs only in case.
    const Provider before = provider;
    QVERIFY(!::setSummToPay(provider, FixNumber(100, qint64(100))));
    QVERIFY(provider == before);
}

// The line edits need a QApplication, which this macro creates in a build with Qt Widgets. The moc
// output is included below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestParameterInput)
#include "tst_parameterinput.moc"
