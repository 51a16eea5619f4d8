// Session, CSRF and role rules across the routes.
#include "support.hpp"

#include <atomic>
#include <set>
#include <thread>

namespace ovik::test {
namespace {

// One request of a table. name ends up in the test's name, so it must be unique in its table and
// hold letters, digits or underscores only. body is sent by POST alone.
struct Route {
  const char* name;
  const char* method;  // GET, POST, DELETE
  const char* path;
  json body;
};

Reply call(Server& srv, const Route& r, const Session* s) {
  std::string m = r.method;
  if (m == "GET") return srv.get(r.path, s);
  if (m == "DELETE") return srv.del(r.path, s);
  return srv.post(r.path, r.body, s);
}

// Routes that change the library: administrators only.
const Route kAdminRoutes[] = {
    {"CreateFolder", "POST", "/api/folders", {{"name", "Hacked"}}},
    {"RenameFolder", "POST", "/api/folders/1", {{"name", "Hacked"}}},
    {"DeleteFolder", "DELETE", "/api/folders/1", nullptr},
    {"FileStatus", "POST", "/api/admin/files/1/status", {{"status", "inactive"}}},
    {"FileAccessType", "POST", "/api/admin/files/5/access-type", {{"access_type", "all"}}},
    {"DeleteFile", "DELETE", "/api/files/1", nullptr},
    {"EditFile", "POST", "/api/files/1", {{"name", "x"}}},
    {"UploadFile", "POST", "/api/files/upload", {{"name", "x"}}},
    {"CreateQuizSet", "POST", "/api/quiz-sets", {{"folder_id", 1}, {"name", "x"}, {"is_published", true}}},
    {"EditQuizSet", "POST", "/api/quiz-sets/1", {{"folder_id", 1}, {"name", "x"}, {"is_published", true}}},
    {"PublishQuizSet", "POST", "/api/admin/quiz-sets/6/status", {{"status", "published"}}},
    {"QuizSetAccessType", "POST", "/api/admin/quiz-sets/5/access-type", {{"access_type", "all"}}},
    {"DeleteQuizSet", "DELETE", "/api/quiz-sets/1", nullptr},
    {"GrantAccess", "POST", "/api/access/grant",
     {{"user_id", 3}, {"item_id", 5}, {"item_type", "file"}, {"action", "grant"}}},
    {"CreateQuestion", "POST", "/api/quiz-sets/1/questions", {{"question", "x"}}},
    {"EditQuestion", "POST", "/api/quiz-sets/1/questions/1", {{"question", "x"}}},
    {"DeleteQuestion", "DELETE", "/api/quiz-sets/1/questions/1", nullptr},
    {"ListUsers", "GET", "/api/users?page=1&per_page=8", nullptr},
    {"DeleteUser", "DELETE", "/api/users/3", nullptr},
    {"MakeAdmin", "POST", "/api/admin/grant", {{"user_id", 2}}},
    {"RemoveAdmin", "POST", "/api/admin/revoke", {{"user_id", "1"}}},
    {"ChangePassword", "POST", "/api/admin/change-password", {{"user_id", 3}, {"new_password", "Hacked#123"}}},
};

class SecurityAdminRoute : public ::testing::TestWithParam<Route> {};

TEST_P(SecurityAdminRoute, RefusesGuestsBadTokensAndLearners) {
  // Shared by all rows of the table, which saves a server start and two logins per row. It works
  // because no request here is allowed to succeed: a row that changed something would spoil the
  // counts for the rows after it.
  static Server srv;
  static Session admin = srv.admin();
  static Session learner = srv.minjun();
  const Route& r = GetParam();

  // 401 stands for no valid session, 403 for a session that may not do this. These come before any
  // check of the body: some rows send one that the route would refuse anyway, such as JSON to the
  // question form, which gives an administrator 415.
  expect_error(call(srv, r, nullptr), 401);
  Session no_token{admin.cookie, "", {}};
  expect_error(call(srv, r, &no_token), 403);
  Session wrong_token{admin.cookie, std::string(64, 'a'), {}};
  expect_error(call(srv, r, &wrong_token), 403);
  Session other_token{admin.cookie, learner.csrf, {}};  // a real token, of another session
  expect_error(call(srv, r, &other_token), 403);
  // The token is real but the cookie names no session, so the answer is 401: a missing session is
  // reported ahead of a token that does not fit.
  Session forged{std::string(64, 'f'), admin.csrf, {}};
  expect_error(call(srv, r, &forged), 401);
  // The learner's cookie and token belong together, so the role is the reason left.
  expect_error(call(srv, r, &learner), 403);

  // None of the refusals changed anything the administrator sees.
  Reply users = srv.get("/api/users?per_page=50", &admin);
  EXPECT_EQ(users.body["data"]["pagination"]["total"], 3);
  EXPECT_EQ(users.body["data"]["users"].size(), 3u);
  Reply folders = srv.get("/api/folders?per_page=50", &admin);
  EXPECT_EQ(folders.body["data"]["pagination"]["total"], 5);
  Reply files = srv.get("/api/folders/1/files", &admin);
  EXPECT_EQ(files.body["data"]["files"].size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Security, SecurityAdminRoute, ::testing::ValuesIn(kAdminRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// Routes any logged-in user may read; guests are refused.
const Route kSessionRoutes[] = {
    {"Me", "GET", "/api/auth/me", nullptr},
    {"Folders", "GET", "/api/folders?page=1&per_page=7", nullptr},
    {"FolderFiles", "GET", "/api/folders/1/files?page=1&per_page=8", nullptr},
    {"QuizSets", "GET", "/api/quiz-sets?folder_id=1&page=1&per_page=12&published_only=false", nullptr},
    {"OwnGrantedFiles", "GET", "/api/admin/users/2/files/granted?page=1&per_page=20&status=active", nullptr},
    {"Logout", "POST", "/api/auth/logout", json::object()},
};

class SecuritySessionRoute : public ::testing::TestWithParam<Route> {};

TEST_P(SecuritySessionRoute, NeedsCookieAndMatchingCsrfToken) {
  static Server srv;
  const Route& r = GetParam();
  expect_error(call(srv, r, nullptr), 401);
  // Logs in afresh for every row, since the rows share the server and one of them logs out.
  Session learner = srv.minjun();
  Session no_token{learner.cookie, "", {}};
  expect_error(call(srv, r, &no_token), 403);
  // Drops the first character and adds one at the end, so the token keeps its length and looks
  // real but no longer matches.
  Session bad{learner.cookie, learner.csrf.substr(1) + "0", {}};
  expect_error(call(srv, r, &bad), 403);
  // The same session succeeds after two refusals, so a wrong token does not end it. The GET rows
  // show that reading needs the token as well.
  expect_success(call(srv, r, &learner));
}

INSTANTIATE_TEST_SUITE_P(Security, SecuritySessionRoute, ::testing::ValuesIn(kSessionRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecurityTest, LearnerReadsOnlyOwnAccessLists) {
  Server srv;
  Session minjun = srv.minjun();
  Session admin = srv.admin();
  // The learner is user 2. Own lists open although the path lies under admin; those of user 3 do
  // not. For the administrator an unknown user is a 404, not an empty list.
  for (const char* list : {"files/granted", "files/not-granted", "quiz-sets/granted", "quiz-sets/not-granted"}) {
    std::string own = std::string("/api/admin/users/2/") + list;
    std::string other = std::string("/api/admin/users/3/") + list;
    expect_success(srv.get(own, &minjun));
    expect_error(srv.get(other, &minjun), 403);
    expect_success(srv.get(other, &admin));
    expect_error(srv.get(std::string("/api/admin/users/999/") + list, &admin), 404);
  }
}

// The status a guest, Min-jun, Sita and the administrator each expect.
struct Statuses {
  // Filled by position in the tables below; all four are ints, so a changed order would compile
  // and check the wrong person.
  int guest, minjun, sita, admin;
};

void expect_get_statuses(Server& srv, const std::string& path, const Statuses& want, const Session& minjun,
                         const Session& sita, const Session& admin) {
  SCOPED_TRACE(path);
  EXPECT_EQ(srv.get(path).status, want.guest);
  EXPECT_EQ(srv.get(path, &minjun).status, want.minjun);
  EXPECT_EQ(srv.get(path, &sita).status, want.sita);
  EXPECT_EQ(srv.get(path, &admin).status, want.admin);
}

TEST(SecurityTest, GuestsReachOnlyPublicQuizzes) {
  Server srv;
  // 1: public; 3: logged-in users; 4, 7: private granted to Min-jun; 5: private, granted to nobody; 6: draft.
  struct Case {
    // A refused guest gets 401, as logging in might help; a refused learner gets 403. The draft,
    // 6, and the ungranted 5 open for the administrator alone.
    int quiz;
    Statuses want;
  } cases[] = {{1, {200, 200, 200, 200}}, {3, {401, 200, 200, 200}}, {4, {401, 200, 403, 200}},
               {5, {401, 403, 403, 200}}, {6, {401, 403, 403, 200}}, {7, {401, 200, 403, 200}}};
  Session minjun = srv.minjun(), sita = srv.sita(), admin = srv.admin();
  for (const auto& c : cases) {
    std::string path = "/api/quiz-sets/" + std::to_string(c.quiz) + "/questions?page=1&per_page=10";
    expect_get_statuses(srv, path, c.want, minjun, sita, admin);
    std::string start = "/api/quiz-sets/" + std::to_string(c.quiz) + "/start";
    SCOPED_TRACE(start);
    EXPECT_EQ(srv.post(start, {{"question_count", 1}}).status, c.want.guest == 200 ? 201 : c.want.guest);
  }
}

TEST(SecurityTest, DownloadsFollowAccessTypeStatusAndGrants) {
  Server srv;
  Session minjun = srv.minjun(), sita = srv.sita(), admin = srv.admin();
  // 1 all, 3 logged_in, 5 private (Min-jun), 8 private (Sita), 9 all but inactive.
  struct Case {
    // File 9 is open to all by its access type, yet being inactive shuts out everyone but the
    // administrator: the status is applied on top of the access type.
    int file;
    Statuses want;
  } cases[] = {{1, {200, 200, 200, 200}}, {3, {401, 200, 200, 200}}, {5, {401, 200, 403, 200}},
               {8, {401, 403, 200, 200}}, {9, {401, 403, 403, 200}}};
  for (const auto& c : cases) {
    expect_get_statuses(srv, "/api/files/" + std::to_string(c.file) + "/download", c.want, minjun, sita, admin);
  }
  expect_error(srv.get("/api/files/999/download", &admin), 404);
}

TEST(SecurityTest, StaleCookieCountsAsGuestOnPublicRoutesOnly) {
  Server srv;
  // Neither value belongs to a session. Where a guest is admitted the cookie does no harm;
  // elsewhere the answer is 401 as for a guest, not the 403 of a wrong token.
  Session stale{std::string(64, 'b'), std::string(64, 'c'), {}};
  expect_success(srv.get("/api/quiz-sets/1/questions?page=1&per_page=10", &stale));
  expect_success(srv.get("/api/public/folders", &stale));
  expect_error(srv.get("/api/quiz-sets/3/questions", &stale), 401);
  expect_error(srv.get("/api/folders", &stale), 401);
}

TEST(SecurityTest, PasswordsAreStoredHashedWithSalt) {
  Server srv;
  // The test reads the server's store directly, so it holds the store's mutex for as long as a and
  // b refer into it.
  std::lock_guard lock(srv.app().store().mu);
  const auto& users = srv.app().store().users;
  const std::string& a = users.at(2).password_hash;
  const std::string& b = users.at(3).password_hash;  // same password as user 2
  // rfind with position 0 can match at the very start only, which makes it a prefix test.
  EXPECT_EQ(a.rfind("pbkdf2_sha256$", 0), 0u) << a;
  EXPECT_EQ(a.find("Learner#2024"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(SecurityTest, UnknownRoutesAndMethodsAnswerJsonErrors) {
  Server srv;
  Session admin = srv.admin();
  expect_error(srv.get("/api/nothing-here", &admin), 404);
  // An id that is not a number is a 404, not a 422, and a known path with the wrong method is a
  // 404 too, not a 405. The last request has the right form but names no existing folder.
  expect_error(srv.get("/api/folders/abc/files", &admin), 404);
  expect_error(srv.del("/api/auth/me", &admin), 404);
  expect_error(srv.get("/api/folders/99/files", &admin), 404);
}

}  // namespace
}  // namespace ovik::test

namespace ovik::test {
namespace {

// Many clients at once: no deadlock, no lost or mixed-up sessions. Bounded and local only.
TEST(SecurityTest, ConcurrentSessionsStaySeparate) {
  Server srv;
  constexpr int kThreads = 6, kRounds = 15;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied, because the loop goes on changing it while the thread runs. The rest is shared
    // by reference, so the threads must be joined before those variables go out of scope.
    threads.emplace_back([&, t] {
      httplib::Client cli("127.0.0.1", srv.port());
      const char* email = t % 2 ? "minjun@ovik.test" : "sita@ovik.test";
      auto login = cli.Post("/api/auth/login", json{{"email", email}, {"password", "Learner#2024"}}.dump(),
                            "application/json");
      if (!login || login->status != 200) return void(++wrong);
      json data = json::parse(login->body)["data"];
      std::string cookie = login->get_header_value("Set-Cookie");
      // Keeps name=value and drops the attributes after the first semicolon; without one, find
      // gives npos and the whole text is kept.
      httplib::Headers h{{"Cookie", cookie.substr(0, cookie.find(';'))},
                         {"X-CSRF-Token", data["csrf_token"].get<std::string>()}};
      for (int i = 0; i < kRounds; ++i) {
        auto me = cli.Get("/api/auth/me", h);
        auto list = cli.Get("/api/folders?page=1&per_page=7", h);
        auto start = cli.Post("/api/quiz-sets/1/start", h, "{}", "application/json");
        // A mixed-up session would show as the other learner's address. The null checks come
        // first, as a failed request has no status to read.
        if (!me || me->status != 200 || json::parse(me->body)["data"]["email"] != email) ++wrong;
        if (!list || list->status != 200 || !start || start->status != 201) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  std::lock_guard lock(srv.app().store().mu);
  // Six threads of 15 rounds start 90 attempts, and a lost update would leave fewer.
  EXPECT_EQ(srv.app().store().attempts.size(), static_cast<std::size_t>(kThreads * kRounds));
  std::set<std::int64_t> ids;
  // Taken from the records, not from the keys, so two records sharing one id would show.
  for (const auto& [id, a] : srv.app().store().attempts) ids.insert(a.id);
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kRounds));
}

}  // namespace
}  // namespace ovik::test
