// Login, current user, logout and registration.
#include "support.hpp"

#include <algorithm>
#include <atomic>

namespace ovik::test {
namespace {

// Posts directly instead of using login(), because the test needs the raw Set-Cookie header.
TEST(AuthTest, LoginSetsSessionCookieAndAnswersUserWithCsrfToken) {
  Server srv;
  Reply r = srv.post("/api/auth/login", {{"email", "admin@ovik.test"}, {"password", "Admin#2024"}});
  expect_success(r);
  std::string cookie = r.header("Set-Cookie");
  // rfind() with position 0 looks at the start alone, so this is a prefix test.
  EXPECT_EQ(cookie.rfind("OVIK_SESSION=", 0), 0u) << cookie;
  for (const char* attr : {"; Path=/", "; HttpOnly", "; SameSite=Lax"}) {
    EXPECT_NE(cookie.find(attr), std::string::npos) << attr << " in " << cookie;
  }
  // The name and equals sign take 13 characters. With a 64-character value the semicolon is at
  // index 77, and 77 - 13 gives the length to cut.
  std::string value = cookie.substr(13, cookie.find(';') - 13);
  EXPECT_EQ(value.size(), 64u);  // 32 random bytes in hex
  const json& data = r.body["data"];
  expect_user_record(data);
  EXPECT_EQ(data["role"], "admin");
  EXPECT_EQ(data["id"], 1);
  ASSERT_TRUE(data["csrf_token"].is_string());
  EXPECT_EQ(data["csrf_token"].get<std::string>().size(), 64u);

  // Two logins never share a session or token.
  Session a = srv.admin(), b = srv.admin();
  EXPECT_NE(a.cookie, b.cookie);
  EXPECT_NE(a.csrf, b.csrf);
}

TEST(AuthTest, EmailIsMatchedWithoutCaseAndSurroundingSpaces) {
  Server srv;
  Reply r = srv.post("/api/auth/login", {{"email", "  MinJun@OVIK.test "}, {"password", "Learner#2024"}});
  expect_success(r);
  // The answer holds the stored spelling, not the one that was typed.
  EXPECT_EQ(r.body["data"]["email"], "minjun@ovik.test");
}

// `name` becomes the last part of the test's name, so it may hold just letters, digits and
// underscores. `body` is sent as it stands, which allows broken JSON.
struct BadLogin {
  const char* name;
  std::string body;
  int status;
};

class AuthLoginRefused : public ::testing::TestWithParam<BadLogin> {};

TEST_P(AuthLoginRefused, AnswersJsonErrorWithoutCookie) {
  // One server is shared by the cases, so their failures add up. The admin address gets two wrong
  // passwords here, below the five that lock an e-mail; a maintainer who adds cases must keep that
  // count in mind.
  static Server srv;
  Reply r = srv.post_raw("/api/auth/login", GetParam().body, "application/json");
  expect_error(r, GetParam().status);
  EXPECT_TRUE(r.header("Set-Cookie").empty());
}

// The statuses follow three rules: 400 when the body is not a JSON object, even if it is a valid
// array; 422 when a field is missing or has the wrong type; 401 when the credentials don't match,
// with the same status for an unknown e-mail and a wrong password.
INSTANTIATE_TEST_SUITE_P(
    Auth, AuthLoginRefused,
    ::testing::Values(
        BadLogin{"WrongPassword", R"({"email":"admin@ovik.test","password":"nope"})", 401},
        BadLogin{"UnknownEmail", R"({"email":"nobody@ovik.test","password":"Admin#2024"})", 401},
        BadLogin{"PasswordOfOtherUser", R"({"email":"admin@ovik.test","password":"Learner#2024"})", 401},
        BadLogin{"MissingPassword", R"({"email":"admin@ovik.test"})", 422},
        BadLogin{"MissingEmail", R"({"password":"Admin#2024"})", 422},
        BadLogin{"EmailNotText", R"({"email":17,"password":"Admin#2024"})", 422},
        BadLogin{"NotJson", "email=admin", 400},
        BadLogin{"JsonArray", R"(["admin@ovik.test","Admin#2024"])", 400},
        BadLogin{"EmptyBody", "", 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AuthTest, MeAnswersTheSessionUserAndLogoutEndsTheSession) {
  Server srv;
  Session s = srv.minjun();
  Reply me = srv.get("/api/auth/me", &s);
  expect_success(me);
  expect_user_record(me.body["data"]);
  EXPECT_EQ(me.body["data"]["email"], "minjun@ovik.test");
  EXPECT_FALSE(me.body["data"].contains("password_hash"));
  // The token is handed out at login and not repeated here, so a client has to keep it.
  EXPECT_FALSE(me.body["data"].contains("csrf_token"));

  Reply out = srv.post("/api/auth/logout", json::object(), &s);
  expect_success(out);
  // Max-Age=0 tells a browser to drop the cookie. `s` still holds the old value and sends it again
  // below, which shows that the session has ended on the server too.
  EXPECT_NE(out.header("Set-Cookie").find("Max-Age=0"), std::string::npos);
  expect_error(srv.get("/api/auth/me", &s), 401);
  expect_error(srv.post("/api/auth/logout", json::object(), &s), 401);
}

TEST(AuthTest, MeWithoutSessionIsUnauthorisedWithoutData) {
  Server srv;
  Reply r = srv.get("/api/auth/me");
  expect_error(r, 401);
  EXPECT_FALSE(r.body.contains("data"));  // the splash reads "no user" from the missing data
}

// Each item is name, content, file name and content type; an empty file name makes it a plain
// field. The spaces around the full name are deliberate, as a later check expects them to be
// trimmed.
httplib::MultipartFormDataItems registration(const std::string& email, const std::string& password = "Secret#123") {
  return {{"full_name", "  Nguyen Van An ", "", ""},
          {"email", email, "", ""},
          {"phone", "0109876543", "", ""},
          {"password", password, "", ""}};
}

TEST(AuthTest, RegistrationWithPhotoCreatesLearnerWhoCanLogIn) {
  Server srv;
  auto items = registration("an@ovik.test");
  // The bytes are a PNG although the part is labelled as JPEG, and registration is expected to
  // accept it.
  items.push_back({"profile_image", tiny_png(), "me.jpg", "image/jpeg"});
  Reply r = srv.post_form("/api/auth/register", items);
  expect_success(r, 201);
  const json& u = r.body["data"];
  expect_user_record(u);
  EXPECT_EQ(u["role"], "user");
  EXPECT_EQ(u["full_name"], "Nguyen Van An");
  ASSERT_TRUE(u["image"].is_string());
  Reply photo = srv.get("/api/res/" + u["image"].get<std::string>());
  EXPECT_EQ(photo.status, 200);
  // The photo must come back byte for byte, including its zero bytes.
  EXPECT_EQ(photo.raw, tiny_png());

  // Registration opens no session that this test uses; logging in separately proves that the
  // password was stored in a usable form.
  Session s = srv.login("an@ovik.test", "Secret#123");
  EXPECT_EQ(s.user["id"], u["id"]);
}

TEST(AuthTest, RegistrationWithoutPhotoAndDuplicateEmail) {
  Server srv;
  Reply r = srv.post_form("/api/auth/register", registration("an@ovik.test"));
  expect_success(r, 201);
  EXPECT_TRUE(r.body["data"]["image"].is_null());
  // Differs from the first address in case alone, so uniqueness has to ignore case. The next line
  // checks the same against a seeded account.
  expect_error(srv.post_form("/api/auth/register", registration("AN@ovik.test")), 409);
  expect_error(srv.post_form("/api/auth/register", registration("admin@ovik.test")), 409);
}

struct BadRegistration {
  const char* name;
  const char* field;
  std::string value;
};

class AuthRegistrationRefused : public ::testing::TestWithParam<BadRegistration> {};

TEST_P(AuthRegistrationRefused, Answers422NamingTheField) {
  // Sharing a server works because the registrations are meant to be refused: were one accepted,
  // later cases with the same e-mail would meet a conflict.
  static Server srv;
  auto items = registration("new@ovik.test");
  for (auto& it : items) {
    // Replaces one field of an otherwise valid form, so the error can be traced to that field.
    if (it.name == GetParam().field) it.content = GetParam().value;
  }
  Reply r = srv.post_form("/api/auth/register", items);
  expect_error(r, 422);
  ASSERT_TRUE(r.body["errors"].is_object()) << r.raw;
  // "errors" maps a field's name to an array.
  ASSERT_TRUE(r.body["errors"].contains(GetParam().field)) << r.raw;
  EXPECT_TRUE(r.body["errors"][GetParam().field].is_array());
}

// Each value breaks one rule. " A " is one character once trimmed, the phone number has nine
// digits where the valid form has ten, and "Ab#1" has a letter, a digit and a special character
// but is just four long.
INSTANTIATE_TEST_SUITE_P(Auth, AuthRegistrationRefused,
                         ::testing::Values(BadRegistration{"NameTooShort", "full_name", " A "},
                                           BadRegistration{"EmailInvalid", "email", "not-an-email"},
                                           BadRegistration{"PhoneNineDigits", "phone", "012345678"},
                                           BadRegistration{"PhoneLetters", "phone", "01234abcde"},
                                           BadRegistration{"PasswordShort", "password", "Ab#1"},
                                           BadRegistration{"PasswordNoSpecial", "password", "abcd1234"},
                                           BadRegistration{"PasswordNoDigit", "password", "abcd#efg"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AuthTest, RegistrationRefusesNonImagePhotoAndNonMultipartBody) {
  Server srv;
  auto items = registration("new@ovik.test");
  // The file name and content type claim a JPEG while the content is a shell script, so the server
  // has to look at the bytes to refuse it.
  items.push_back({"profile_image", "#!/bin/sh\necho hi\n", "photo.jpg", "image/jpeg"});
  Reply r = srv.post_form("/api/auth/register", items);
  expect_error(r, 422);
  EXPECT_TRUE(r.body["errors"].contains("profile_image"));
  // This route takes multipart forms; a JSON body is refused for its type with 415 before its
  // fields matter.
  expect_error(srv.post("/api/auth/register", {{"email", "x@ovik.test"}}), 415);
  // Nothing was created by either attempt.
  expect_error(srv.post("/api/auth/login", {{"email", "new@ovik.test"}, {"password", "Secret#123"}}), 401);
}

}  // namespace
}  // namespace ovik::test

namespace ovik::test {
namespace {

// The first five wrong guesses get 401 and the sixth attempt gets 429. That attempt spells the
// e-mail in capitals, so the count must be kept per normalised address.
TEST(AuthTest, RepeatedWrongPasswordsLockThatEmailOnly) {
  Server srv;
  for (int i = 0; i < 5; ++i) {
    expect_error(srv.post("/api/auth/login", {{"email", "sita@ovik.test"}, {"password", "guess" + std::to_string(i)}}), 401);
  }
  // Even the right password waits now; other accounts are not affected.
  expect_error(srv.post("/api/auth/login", {{"email", "SITA@ovik.test"}, {"password", "Learner#2024"}}), 429);
  // login() expects a 200 itself, so this call is the check that another account still works.
  srv.minjun();
  // A success before the limit clears the count.
  for (int i = 0; i < 4; ++i) {
    expect_error(srv.post("/api/auth/login", {{"email", "admin@ovik.test"}, {"password", "nope"}}), 401);
  }
  // Succeeds after four failures, one short of the limit.
  srv.admin();
  expect_error(srv.post("/api/auth/login", {{"email", "admin@ovik.test"}, {"password", "nope"}}), 401);
}

// Simultaneous logins for one e-mail, each on its own connection; gives the statuses.
std::vector<int> logins_at_once(Server& srv, const std::string& email, const std::string& password, int n) {
  // Sized before the threads start, so each thread writes its own element and needs no lock.
  std::vector<int> statuses(n);
  // Counts the threads that are ready to send. Each one spins until the count reaches n, so the
  // requests leave as close together as possible.
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) {
    // `i` is captured by value because the loop changes it while the threads run; the rest is
    // shared by reference and stays alive until the joins below.
    threads.emplace_back([&, i] {
      httplib::Client cli("127.0.0.1", srv.port());
      // Longer than the harness's 10 seconds, since logins for one e-mail may have to wait for
      // each other.
      cli.set_read_timeout(30);
      std::string body = json{{"email", email}, {"password", password}}.dump();
      ++ready;
      while (ready < n) std::this_thread::yield();
      auto r = cli.Post("/api/auth/login", body, "application/json");
      // 0 stands for a request that got no answer, so it can't be mistaken for an HTTP status.
      statuses[i] = r ? r->status : 0;
    });
  }
  for (auto& t : threads) t.join();
  return statuses;
}

// Of 40 wrong guesses exactly 5 are checked and 40 - 5 = 35 are turned away. If checking and
// counting were not done as one step, simultaneous requests could pass before the count rose.
TEST(AuthTest, SimultaneousGuessesGetNoMoreChecksThanTheLimit) {
  Server srv;
  auto statuses = logins_at_once(srv, "sita@ovik.test", "guess#1234", 40);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), 35);
  expect_error(srv.post("/api/auth/login", {{"email", "sita@ovik.test"}, {"password", "Learner#2024"}}), 429);
  // Right passwords at once are not refused: past the limit they wait their turn.
  auto right = logins_at_once(srv, "minjun@ovik.test", "Learner#2024", 16);
  // 16 is well past the limit of 5, so this fails if logins still in progress are counted as
  // failures.
  EXPECT_EQ(std::count(right.begin(), right.end(), 200), 16);
}

TEST(AuthTest, IdleSessionsExpireAndEachUserKeepsABoundedNumber) {
  Server srv;
  auto now = std::chrono::steady_clock::now();
  // Moves the test's time forward and installs a clock that returns it. The store's mutex is held
  // because the server's threads may read the clock, and the lambda keeps a copy of the time, so
  // it stands still until the next call.
  auto advance = [&](std::chrono::steady_clock::duration d) {
    std::lock_guard lock(srv.app().store().mu);
    now += d;
    srv.app().store().clock = [t = now] { return t; };
  };
  // A zero step puts the fixed clock in place before the first login, so the session's times are
  // measured by it.
  advance({});
  Session s = srv.minjun();
  // Three steps of 11 hours end 33 hours after the login, far beyond 12, so the session survives
  // just because each request renews it.
  for (int i = 0; i < 3; ++i) {  // each request keeps it alive for another 12 hours
    advance(std::chrono::hours(11));
    expect_success(srv.get("/api/auth/me", &s));
  }
  // One second more than the idle limit, counted from the last request.
  advance(std::chrono::hours(12) + std::chrono::seconds(1));
  expect_error(srv.get("/api/auth/me", &s), 401);
  expect_success(srv.get("/api/quiz-sets/1/questions", &s));  // counts as a guest where guests may go

  std::vector<Session> many;
  // The one-second steps give each session a different time of last use, so it is clear which is
  // oldest. They add up to 33 seconds, so the idle limit can't be what ends a session here.
  for (int i = 0; i < 33; ++i) {
    advance(std::chrono::seconds(1));
    many.push_back(srv.sita());
  }
  expect_error(srv.get("/api/auth/me", &many[0]), 401);  // the least recently used made room
  // The other 32 sessions must still work, which sets the bound at 32 per user.
  for (std::size_t i = 1; i < many.size(); ++i) expect_success(srv.get("/api/auth/me", &many[i]));
}

}  // namespace
}  // namespace ovik::test
