// The administrator's user management.
#include "support.hpp"

namespace ovik::test {
namespace {

// Keeps the order of the answer, so comparing the result with a list checks sorting and paging as
// well as who is in it.
std::vector<std::string> emails(const Reply& r) {
  std::vector<std::string> out;
  for (const auto& u : r.body["data"]["users"]) out.push_back(u["email"]);
  return out;
}

// First checks the whole list with its paging block, then runs a table of queries against the same
// unchanged server, so each expected list draws on the same three accounts.
TEST(UsersTest, ListPagesSearchesAndFiltersByRole) {
  Server srv;
  Session admin = srv.admin();
  Reply all = srv.get("/api/users?page=1&per_page=8&sort_by=created_at&sort_order=DESC", &admin);
  expect_success(all);
  for (const auto& u : all.body["data"]["users"]) {
    expect_user_record(u);
    EXPECT_FALSE(u.contains("password_hash"));
  }
  EXPECT_EQ(emails(all), (std::vector<std::string>{"sita@ovik.test", "minjun@ovik.test", "admin@ovik.test"}));
  // Three users at eight per page fit on one page.
  EXPECT_EQ(all.body["data"]["pagination"]["last_page"], 1);

  // The rows cover each filter alone and combined. "GURUNG" occurs in no expected email, so the
  // search must look at more than the address, and "kim" with the admin role gives an empty list
  // because both conditions must hold. With two rows per page, page 1 takes sita and minjun and
  // page 2 is left with admin; that row names no sort order, so it also pins the default one.
  struct Case {
    std::string query;
    std::vector<std::string> expected;
  } cases[] = {{"role=admin", {"admin@ovik.test"}},
               {"role=user", {"sita@ovik.test", "minjun@ovik.test"}},
               {"search=GURUNG", {"sita@ovik.test"}},
               {"search=minjun@", {"minjun@ovik.test"}},
               {"search=0103456789", {"sita@ovik.test"}},
               {"search=kim&role=admin", {}},
               {"page=2&per_page=2", {"admin@ovik.test"}}};
  for (const auto& c : cases) {
    EXPECT_EQ(emails(srv.get("/api/users?" + c.query, &admin)), c.expected) << c.query;
  }
  // An unknown role is an error, not a filter that matches nobody.
  expect_error(srv.get("/api/users?role=owner", &admin), 422);
}

// User 3 is sita, whose own session is kept open beside the administrator's to see which edits end
// it. The refused edits come last, after the login with the new address and password.
TEST(UsersTest, EditChangesProfileAndOptionallyPassword) {
  Server srv;
  Session admin = srv.admin();
  Session sita = srv.sita();
  Reply r = srv.put_json("/api/users/3", {{"full_name", "Sita G."}, {"phone", "0109999999"}, {"email", "sita.g@ovik.test"}}, &admin);
  expect_success(r);
  EXPECT_EQ(r.body["data"]["full_name"], "Sita G.");
  EXPECT_EQ(r.body["data"]["email"], "sita.g@ovik.test");
  expect_success(srv.get("/api/auth/me", &sita));  // no password change: the session stays

  // Sends the address user 3 already has since the first edit, so the check for taken addresses
  // must not count the edited user's own.
  Reply pw = srv.put_json("/api/users/3",
                          {{"full_name", "Sita G."}, {"phone", "0109999999"}, {"email", "sita.g@ovik.test"},
                           {"password", "Changed#2025"}},
                          &admin);
  expect_success(pw);
  expect_error(srv.get("/api/auth/me", &sita), 401);  // a new password ends the old sessions
  srv.login("sita.g@ovik.test", "Changed#2025");

  // Four refusals: an address held by another account, a malformed address, a weak password and an
  // unknown id. The bodies leave out the phone, yet 409 and 404 are expected, so its absence must
  // not be refused first.
  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "admin@ovik.test"}}, &admin), 409);
  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "bad"}}, &admin), 422);
  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "a@b.co"}, {"password", "weak"}}, &admin), 422);
  expect_error(srv.put_json("/api/users/99", {{"full_name", "X Y"}, {"email", "a@b.co"}}, &admin), 404);
}

// The steps share one server and depend on their order: minjun (user 2) gains and loses the role,
// gets a new password and is then deleted. The same session is used until the password change, so
// the earlier switches between 403 and 200 come from the role alone.
TEST(UsersTest, RolesPasswordsAndDeletion) {
  Server srv;
  Session admin = srv.admin();
  Session minjun = srv.minjun();
  expect_error(srv.get("/api/users", &minjun), 403);
  expect_success(srv.post("/api/admin/grant", {{"user_id", 2}}, &admin));
  expect_success(srv.get("/api/users", &minjun));  // the role is read per request
  expect_success(srv.post("/api/admin/revoke", {{"user_id", "2"}}, &admin));  // the id comes as text here
  expect_error(srv.get("/api/users", &minjun), 403);
  expect_error(srv.post("/api/admin/revoke", {{"user_id", "1"}}, &admin), 422);  // not oneself
  // Text that is not a number is invalid input (422), while 42 is well formed but names nobody
  // (404).
  expect_error(srv.post("/api/admin/grant", {{"user_id", "two"}}, &admin), 422);
  expect_error(srv.post("/api/admin/grant", {{"user_id", 42}}, &admin), 404);

  expect_error(srv.post("/api/admin/change-password", {{"user_id", 2}, {"new_password", "short"}}, &admin), 422);
  expect_success(srv.post("/api/admin/change-password", {{"user_id", 2}, {"new_password", "Fresh#2025x"}}, &admin));
  expect_error(srv.get("/api/auth/me", &minjun), 401);
  // Setting another user's password must leave the administrator's own session alone.
  expect_success(srv.get("/api/auth/me", &admin));
  // The password change ended the first session, so a new one is opened for the deletion below to
  // end.
  Session again = srv.login("minjun@ovik.test", "Fresh#2025x");

  expect_error(srv.del("/api/users/1", &admin), 422);  // not oneself
  expect_success(srv.del("/api/users/2", &admin));
  expect_error(srv.get("/api/auth/me", &again), 401);
  // The same credentials worked before the deletion; a deleted account now answers 401, the status
  // of a failed login, rather than 404.
  expect_error(srv.post("/api/auth/login", {{"email", "minjun@ovik.test"}, {"password", "Fresh#2025x"}}), 401);
  expect_error(srv.del("/api/users/2", &admin), 404);
}


// An administrator adds a user through the registration form while logged in; the new
// learner shows at the top of the list.
TEST(UsersTest, AdminAddsUserThroughRegistration) {
  Server srv;
  Session admin = srv.admin();
  // Each item holds name, content, file name and content type; the empty last two mark plain text
  // fields, and only the image is sent as a file.
  httplib::MultipartFormDataItems form = {{"full_name", "Mina Park", "", ""},
                                          {"email", "mina@ovik.test", "", ""},
                                          {"phone", "0101112222", "", ""},
                                          {"password", " Pa55word! ", "", ""},
                                          {"profile_image", tiny_png(), "compressed_1.jpg", "image/jpeg"}};
  // The administrator's session goes along, yet the new account must still get the plain user
  // role.
  Reply r = srv.post_form("/api/auth/register", form, &admin);
  expect_success(r, 201);
  EXPECT_EQ(r.body["data"]["role"], "user");
  Reply list = srv.get("/api/users?page=1&per_page=8&sort_by=created_at&sort_order=DESC&role=user", &admin);
  // Newest first puts the account just created at the front.
  EXPECT_EQ(emails(list).front(), "mina@ovik.test");
  expect_user_record(list.body["data"]["users"][0]);
  srv.login("mina@ovik.test", " Pa55word! ");  // the password is kept exactly as typed
  // The unchanged form fails the second time because its address is now taken.
  expect_error(srv.post_form("/api/auth/register", form, &admin), 409);
}

// Every user route refuses a learner with the backend's message, and a session without its
// CSRF token; nothing changes.
TEST(UsersTest, LearnerIsRefusedEveryUserRoute) {
  Server srv;
  Session admin = srv.admin();
  Session learner = srv.minjun();
  json edit = {{"full_name", "Hacked"}, {"phone", "0100000000"}, {"email", "hacked@ovik.test"}};
  // The requests are sent in this order while the list is built, before any answer is checked.
  // Their ids and values are well formed, so a 403 shows that the role is checked and not that the
  // input was bad.
  std::vector<Reply> refused = {
      srv.get("/api/users?page=1&per_page=8", &learner),
      srv.put_json("/api/users/3", edit, &learner),
      srv.del("/api/users/3", &learner),
      srv.post("/api/admin/grant", {{"user_id", 2}}, &learner),
      srv.post("/api/admin/revoke", {{"user_id", "1"}}, &learner),
      srv.post("/api/admin/change-password", {{"user_id", 3}, {"new_password", "Hacked#123"}}, &learner),
  };
  for (const Reply& r : refused) {
    expect_error(r, 403);
    EXPECT_EQ(r.body["message"], "Administrator access required");
  }
  // Takes the administrator's cookie but an empty token, so the role cannot be the reason for the
  // 403.
  Session no_token{admin.cookie, "", {}};
  expect_error(srv.put_json("/api/users/3", edit, &no_token), 403);
  // Finding the old address shows that neither edit went through and that the user was not
  // deleted; the login below shows that the password was not changed either.
  Reply sita = srv.get("/api/users?search=sita", &admin);
  EXPECT_EQ(emails(sita), (std::vector<std::string>{"sita@ovik.test"}));
  srv.login("sita@ovik.test", "Learner#2024");
}

}  // namespace
}  // namespace ovik::test
