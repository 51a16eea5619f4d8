// The administrator's user management.
#include "support.hpp"

namespace ovik::test {
namespace {

std::vector<std::string> emails(const Reply& r) {
  std::vector<std::string> out;
  for (const auto& u : r.body["data"]["users"]) out.push_back(u["email"]);
  return out;
}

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
  EXPECT_EQ(all.body["data"]["pagination"]["last_page"], 1);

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
  expect_error(srv.get("/api/users?role=owner", &admin), 422);
}

TEST(UsersTest, EditChangesProfileAndOptionallyPassword) {
  Server srv;
  Session admin = srv.admin();
  Session sita = srv.sita();
  Reply r = srv.put_json("/api/users/3", {{"full_name", "Sita G."}, {"phone", "0109999999"}, {"email", "sita.g@ovik.test"}}, &admin);
  expect_success(r);
  EXPECT_EQ(r.body["data"]["full_name"], "Sita G.");
  EXPECT_EQ(r.body["data"]["email"], "sita.g@ovik.test");
  expect_success(srv.get("/api/auth/me", &sita));  // no password change: the session stays

  Reply pw = srv.put_json("/api/users/3",
                          {{"full_name", "Sita G."}, {"phone", "0109999999"}, {"email", "sita.g@ovik.test"},
                           {"password", "Changed#2025"}},
                          &admin);
  expect_success(pw);
  expect_error(srv.get("/api/auth/me", &sita), 401);  // a new password ends the old sessions
  srv.login("sita.g@ovik.test", "Changed#2025");

  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "admin@ovik.test"}}, &admin), 409);
  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "bad"}}, &admin), 422);
  expect_error(srv.put_json("/api/users/3", {{"full_name", "X Y"}, {"email", "a@b.co"}, {"password", "weak"}}, &admin), 422);
  expect_error(srv.put_json("/api/users/99", {{"full_name", "X Y"}, {"email", "a@b.co"}}, &admin), 404);
}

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
  expect_error(srv.post("/api/admin/grant", {{"user_id", "two"}}, &admin), 422);
  expect_error(srv.post("/api/admin/grant", {{"user_id", 42}}, &admin), 404);

  expect_error(srv.post("/api/admin/change-password", {{"user_id", 2}, {"new_password", "short"}}, &admin), 422);
  expect_success(srv.post("/api/admin/change-password", {{"user_id", 2}, {"new_password", "Fresh#2025x"}}, &admin));
  expect_error(srv.get("/api/auth/me", &minjun), 401);
  expect_success(srv.get("/api/auth/me", &admin));
  Session again = srv.login("minjun@ovik.test", "Fresh#2025x");

  expect_error(srv.del("/api/users/1", &admin), 422);  // not oneself
  expect_success(srv.del("/api/users/2", &admin));
  expect_error(srv.get("/api/auth/me", &again), 401);
  expect_error(srv.post("/api/auth/login", {{"email", "minjun@ovik.test"}, {"password", "Fresh#2025x"}}), 401);
  expect_error(srv.del("/api/users/2", &admin), 404);
}

}  // namespace
}  // namespace ovik::test
