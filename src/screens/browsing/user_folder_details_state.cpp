/*
 * Joins the items of the view models into one list of FolderEntry cards per tab, for a learner or
 * for an administrator. start() fixes the mode and makes the matching view models; until then
 * their pointers are null, so readers such as viewOf() test them first. From then on a changed
 * signal of a view model runs rebuild(), which makes both card lists anew, brings the two models
 * to them and emits changed, so that badges and views are read again. A tap hands over a row of
 * these models, and the entry there decides what happens.
 */
#include "screens/browsing/user_folder_details_state.h"

#include "data/storage/file_downloads.h"
#include "endpoints/url_builder.h"
#include "screens/browsing/browsing_theme.h"
#include "screens/navigation.h"
#include "utils/display_text.h"
#include "view_model/catalogue/folder_files_view_model.h"
#include "view_model/catalogue/folder_quiz_sets_view_model.h"

#include <QTimer>

#include <QRegularExpression>

using ListKind = AccessControlViewModel::ListKind;

namespace {

constexpr int kLockedMessageMs = 2000;

// Names reach the rows clipped to what a card shows; downloads read the entries whole.
QList<RecordListModel<FolderEntry>::Role> entryRoles()
{
    // filePath has no role, so a card cannot read it; openFile() takes it from the record instead.
    return {
        {"entryId", [](const FolderEntry &e) { return QVariant(e.id); }},
        {"isQuiz", [](const FolderEntry &e) { return QVariant(e.isQuiz); }},
        {"granted", [](const FolderEntry &e) { return QVariant(e.granted); }},
        {"name", [](const FolderEntry &e) { return QVariant(DisplayText::clipped(e.name)); }},
        {"title", [](const FolderEntry &e) { return QVariant(DisplayText::clipped(e.title)); }},
        {"iconPath", [](const FolderEntry &e) { return QVariant(e.iconPath); }},
        {"questionCount", [](const FolderEntry &e) { return QVariant(e.questionCount); }},
        {"durationMinutes", [](const FolderEntry &e) { return QVariant(e.durationMinutes); }},
        {"folderName", [](const FolderEntry &e) { return QVariant(DisplayText::clipped(e.folderName)); }},
        {"subtitle", [](const FolderEntry &e) { return QVariant(DisplayText::clipped(e.subtitle)); }},
        {"pill", [](const FolderEntry &e) { return QVariant(e.pill); }},
    };
}

// Tells whether two entries are the same card, not whether their content is equal. An item that
// goes from locked to granted counts as another card, a renamed one as the same.
bool sameEntry(const FolderEntry &a, const FolderEntry &b)
{
    return a.id == b.id && a.granted == b.granted && a.isQuiz == b.isQuiz;
}

FolderEntry entryOf(const UserGrantedFile &file, bool granted)
{
    FolderEntry entry;
    entry.id = file.id;
    entry.granted = granted;
    entry.name = file.name;
    entry.title = file.name;
    entry.iconPath = file.iconPath.value_or(QString());
    entry.filePath = file.filePath;
    entry.folderName = file.folderName;
    // A file of the folder "Algebra" reads "Algebra" when granted and "Locked · Algebra" when not.
    entry.subtitle = granted ? file.folderName : QStringLiteral("Locked · ") + file.folderName;
    entry.pill = granted ? QStringLiteral("View") : QStringLiteral("Locked");
    return entry;
}

FolderEntry entryOf(const UserGrantedQuizSet &quizSet, bool granted)
{
    FolderEntry entry;
    entry.id = quizSet.id;
    entry.isQuiz = true;
    entry.granted = granted;
    entry.name = quizSet.name;
    entry.title = quizSet.name;
    entry.iconPath = quizSet.iconPath.value_or(QString());
    entry.questionCount = quizSet.questionCount;
    entry.durationMinutes = quizSet.durationMinutes;
    entry.folderName = quizSet.folderName;
    // Both forms share this part: 20 questions and 30 minutes in "Algebra" give "20 questions · 30
    // min · Algebra" when granted and "Locked · 20 questions · 30 min" when not.
    const QString counts = QString::number(quizSet.questionCount) + QStringLiteral(" questions · ")
        + QString::number(quizSet.durationMinutes) + QStringLiteral(" min");
    // A locked quiz set does not name its folder.
    entry.subtitle = granted ? counts + QStringLiteral(" · ") + quizSet.folderName : QStringLiteral("Locked · ") + counts;
    entry.pill = granted ? QStringLiteral("Open") : QStringLiteral("Locked");
    return entry;
}

// Appends the folder's records in their given order and leaves earlier entries alone, so the order
// of the calls is the order of the cards. The record type picks the matching entryOf().
template<typename Record>
void keepFolder(QList<FolderEntry> &entries, const QList<Record> &records, qint64 folderId, bool granted)
{
    for (const Record &record : records) {
        if (record.folderId == folderId)
            entries.append(entryOf(record, granted));
    }
}

// In learner mode a tab draws on two access lists, this one and that of lockedList(); its loading,
// failure and paging checks look at both.
ListKind grantedList(UserFolderDetailsState::Tab tab)
{
    return tab == UserFolderDetailsState::Tab::files ? ListKind::grantedFiles : ListKind::grantedQuizSets;
}

ListKind lockedList(UserFolderDetailsState::Tab tab)
{
    return tab == UserFolderDetailsState::Tab::files ? ListKind::notGrantedFiles : ListKind::notGrantedQuizSets;
}

} // namespace

// The two entry models live as long as this object and only their content changes, since the page
// reads them through constant properties.
UserFolderDetailsState::UserFolderDetailsState(QObject *parent)
    : QObject(parent)
    , m_fileEntries(new RecordListModel<FolderEntry>(entryRoles(), this))
    , m_quizEntries(new RecordListModel<FolderEntry>(entryRoles(), this))
    , m_downloader(new ContentDownloader(this))
    , m_openingFiles(new FileOpenGuard(this))
{
    connect(m_downloader, &ContentDownloader::message, this, &UserFolderDetailsState::message);
}

UserFolderDetailsState::~UserFolderDetailsState() = default;

void UserFolderDetailsState::setFolderIdText(const QString &text)
{
    if (m_folderIdText == text)
        return;
    m_folderIdText = text;
    // The text and the parsed id change together. A text that does not parse is kept all the same,
    // because invalidIdText() quotes it.
    m_folderId = parseFolderId(text);
    Q_EMIT setupChanged();
}

void UserFolderDetailsState::setFolderName(const QString &fullName)
{
    // Shown in the header and on every card; no more of it than they show.
    if (DisplayText::assignClipped(m_folderName, fullName))
        Q_EMIT setupChanged();
}

void UserFolderDetailsState::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT setupChanged();
}

void UserFolderDetailsState::setIsAdmin(bool isAdmin)
{
    // The mode is fixed once the page has started.
    if (m_isAdmin == isAdmin || m_started)
        return;
    m_isAdmin = isAdmin;
    Q_EMIT setupChanged();
}

void UserFolderDetailsState::setUserId(qint64 userId)
{
    // Fixed at the start like the mode, because the access lists are then loaded for this user.
    if (m_userId == userId || m_started)
        return;
    m_userId = userId;
    Q_EMIT setupChanged();
}

std::optional<qint64> UserFolderDetailsState::parseFolderId(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so digits beyond the range of qint64, such as
    // 9223372036854775808, get this far and yield nothing. A sign is allowed: "+7" gives 7.
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString UserFolderDetailsState::invalidIdText() const
{
    return QStringLiteral("Expected a number, got: ") + m_folderIdText;
}

QString UserFolderDetailsState::modeLine() const
{
    return m_isAdmin ? QStringLiteral("Admin view · Full access") : QStringLiteral("Your content");
}

QString UserFolderDetailsState::filesEmptyText() const
{
    return m_isAdmin ? QStringLiteral("No files in this folder.") : QStringLiteral("No files available in this folder.");
}

QString UserFolderDetailsState::quizEmptyText() const
{
    return m_isAdmin ? QStringLiteral("No quiz sets in this folder.")
                     : QStringLiteral("No quiz sets available in this folder.");
}

QString UserFolderDetailsState::filesFailedText()
{
    return QStringLiteral("Your files could not be loaded. Check your connection and try again.");
}

QString UserFolderDetailsState::quizFailedText()
{
    return QStringLiteral("Your quiz sets could not be loaded. Check your connection and try again.");
}

// One failed list of the two is enough. Before start() there are no lists, so nothing counts as
// failed.
bool UserFolderDetailsState::learnerLoadFailed(Tab tab) const
{
    return m_access
        && (m_access->state(grantedList(tab)).lastLoadFailed || m_access->state(lockedList(tab)).lastLoadFailed);
}

// Counts the cards of this folder loaded so far, not a total from the server. Five granted and two
// locked files give 5 and 2 here and a badge of 7; in administrator mode the locked count is 0, as
// adminEntry() leaves granted at true.
int UserFolderDetailsState::countOf(const RecordListModel<FolderEntry> &entries, bool granted)
{
    return int(std::count_if(entries.records().cbegin(), entries.records().cend(),
                             [granted](const FolderEntry &e) { return e.granted == granted; }));
}

void UserFolderDetailsState::start(QObject *page)
{
    // An invalid id returns before m_started is set, so start() can be called again once a valid
    // id is there. After a successful start further calls do nothing.
    if (m_started || !m_folderId)
        return;
    // Set before the first signal goes out, so that nothing reacting to that signal can still
    // change the mode or the user.
    m_started = true;
    m_page = page;
    readSession();
    if (m_isAdmin) {
        startAdmin();
        return;
    }
    m_access = new AccessControlViewModel(this);
    connect(m_access, &AccessControlViewModel::changed, this, &UserFolderDetailsState::rebuild);
    // The access object and the page lists of both tabs exist from here on, and their properties
    // are notified by this signal.
    Q_EMIT setupChanged();
    // Without a stored user there is nobody whose lists could be asked for.
    if (m_userId > 0)
        m_access->fetchAllUserGrantData(m_userId);
    // Sends changed in either case, also when there was no user and so no load that could report
    // one.
    rebuild();
}

void UserFolderDetailsState::readSession()
{
    const std::optional<UserModel> user = m_session ? m_session->user() : std::nullopt;
    if (!user)
        return;
    m_sessionFullName = user->fullName.value_or(QString());
    m_sessionImage = user->image.value_or(QString());
    m_sessionEmail = user->email.value_or(QString());
    Q_EMIT sessionChanged();
}

bool UserFolderDetailsState::learnerLoading(Tab tab) const
{
    return m_access
        && (m_access->state(grantedList(tab)).isLoading || m_access->state(lockedList(tab)).isLoading);
}

// Keeps viewOf() from calling the folder empty too early. The answer concerns the lists as a
// whole: a further page may still hold only items of other folders.
bool UserFolderDetailsState::mayBringMore(Tab tab) const
{
    if (!m_access || m_userId <= 0)
        return false;
    for (const ListKind kind : {grantedList(tab), lockedList(tab)}) {
        const auto &state = m_access->state(kind);
        // One list that meets all three conditions is enough. A failed list does not count, so it
        // cannot hold the list view up on its own.
        if (state.pagination && !m_access->isExhausted(kind) && !state.lastLoadFailed)
            return true;
    }
    return false;
}

bool UserFolderDetailsState::isLoadingMore(Tab tab) const
{
    if (m_isAdmin)
        return adminLoadingMore(tab);
    return m_access
        && (m_access->state(grantedList(tab)).isLoadingMore || m_access->state(lockedList(tab)).isLoadingMore);
}

bool UserFolderDetailsState::isBusy() const
{
    if (m_isAdmin)
        return adminBusy();
    return m_access && m_access->isAnyLoading();
}

QString UserFolderDetailsState::viewOf(Tab tab) const
{
    const RecordListModel<FolderEntry> &entries = tab == Tab::files ? *m_fileEntries : *m_quizEntries;
    if (m_isAdmin)
        return adminViewOf(tab);
    if (!m_access)
        return QStringLiteral("empty");
    // These two look at items of every folder, while entries holds only this folder's cards. Say a
    // first page brings 20 granted files, none of them from here: the spinner goes, the list view
    // stays while more pages may follow, and "empty" comes once both lists are exhausted.
    const bool granted = tab == Tab::files ? !m_access->grantedFiles().isEmpty() : !m_access->grantedQuizSets().isEmpty();
    const bool locked = tab == Tab::files ? !m_access->notGrantedFiles().isEmpty()
                                          : !m_access->notGrantedQuizSets().isEmpty();
    if (m_access->state(grantedList(tab)).isLoading && !granted && !locked)
        return QStringLiteral("spinner");
    // Tested before the failure, so that cards already loaded stay visible when a later load
    // fails.
    if (entries.count() > 0 || learnerLoading(tab) || isLoadingMore(tab))
        return QStringLiteral("list");
    // A list that did not come says so: the folder may well hold items.
    if (learnerLoadFailed(tab))
        return QStringLiteral("failed");
    // Pages of other folders do not make this folder empty while more pages may follow.
    return mayBringMore(tab) ? QStringLiteral("list") : QStringLiteral("empty");
}

// Runs on each change of the access lists and starts from empty lists, so an item that has moved
// from locked to granted appears once, in its new place.
void UserFolderDetailsState::rebuild()
{
    if (m_isAdmin) {
        rebuildAdmin();
        return;
    }
    QList<FolderEntry> files;
    QList<FolderEntry> quizSets;
    if (m_access) {
        const qint64 folder = folderId();
        // The granted lists go in before the locked ones, which puts the cards that open at the
        // top of each tab.
        keepFolder(files, m_access->grantedFiles(), folder, true);
        keepFolder(files, m_access->notGrantedFiles(), folder, false);
        keepFolder(quizSets, m_access->grantedQuizSets(), folder, true);
        keepFolder(quizSets, m_access->notGrantedQuizSets(), folder, false);
    }
    m_fileEntries->bringTo(std::move(files), sameEntry);
    m_quizEntries->bringTo(std::move(quizSets), sameEntry);
    // Emitted only after both models are up to date, because the badges and counts are computed
    // from them when read.
    Q_EMIT changed();
}

QCoro::Task<> UserFolderDetailsState::refreshLists()
{
    if (!m_started)
        co_return;
    if (m_isAdmin) {
        co_await refreshAdmin();
        co_return;
    }
    // Without a user there is nothing to ask for, and the task completes at once.
    if (m_access && m_userId > 0)
        co_await m_access->refreshAllData(m_userId);
}

// Wraps the coroutine in the task type QML can wait on, while refreshLists() can be awaited from
// C++.
QCoro::QmlTask UserFolderDetailsState::refresh()
{
    return refreshLists();
}

QVariantList UserFolderDetailsState::pagesOf(Tab tab) const
{
    QVariantList pages;
    // Stored as plain QObject pointers, the form in which a variant list hands objects to QML. A
    // learner's tab gets two models, an administrator's one, and before start() the list is empty.
    const auto add = [&pages](PagedListModel *model) { pages.append(QVariant::fromValue<QObject *>(model)); };
    if (m_isAdmin) {
        if (tab == Tab::files && m_files)
            add(m_files->filesModel());
        if (tab == Tab::quizSets && m_quizSets)
            add(m_quizSets->quizSetsModel());
    } else if (m_access) {
        add(m_access->model(grantedList(tab)));
        add(m_access->model(lockedList(tab)));
    }
    return pages;
}

void UserFolderDetailsState::openFile(int row)
{
    if (row < 0 || row >= m_fileEntries->count())
        return;
    // A copy, not a reference: the download outlasts this call, and a rebuild may replace the
    // records meanwhile. The lambda below captures it by value for the same reason.
    const FolderEntry entry = m_fileEntries->at(row);
    if (!entry.granted) {
        Q_EMIT lockedMessage(QStringLiteral("Access not granted: ") + entry.name, BrowsingTheme::failure(), kLockedMessageMs);
        return;
    }
    // adminEntry() turns a missing path into an empty one, which leaves nothing to download.
    if (m_isAdmin && entry.filePath.isEmpty())
        return;
    // An administrator's file without a name goes by "file" here, not by the "Untitled" of its
    // card.
    const QString name = m_isAdmin && entry.name.isEmpty() ? QStringLiteral("file") : entry.name;
    // A display name without an extension takes the one of the stored file, so that it opens.
    m_openingFiles->open(row, [this, entry, name] {
        return m_downloader->saveAndOpen(QUrl(UrlBuilder::apiPath(entry.filePath)), name,
                                         FileDownloads::nameWithType(name, entry.filePath), true);
    });
}

bool UserFolderDetailsState::openQuizSet(int row, QObject *page)
{
    if (row < 0 || row >= m_quizEntries->count())
        return false;
    const FolderEntry entry = m_quizEntries->at(row);
    if (!entry.granted) {
        Q_EMIT lockedMessage(QStringLiteral("Access not granted: ") + entry.name, BrowsingTheme::failure(), kLockedMessageMs);
        return false;
    }
    // The quiz set id travels as a number, the folder id as text. The folder name is the clipped
    // one kept by setFolderName().
    Navigation().push(page, QStringLiteral("UserQuizLoadPage"),
                      {{QStringLiteral("quizSetId"), entry.id},
                       {QStringLiteral("quizSetName"), entry.name},
                       {QStringLiteral("folderId"), QString::number(folderId())},
                       {QStringLiteral("folderName"), m_folderName},
                       {QStringLiteral("userEmail"), m_email},
                       {QStringLiteral("isAdmin"), m_isAdmin},
                       {QStringLiteral("fullName"), m_sessionFullName},
                       {QStringLiteral("sessionEmail"), m_sessionEmail}});
    return true;
}

// An exact comparison that minds case: "Guest" and an empty e-mail both lead to the user home.
bool UserFolderDetailsState::leadsToGuestHome(const QString &email)
{
    return email == QLatin1String("guest");
}

void UserFolderDetailsState::goHome(QObject *page) const
{
    Navigation navigation;
    // The e-mail the page was given decides, not the session's, which serves only as an argument
    // below.
    if (leadsToGuestHome(m_email)) {
        navigation.pushAndClear(page, QStringLiteral("HomePage"), {{QStringLiteral("fullName"), m_sessionFullName}});
        return;
    }
    // The session's e-mail comes first; the page's own stands in when no user was read at the
    // start.
    navigation.pushAndClear(page, QStringLiteral("UserHomePage"),
                            {{QStringLiteral("fullName"), m_sessionFullName},
                             {QStringLiteral("image"), m_sessionImage},
                             {QStringLiteral("isAdmin"), m_isAdmin},
                             {QStringLiteral("fromAdmin"), false},
                             {QStringLiteral("email"), m_sessionEmail.isEmpty() ? m_email : m_sessionEmail}});
}

// granted keeps its default of true, so a tap on an administrator's card never ends at the lock
// message.
FolderEntry UserFolderDetailsState::adminEntry(const FileModel &file) const
{
    FolderEntry entry;
    entry.id = file.id.value_or(0);
    // The name stays empty where the title says "Untitled", so that openFile() can tell a file
    // without a name from one really called that.
    entry.name = file.name.value_or(QString());
    entry.title = file.name.value_or(QStringLiteral("Untitled"));
    entry.iconPath = file.icon_path.value_or(QString());
    entry.filePath = file.file_path.value_or(QString());
    entry.folderName = m_folderName;
    entry.subtitle = m_folderName;
    entry.pill = QStringLiteral("View");
    return entry;
}

FolderEntry UserFolderDetailsState::adminEntry(const QuizSetModel &quizSet) const
{
    FolderEntry entry;
    entry.id = quizSet.id.value_or(0);
    entry.isQuiz = true;
    entry.name = quizSet.name.value_or(QString());
    entry.title = quizSet.name.value_or(QStringLiteral("Untitled"));
    entry.iconPath = quizSet.icon_path.value_or(QString());
    entry.questionCount = quizSet.question_count.value_or(0);
    entry.durationMinutes = quizSet.duration_minutes.value_or(0);
    entry.folderName = m_folderName;
    // Missing counts have become 0 above, so such a quiz set in "Algebra" reads "0 questions · 0
    // min · Algebra".
    entry.subtitle = QString::number(entry.questionCount) + QStringLiteral(" questions · ")
        + QString::number(entry.durationMinutes) + QStringLiteral(" min · ") + m_folderName;
    entry.pill = QStringLiteral("Open");
    return entry;
}

void UserFolderDetailsState::startAdmin()
{
    // Both view models are made before setupChanged goes out, since pagesOf() leaves out one that
    // is still null.
    m_files = new FolderFilesViewModel(this);
    m_quizSets = new FolderQuizSetsViewModel(this);
    connect(m_files, &FolderFilesViewModel::changed, this, &UserFolderDetailsState::rebuild);
    connect(m_quizSets, &FolderQuizSetsViewModel::changed, this, &UserFolderDetailsState::rebuild);
    Q_EMIT setupChanged();
    rebuild();
    // The first loads wait for the page's first frame.
    QTimer::singleShot(0, this, [this] {
        // This object is the timer's context, so the loads are dropped if it is destroyed first.
        // The tasks are not awaited here; their results arrive through the changed signals
        // connected above.
        m_files->fetchFilesAsync(m_page, folderId(), true);
        m_quizSets->fetchQuizSetsAsync(m_page, folderId(), true);
    });
}

// No filtering by folder as in learner mode: these view models were asked for this folder alone.
void UserFolderDetailsState::rebuildAdmin()
{
    QList<FolderEntry> files;
    QList<FolderEntry> quizSets;
    if (m_files) {
        for (const FileModel &file : m_files->files())
            files.append(adminEntry(file));
    }
    if (m_quizSets) {
        for (const QuizSetModel &quizSet : m_quizSets->quizSets())
            quizSets.append(adminEntry(quizSet));
    }
    m_fileEntries->bringTo(std::move(files), sameEntry);
    m_quizEntries->bringTo(std::move(quizSets), sameEntry);
    Q_EMIT changed();
}

QCoro::Task<> UserFolderDetailsState::refreshAdmin()
{
    if (!m_files || !m_quizSets)
        co_return;
    // Both reload together.
    QCoro::Task<> files = m_files->fetchFilesAsync(m_page, folderId(), true);
    QCoro::Task<> quizSets = m_quizSets->fetchQuizSetsAsync(m_page, folderId(), true);
    // A QCoro task starts running when it is created, so both requests are under way before this
    // first wait. Creating the second task after it would load the lists one after the other.
    co_await files;
    co_await quizSets;
}

bool UserFolderDetailsState::adminBusy() const
{
    return (m_files && m_files->isLoading()) || (m_quizSets && m_quizSets->isLoading());
}

bool UserFolderDetailsState::adminLoadingMore(Tab tab) const
{
    if (tab == Tab::files)
        return m_files && m_files->isFetchingMore();
    return m_quizSets && m_quizSets->isFetchingMore();
}

QString UserFolderDetailsState::adminViewOf(Tab tab) const
{
    const bool loading = tab == Tab::files ? m_files && m_files->isLoading() : m_quizSets && m_quizSets->isLoading();
    const bool empty = tab == Tab::files ? !m_files || m_files->files().isEmpty()
                                         : !m_quizSets || m_quizSets->quizSets().isEmpty();
    // A reload with items already there keeps the list on screen; the spinner is for a tab that
    // has nothing to show yet.
    if (loading && empty)
        return QStringLiteral("spinner");
    return empty ? QStringLiteral("empty") : QStringLiteral("list");
}
