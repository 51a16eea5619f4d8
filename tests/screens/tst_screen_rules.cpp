/*
 * Checks plain C++ rules of the sign-in, home and start-up code by calling the classes directly,
 * without opening a window. Where a slot has a partner with the suffix _data, Qt Test runs the
 * partner first and then the slot once for each row, and QFETCH picks up the columns by name. In
 * the message columns an empty string means the input is accepted. The home tests set properties
 * on state objects and read back tiles, names and navigation requests. The photo tests write real
 * files into temporary folders and follow them through RegisterForm and ImageCompressor.
 */
#include "screens/home/admin_dashboard_state.h"
#include "screens/signin/auth_validators.h"
#include "utils/image_compressor.h"
#include "screens/signin/register_form.h"
#include "screens/startup/flash_screen_controller.h"
#include "screens/screen_routes.h"
#include "screens/home/guest_home_state.h"
#include "screens/home/home_layout.h"
#include "screens/home/user_home_state.h"
#include "test_support.h"
#include "utils/app_navigator.h"
#include "view_model/signin/user_view_model.h"
#include "test_main.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// The rules behind the sign-in and home screens that need no window.
class TestScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginValidation_data();
    void loginValidation();
    void registrationValidation_data();
    void registrationValidation();
    void passwordRules_data();
    void passwordRules();

    void screenSizes_data();
    void screenSizes();
    void homeLayoutFollowsTheWindow_data();
    void homeLayoutFollowsTheWindow();
    void initials_data();
    void initials();
    void entranceTimes();

    void learnerTiles_data();
    void learnerTiles();
    void guestAndDashboardTiles();
    void namesShownOnTheHomes();
    void tilesHandOnTheRightEmail();

    void splashRoutes();
    void screenFiles_data();
    void screenFiles();

    void photoBecomesJpeg_data();
    void photoBecomesJpeg();
    void notAPictureIsRefused();
};

// Sign-in is lenient on purpose of these rows: an e-mail has to be filled in and hold an @, a
// password has to be filled in, and no strength rule applies.
void TestScreenRules::loginValidation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");

    QTest::newRow("both empty") << "" << "" << "Please enter your email" << "Please enter your password";
    QTest::newRow("no @") << "user.example.com" << "x" << "Enter a valid email" << "";
    // A password of one space counts as filled in, so the emptiness check must not trim it. The
    // padded e-mail is accepted as well, unlike at registration.
    QTest::newRow("spaces around pass") << "  a@b  " << " " << "" << "";
    QTest::newRow("bare @ passes") << "@" << "secret" << "" << "";
}

void TestScreenRules::loginValidation()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);
    QCOMPARE(AuthValidators::loginEmail(email), emailError);
    QCOMPARE(AuthValidators::loginPassword(password), passwordError);
}

// The field column chooses the validator, so one table covers all four inputs. Rows sit on both
// sides of a limit where there is one, such as 100 and 101 letters.
void TestScreenRules::registrationValidation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("name empty") << "name" << "" << "Enter your name";
    // Three spaces are not reported as empty but as too short: emptiness is judged on the raw
    // text, length on the trimmed text. In the next row "  a  " has five raw characters but one
    // after trimming.
    QTest::newRow("name three spaces") << "name" << "   " << "At least 2 characters";
    QTest::newRow("name one letter padded") << "name" << "  a  " << "At least 2 characters";
    QTest::newRow("name 100 letters") << "name" << QString(100, u'a') << "";
    QTest::newRow("name 101 letters") << "name" << QString(101, u'a') << "At most 100 characters";
    // 102 raw characters, 100 after trimming, so the upper limit also applies to the trimmed name.
    QTest::newRow("name 100 letters padded") << "name" << u" "_s + QString(100, u'a') + u" "_s << "";
    QTest::newRow("email empty") << "email" << "" << "Enter your email";
    QTest::newRow("email plain") << "email" << "ann.lee+eps@mail.co.kr" << "";
    // Unlike the name, the e-mail is not trimmed before it is judged, so a single leading space is
    // enough to refuse it.
    QTest::newRow("email leading space") << "email" << " ann@mail.com" << "Enter a valid email";
    QTest::newRow("email one-letter tld") << "email" << "ann@mail.c" << "Enter a valid email";
    QTest::newRow("email no domain dot") << "email" << "ann@mail" << "Enter a valid email";
    // In a regular expression a plain $ also matches just before a final newline. This row fails
    // if the pattern is anchored that way.
    QTest::newRow("email trailing newline") << "email" << "ann@mail.com\n" << "Enter a valid email";
    QTest::newRow("phone empty") << "phone" << "" << "Enter your phone";
    QTest::newRow("phone ten digits") << "phone" << "0123456789" << "";
    QTest::newRow("phone nine digits") << "phone" << "012345678" << "Enter a valid 10-digit number";
    QTest::newRow("phone eleven digits") << "phone" << "01234567890" << "Enter a valid 10-digit number";
    QTest::newRow("phone with a letter") << "phone" << "01234x6789" << "Enter a valid 10-digit number";
    QTest::newRow("phone with a space") << "phone" << "012345678 " << "Enter a valid 10-digit number";
    // U+0663 is a decimal digit in Unicode, so a test such as QChar::isDigit() would accept ten of
    // them. The rule wants the ASCII digits 0 to 9.
    QTest::newRow("phone arabic-indic digits") << "phone" << QString(10, QChar(0x0663)) << "Enter a valid 10-digit number";
    QTest::newRow("password empty") << "password" << "" << "Enter a password";
    // Seven characters with a letter, a digit and a special one, so length is the sole rule
    // broken. The next three rows likewise break one rule at a time, which ties each message to
    // its rule.
    QTest::newRow("password seven") << "password" << "abc123!" << "At least 8 characters";
    QTest::newRow("password no letter") << "password" << "12345678!" << "Must contain a letter";
    QTest::newRow("password no digit") << "password" << "abcdefgh!" << "Must contain a number";
    QTest::newRow("password no special") << "password" << "abcd1234" << "Must contain a special character";
    // The C++ literal ends in one backslash, which gives nine characters with letters and digits
    // but nothing from the special set.
    QTest::newRow("password backslash is not special") << "password" << "abcd1234\\" << "Must contain a special character";
    QTest::newRow("password double quote is special") << "password" << "abcd1234\"" << "";
    QTest::newRow("password trailing space counts") << "password" << "abcd123! " << "";
}

void TestScreenRules::registrationValidation()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QString actual;
    // Names other than the first three fall through to the password validator, so a misspelt field
    // in a row would be judged as a password.
    if (field == u"name")
        actual = AuthValidators::fullName(value);
    else if (field == u"email")
        actual = AuthValidators::email(value);
    else if (field == u"phone")
        actual = AuthValidators::phone(value);
    else
        actual = AuthValidators::password(value);
    QCOMPARE(actual, message);
}

// Tests the four password checks separately. They must not influence one another: a lone "!" is
// special although it is far too short.
void TestScreenRules::passwordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("length");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("digit");
    QTest::addColumn<bool>("special");

    QTest::newRow("empty") << "" << false << false << false << false;
    QTest::newRow("letters and digits") << "abcd1234" << true << true << true << false;
    // Eight syllables, one UTF-16 unit apiece, satisfy the length of 8. QChar::isLetter() would
    // call them letters, so the false here holds the letter rule to a narrower set.
    QTest::newRow("hangul is no letter") << u"가나다라마바사아"_s << true << false << false << false;
    // Adds one row for each of the 20 accepted characters, so dropping one from the set fails
    // under its own name. toLatin1() loses nothing, as they are all ASCII.
    for (const QChar c : u"!@#$%^&*(),.?\":{}|<>"_s)
        QTest::addRow("special %c", c.toLatin1()) << QString(c) << false << false << false << true;
    QTest::newRow("underscore is not special") << "_" << false << false << false << false;
}

void TestScreenRules::passwordRules()
{
    QFETCH(QString, password);
    QFETCH(bool, length);
    QFETCH(bool, letter);
    QFETCH(bool, digit);
    QFETCH(bool, special);
    QCOMPARE(AuthValidators::hasMinLength(password), length);
    QCOMPARE(AuthValidators::hasLetter(password), letter);
    QCOMPARE(AuthValidators::hasDigit(password), digit);
    QCOMPARE(AuthValidators::hasSpecial(password), special);
}

// The limits belong to the larger size: 599 is Small but 600 is Medium, and 1023 is Medium but
// 1024 is Large.
void TestScreenRules::screenSizes_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<HomeLayout::ScreenSize>("size");
    QTest::newRow("599") << 599.0 << HomeLayout::ScreenSize::Small;
    QTest::newRow("600") << 600.0 << HomeLayout::ScreenSize::Medium;
    QTest::newRow("1023") << 1023.0 << HomeLayout::ScreenSize::Medium;
    QTest::newRow("1024") << 1024.0 << HomeLayout::ScreenSize::Large;
    // Ordered comparisons with NaN are false, so a chain of "width less than limit" tests matches
    // nothing and ends in its last case. Turning the comparisons round would change this result.
    QTest::newRow("not a number") << qreal(std::nan("")) << HomeLayout::ScreenSize::Large;
}

void TestScreenRules::screenSizes()
{
    QFETCH(qreal, width);
    QFETCH(HomeLayout::ScreenSize, size);
    QCOMPARE(HomeLayout::screenSize(width), size);
}

// On phones and tablets the home grows and shrinks with the window; a desktop-wide window
// keeps one size however wide it gets.
void TestScreenRules::homeLayoutFollowsTheWindow_data()
{
    QTest::addColumn<qreal>("width");
    // Has to fall in the same size class as width, because the test expects the same column count
    // for both: 360 and 320 are both below 600, 600 and 900 both lie between 600 and 1023.
    QTest::addColumn<qreal>("otherWidth");
    QTest::addColumn<HomeLayout::Home>("home");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("tileAspectRatio");
    QTest::addColumn<bool>("scales");

    QTest::newRow("phone") << 360.0 << 320.0 << HomeLayout::Home::Learner << 2 << 1.1 << true;
    QTest::newRow("599 is still a phone") << 599.0 << 560.0 << HomeLayout::Home::Learner << 2 << 1.1 << true;
    QTest::newRow("600 learner tablet has tall tiles") << 600.0 << 900.0 << HomeLayout::Home::Learner << 3 << 0.8 << true;
    QTest::newRow("800 guest tablet has square tiles") << 800.0 << 640.0 << HomeLayout::Home::Guest << 3 << 1.0 << true;
    QTest::newRow("1024 desktop") << 1024.0 << 1400.0 << HomeLayout::Home::Learner << 4 << 1.0 << false;
    QTest::newRow("1600 guest desktop") << 1600.0 << 4000.0 << HomeLayout::Home::Guest << 4 << 1.0 << false;
}

// Compares three layouts: the row's width at height 800, the other width at the same height, and
// the row's width at double the height. Changing one input at a time shows which of them a
// dimension follows.
void TestScreenRules::homeLayoutFollowsTheWindow()
{
    QFETCH(qreal, width);
    QFETCH(qreal, otherWidth);
    QFETCH(HomeLayout::Home, home);
    QFETCH(int, columns);
    QFETCH(qreal, tileAspectRatio);
    QFETCH(bool, scales);
    const ResponsiveDimensions d = HomeLayout::dimensions(width, 800, home);
    QCOMPARE(d.columns, columns);
    QVERIFY(qFuzzyCompare(d.tileAspectRatio, tileAspectRatio));
    // Two columns get the tighter gap of 14; the rows with three and four columns get 16.
    QCOMPARE(d.gridSpacing(), columns == 2 ? 14.0 : 16.0);
    // The logo with its padding fits the window, and the tile icons are larger than the greeting's text.
    QVERIFY(d.logoWidth + 2 * d.horizontalPadding < width);
    QVERIFY(d.welcomeFontSize < d.iconSize);

    const ResponsiveDimensions other = HomeLayout::dimensions(otherWidth, 800, home);
    const ResponsiveDimensions taller = HomeLayout::dimensions(width, 1600, home);
    QCOMPARE(other.columns, d.columns);
    if (scales) {
        // Everything keeps its share of the window's width; the logo's height follows its height.
        const qreal k = otherWidth / width;
        // In the first row k is 320 / 360, about 0.89, so a padding of 36 would have to shrink to
        // 32. The fuzzy comparison absorbs the rounding of the division.
        QVERIFY(qFuzzyCompare(other.horizontalPadding, k * d.horizontalPadding));
        QVERIFY(qFuzzyCompare(other.logoWidth, k * d.logoWidth));
        QVERIFY(qFuzzyCompare(other.welcomeFontSize, k * d.welcomeFontSize));
        QVERIFY(qFuzzyCompare(other.iconSize, k * d.iconSize));
        // The height goes from 800 to 1600 while the width stays, hence the factor 2.
        QVERIFY(qFuzzyCompare(taller.logoHeight, 2 * d.logoHeight));
    } else {
        // The values are matched to the members by position, ending with 4 columns and a tile
        // ratio of 1.0. Reordering the members of ResponsiveDimensions changes what this line
        // checks.
        QCOMPARE(d, (ResponsiveDimensions{24, 200, 300, 24, 32, 4, 1.0}));
        QCOMPARE(other, d);
        QCOMPARE(taller, d);
    }
}

// Initials are the first letters of the first and the last word, in upper case; middle words are
// skipped, so "Ann Marie Lee" gives AL. A single word gives one letter.
void TestScreenRules::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("initials");
    QTest::newRow("empty") << "" << "U" << "U";
    // A name of blanks counts as no name, so the caller's fallback is shown instead.
    QTest::newRow("blanks") << "   " << "A" << "A";
    QTest::newRow("three words") << "Ann Marie Lee" << "U" << "AL";
    QTest::newRow("one word lower case") << "ann" << "U" << "A";
    // Splitting at the spaces without trimming would make the first and last parts empty here, and
    // the initials would be lost.
    QTest::newRow("padded") << "  bo kim  " << "G" << "BK";
    QTest::newRow("double space inside") << "Ann  Lee" << "U" << "AL";
    QTest::newRow("hangul") << u"김 민수"_s << "U" << u"김민"_s;
}

void TestScreenRules::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, fallback);
    QFETCH(QString, initials);
    QCOMPARE(HomeLayout::initials(name, fallback), initials);
}

// The duration is 280 plus the first argument times the second, capped at 600: 280 + 3 * 45 = 415,
// 280 + 8 * 40 = 600 exactly, and 280 + 12 * 40 = 760 is cut to 600.
void TestScreenRules::entranceTimes()
{
    QCOMPARE(HomeLayout::entranceDuration(0, 45), 280);
    QCOMPARE(HomeLayout::entranceDuration(3, 45), 415);
    QCOMPARE(HomeLayout::entranceDuration(8, 40), 600);
    QCOMPARE(HomeLayout::entranceDuration(12, 40), 600);
    // The line break that shapes the label on a tile becomes a space when the text is needed on
    // one line.
    QCOMPARE(HomeLayout::tileLabel(u"Important\nInformation"_s), u"Important Information"_s);
}

// Reduces a tile list to its ids, in order, so that one comparison covers both which tiles exist
// and where they stand. A tile without an id leaves an empty string in the result, so it still
// shows up as a difference.
static QStringList tileIds(const QVariantList &tiles)
{
    QStringList ids;
    for (const QVariant &tile : tiles)
        ids << tile.toMap().value(u"id"_s).toString();
    return ids;
}

// Being an administrator or having come from the dashboard is enough, on its own, to add the
// dashboard tile. It goes between freeContent and eps and leaves the order of the others
// unchanged.
void TestScreenRules::learnerTiles_data()
{
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("fromAdmin");
    QTest::addColumn<QStringList>("ids");
    const QStringList five{u"notices"_s, u"freeContent"_s, u"eps"_s, u"contact"_s, u"logout"_s};
    const QStringList six{u"notices"_s, u"freeContent"_s, u"dashboard"_s, u"eps"_s, u"contact"_s, u"logout"_s};
    QTest::newRow("learner from the splash") << false << false << five;
    QTest::newRow("learner from the dashboard") << false << true << six;
    QTest::newRow("administrator") << true << false << six;
}

void TestScreenRules::learnerTiles()
{
    QFETCH(bool, isAdmin);
    QFETCH(bool, fromAdmin);
    QFETCH(QStringList, ids);
    UserHomeState home;
    // setProperty() finds the property by name at run time, so renaming it in the class still
    // compiles and shows up here as a failing comparison.
    home.setProperty("isAdmin", isAdmin);
    home.setProperty("fromAdmin", fromAdmin);
    QCOMPARE(tileIds(home.tiles()), ids);
    // The position comes from the expected list, which is valid because the comparison above has
    // shown both lists to be equal: 2 in the list of five, 3 in the list of six.
    const QVariantMap eps = home.tiles().at(ids.indexOf(u"eps"_s)).toMap();
    QCOMPARE(eps.value(u"label"_s).toString(), u"EPS TOPIK\nNew UBT"_s);
    QCOMPARE(eps.value(u"asset"_s).toString(), u"qrc:/qt/qml/Ovik/assets/ovik.jpg"_s);
}

void TestScreenRules::guestAndDashboardTiles()
{
    // tiles() is called on the class here and for the dashboard below, so these two lists need no
    // object and no properties, unlike the learner's.
    QCOMPARE(tileIds(GuestHomeState::tiles()),
             (QStringList{u"login"_s, u"notices"_s, u"publicContent"_s, u"contact"_s}));
    QCOMPARE(GuestHomeState::tiles().constFirst().toMap().value(u"label"_s).toString(), u"Login /\nRegister"_s);
    QCOMPARE(tileIds(AdminDashboardState::tiles()),
             (QStringList{u"userHome"_s, u"folders"_s, u"users"_s, u"notices"_s, u"access"_s, u"logout"_s}));
}

// Reads the texts of freshly made state objects first, to fix the fallbacks shown when no name is
// known, and then sets single properties to see them replaced.
void TestScreenRules::namesShownOnTheHomes()
{
    UserHomeState learner;
    // The empty name stands between "Welcome, " and " 👋", which is why two spaces remain.
    QCOMPARE(learner.welcomeText(), u"Welcome,  👋"_s);
    QCOMPARE(learner.initials(), u"U"_s);
    QCOMPARE(learner.drawerName(), u"User"_s);
    QCOMPARE(learner.roleBadge(), u"User"_s);
    QVERIFY(learner.avatarUrl().isEmpty());
    learner.setProperty("image", u"users/7.png"_s);
    QVERIFY(learner.avatarUrl().toString().endsWith(u"/api/res/users/7.png"_s));
    // A stored name with a space, '#' or '?' stays one file name, not a fragment or a query.
    learner.setProperty("image", u"users/Kim 7 #2?.png"_s);
    QVERIFY(learner.avatarUrl().isValid());
    QCOMPARE(learner.avatarUrl().fileName(), u"Kim 7 #2?.png"_s);
    // QUrl returns a null string when a part is absent and an empty, non-null one when its
    // separator is there with nothing after it. isNull() therefore also rules out a stray '#' or
    // '?'.
    QVERIFY(learner.avatarUrl().fragment().isNull() && learner.avatarUrl().query().isNull());

    GuestHomeState guest;
    QCOMPARE(guest.welcomeText(), u"Welcome to OVIK UBT, Guest 👋"_s);
    QCOMPARE(guest.initials(), u"G"_s);
    guest.setProperty("fullName", u"Mina Park"_s);
    QCOMPARE(guest.initials(), u"MP"_s);

    AdminDashboardState admin;
    QCOMPARE(admin.displayName(), u"Admin"_s);
    QCOMPARE(admin.initials(), u"A"_s);
}

// Gives the home two identities, the opener's through its properties and the stored one through
// the session, and follows which e-mail is shown and which is passed on by two tiles.
void TestScreenRules::tilesHandOnTheRightEmail()
{
    // Declared first and therefore destroyed last, so it outlives the session and the home that
    // are used with it.
    SandboxedStores stores;
    UserModel stored;
    stored.id = 4;
    stored.fullName = u"Stored Name"_s;
    stored.email = u"stored@ovik.test"_s;
    UserViewModel session;
    QVERIFY(await(session.saveUser(stored, u"s"_s)));

    UserHomeState home;
    home.setProperty("fullName", u"Opener Name"_s);
    home.setProperty("email", u"opener@ovik.test"_s);
    // Hands over the address of a local object. The session is declared before the home, so it is
    // still there when the home is destroyed.
    home.setProperty("session", QVariant::fromValue(&session));
    QCOMPARE(home.shownEmail(), u"opener@ovik.test"_s);
    // The results are compared as soon as load() returns, with no event loop in between, so the
    // stored user has to be in place by then. Until this call the opener's e-mail is the one
    // shown.
    home.load();
    QCOMPARE(home.shownName(), u"Stored Name"_s);
    QCOMPARE(home.shownEmail(), u"stored@ovik.test"_s);

    TestScreen screen;
    // Must be connected before the tiles are activated, since a spy records only later signals. In
    // each record, argument 1 is the screen's name and argument 2 the map of its properties.
    QSignalSpy requests(screen.navigator, &AppNavigator::navigationRequested);
    home.activate(u"eps"_s, screen.context());
    home.activate(u"freeContent"_s, screen.context());
    QCOMPARE(requests.size(), 2);
    // The EPS section keeps the opener's e-mail; the free content takes the stored one.
    QCOMPARE(requests.at(0).at(1).toString(), u"EPSSectionPage"_s);
    QCOMPARE(requests.at(0).at(2).toMap().value(u"email"_s).toString(), u"opener@ovik.test"_s);
    QCOMPARE(requests.at(1).at(1).toString(), u"LoginUserFreeFilesQuizSets"_s);
    QCOMPARE(requests.at(1).at(2).toMap().value(u"email"_s).toString(), u"stored@ovik.test"_s);
}

// Without a user the splash leads to the guest home; with one, the role decides between the
// dashboard and the learner's home.
void TestScreenRules::splashRoutes()
{
    const auto guest = FlashScreenController::routeFor(std::nullopt);
    QCOMPARE(guest.screen, u"HomePage"_s);
    // Compares the whole map, so an extra property passed to the guest home fails too.
    QCOMPARE(guest.properties, (QVariantMap{{u"fullName"_s, QString()}}));

    GetMeModel admin;
    admin.role = u"admin"_s;
    admin.fullName = u"Ada"_s;
    QCOMPARE(FlashScreenController::routeFor(admin).screen, u"AdminDashboardPage"_s);
    // The role must match exactly: one trailing space is enough to lose the dashboard, and the
    // user is sent to the learner's home.
    admin.role = u"admin "_s;
    QCOMPARE(FlashScreenController::routeFor(admin).screen, u"UserHomePage"_s);
}

void TestScreenRules::screenFiles_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("file");
    QTest::newRow("login") << "LoginPage" << "LoginPage.qml";
    QTest::newRow("guest home") << "HomePage" << "HomePage.qml";
    QTest::newRow("dashboard") << "AdminDashboardPage" << "AdminDashboardPage.qml";
    QTest::newRow("notices") << "UserNoticeScreen" << "UserNoticeScreen.qml";
    QTest::newRow("EPS section") << "EPSSectionPage" << "EPSSectionPage.qml";
    QTest::newRow("unknown") << "NoSuchPage" << "";
}

void TestScreenRules::screenFiles()
{
    QFETCH(QString, screen);
    QFETCH(QString, file);
    const QString url = ScreenRoutes::urlFor(screen);
    if (file.isEmpty()) {
        // An unknown screen gives an empty address rather than a guess at a file name; there is no
        // file to look for, so the row ends here.
        QVERIFY(url.isEmpty());
        return;
    }
    // The route leads to the screen's own file, and the application ships it.
    QVERIFY2(url.endsWith(u"/"_s + file), qPrintable(url));
    // QFile does not open qrc: addresses but knows the same files with a leading colon. An address
    // qrc:/a/B.qml has the path /a/B.qml, which becomes :/a/B.qml.
    QVERIFY2(QFile::exists(QUrl(url).path().prepend(u':')), qPrintable(url));
}

void TestScreenRules::photoBecomesJpeg_data()
{
    QTest::addColumn<QString>("format");
    // Says whether the white background is checked; the source picture is filled with transparency
    // in all three rows.
    QTest::addColumn<bool>("transparent");
    QTest::newRow("png with transparency") << "PNG" << true;
    QTest::newRow("bmp") << "BMP" << false;
    QTest::newRow("jpeg") << "JPEG" << false;
}

void TestScreenRules::photoBecomesJpeg()
{
    QFETCH(QString, format);
    QFETCH(bool, transparent);
    QTemporaryDir dir;
    QImage source(64, 48, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    // The format serves twice: in lower case as the file's suffix, such as picked.png, and as the
    // name of the encoder.
    const QString sourcePath = dir.filePath(u"picked."_s + format.toLower());
    QVERIFY(source.save(sourcePath, format.toLatin1().constData()));

    RegisterForm form;
    QVERIFY(!form.hasPhoto());
    QVERIFY(form.usePhoto(QUrl::fromLocalFile(sourcePath)));
    QVERIFY(form.hasPhoto());
    // Decodes the file from disk, so the checks see what was really written. A 64 by 48 picture
    // has to keep its size.
    QImageReader reader(form.photoPath());
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage written = reader.read();
    QCOMPARE(written.size(), QSize(64, 48));
    // Transparent parts become white, not black.
    if (transparent)
        QVERIFY(qGray(written.pixel(10, 10)) > 240);
    // The user's own file is left alone.
    QVERIFY(QFile::exists(sourcePath));

    // Kept before the removal, because the path is still needed afterwards to see that the file
    // itself has gone and not just the form's record of it.
    const QString first = form.photoPath();
    form.removePhoto();
    QVERIFY(!form.hasPhoto());
    QVERIFY(!QFile::exists(first));
}

// The file is named .jpg but holds plain text, so a decision by suffix would let it through. The
// compressor must refuse it, and the form must pass that refusal on and stay without a photo.
void TestScreenRules::notAPictureIsRefused()
{
    QTemporaryDir dir;
    QFile text(dir.filePath(u"notes.jpg"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing writes out the buffered text, so the compressor finds the content on disk and not an
    // empty file.
    text.close();
    QVERIFY(!ImageCompressor::compressToJpeg(text.fileName(), dir.filePath(u"out.jpg"_s)));
    RegisterForm form;
    QVERIFY(!form.usePhoto(QUrl::fromLocalFile(text.fileName())));
    QVERIFY(!form.hasPhoto());
}

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included after it.
OVIK_TEST_MAIN(TestScreenRules)
#include "tst_screen_rules.moc"
