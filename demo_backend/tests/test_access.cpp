// A learner's granted and not-granted content, and grant changes.
#include "support.hpp"

#include <set>

namespace ovik::test {
namespace {

// Uses a page size of 20 so that each list fits on one page and the id sets can be compared whole.
TEST(AccessTest, ListsSplitContentByWhatTheLearnerMayOpen) {
  Server srv;
  Session s = srv.minjun();
  std::string base = "/api/admin/users/2/";
  Reply gf = srv.get(base + "files/granted?page=1&per_page=20&status=active", &s);
  Reply nf = srv.get(base + "files/not-granted?page=1&per_page=20&status=active", &s);
  Reply gq = srv.get(base + "quiz-sets/granted?page=1&per_page=20&status=published", &s);
  Reply nq = srv.get(base + "quiz-sets/not-granted?page=1&per_page=20&status=published", &s);
  // Points at the four replies so that the loop does not copy them.
  for (const Reply* r : {&gf, &nf, &gq, &nq}) {
    expect_success(*r);
    expect_access_page(r->body["data"]["pagination"]);
  }
  // These loops pass on an empty list; the exact id sets below are what prove that there were
  // records to check.
  for (const auto& f : gf.body["data"]["files"]) expect_granted_file(f);
  for (const auto& f : nf.body["data"]["files"]) expect_granted_file(f);
  for (const auto& q : gq.body["data"]["quiz_sets"]) expect_granted_quiz_set(q);
  for (const auto& q : nq.body["data"]["quiz_sets"]) expect_granted_quiz_set(q);

  // Free files plus the private file 5 granted to Min-jun; inactive file 9 is filtered out.
  EXPECT_EQ(ids(gf.body["data"]["files"]), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 10}));
  // Together with the granted set this accounts for files 1 to 11 except the inactive 9, with no
  // id in both lists.
  EXPECT_EQ(ids(nf.body["data"]["files"]), (std::set<int>{8, 11}));
  EXPECT_EQ(ids(gq.body["data"]["quiz_sets"]), (std::set<int>{1, 2, 3, 4, 7}));
  // Quiz set 6 is in neither list when the filter is status=published.
  EXPECT_EQ(ids(nq.body["data"]["quiz_sets"]), (std::set<int>{5}));

  // Sita holds the opposite private grants.
  Session sita = srv.sita();
  Reply sf = srv.get("/api/admin/users/3/files/not-granted?status=active", &sita);
  // Files 8 and 11, locked for user 2 above, are missing from this list, while file 5 has moved
  // into it.
  EXPECT_EQ(ids(sf.body["data"]["files"]), (std::set<int>{5}));
}

// User 2 has 8 granted files, so pages of 3 hold 3, 3 and 2 records and total_pages is 8 / 3
// rounded up, which is 3.
TEST(AccessTest, PagingBlockFollowsTheRequestedPage) {
  Server srv;
  Session s = srv.minjun();
  std::set<int> seen;
  int page = 1;
  // The bound of 10 stops the loop if has_next_page never turns false; `page` would then end at 10
  // and fail the check after the loop.
  for (; page < 10; ++page) {
    Reply r = srv.get("/api/admin/users/2/files/granted?page=" + std::to_string(page) + "&per_page=3&status=active", &s);
    const json& p = r.body["data"]["pagination"];
    EXPECT_EQ(p["page"], page);
    EXPECT_EQ(p["total_items"], 8);
    EXPECT_EQ(p["total_pages"], 3);
    EXPECT_EQ(p["has_prev_page"], page > 1);
    // insert() reports false for an id already seen, which catches a record that appears on two
    // pages.
    for (int id : ids(r.body["data"]["files"])) EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
    if (!p["has_next_page"].get<bool>()) break;
  }
  EXPECT_EQ(page, 3);
  EXPECT_EQ(seen.size(), 8u);
}

TEST(AccessTest, GrantAndRevokeMoveItemsBetweenTheLists) {
  Server srv;
  Session admin = srv.admin(), sita = srv.sita();
  // Asks the server again on each call, with the learner's own session, so it shows the effect of
  // the change just made.
  auto granted_quiz_sets = [&] {
    return ids(srv.get("/api/admin/users/3/quiz-sets/granted?status=published", &sita).body["data"]["quiz_sets"]);
  };
  EXPECT_FALSE(granted_quiz_sets().count(5));
  expect_error(srv.get("/api/quiz-sets/5/questions", &sita), 403);

  // One body serves for both directions: the revoke below changes its action and keeps the same
  // user and item.
  json grant = {{"user_id", 3}, {"item_id", 5}, {"item_type", "quiz_set"}, {"action", "grant"}};
  expect_success(srv.post("/api/access/grant", grant, &admin));
  EXPECT_TRUE(granted_quiz_sets().count(5));
  expect_success(srv.get("/api/quiz-sets/5/questions", &sita));

  grant["action"] = "revoke";
  expect_success(srv.post("/api/access/grant", grant, &admin));
  EXPECT_FALSE(granted_quiz_sets().count(5));
  expect_error(srv.post("/api/access/grant", grant, &admin), 404);  // nothing left to revoke

  json bad = {{"user_id", 3}, {"item_id", 5}, {"item_type", "folder"}, {"action", "grant"}};
  expect_error(srv.post("/api/access/grant", bad, &admin), 422);
  // The type is made valid again first, so this refusal comes from the item. 404 is an item id
  // here; the expected status is 422.
  bad["item_type"] = "file";
  bad["item_id"] = 404;
  expect_error(srv.post("/api/access/grant", bad, &admin), 422);
}

// File 3 starts among the files user 2 may open. Type "all" opens it to guests, and "private" then
// shuts out user 2, who holds no grant for it.
TEST(AccessTest, AccessTypeChangesDecideWhoSeesAFile) {
  Server srv;
  Session admin = srv.admin();
  expect_error(srv.get("/api/files/3/download"), 401);
  expect_success(srv.post("/api/admin/files/3/access-type", {{"access_type", "all"}}, &admin));
  // Checks the status alone, since a download answers with the file and not with the JSON layout
  // that expect_success() wants.
  EXPECT_EQ(srv.get("/api/files/3/download").status, 200);
  expect_success(srv.post("/api/admin/files/3/access-type", {{"access_type", "private"}}, &admin));
  Session minjun = srv.minjun();
  expect_error(srv.get("/api/files/3/download", &minjun), 403);
  expect_error(srv.post("/api/admin/files/3/access-type", {{"access_type", "friends"}}, &admin), 422);
}


// Set 5 is private at first and user 3 has no grant for it. Type "logged_in" puts it on the
// granted list without a grant, and going back to "private" takes it off again.
TEST(AccessTest, QuizSetAccessTypeDecidesWhoSeesIt) {
  Server srv;
  Session admin = srv.admin(), sita = srv.sita();
  auto granted = [&] {
    return ids(srv.get("/api/admin/users/3/quiz-sets/granted?status=published", &sita).body["data"]["quiz_sets"]);
  };
  EXPECT_FALSE(granted().count(5));
  Reply r = srv.post("/api/admin/quiz-sets/5/access-type", {{"access_type", "logged_in"}}, &admin);
  expect_success(r);
  EXPECT_TRUE(granted().count(5));
  expect_success(srv.post("/api/admin/quiz-sets/5/access-type", {{"access_type", "private"}}, &admin));
  EXPECT_FALSE(granted().count(5));
  expect_error(srv.post("/api/admin/quiz-sets/5/access-type", {{"access_type", "public"}}, &admin), 422);
  // The type is valid here, so the 404 comes from the unknown set in the path. An unknown item in
  // the body of a grant gives 422 instead.
  expect_error(srv.post("/api/admin/quiz-sets/999/access-type", {{"access_type", "all"}}, &admin), 404);
}

// The grant, revoke and access-type changes refuse a learner with the backend's message.
TEST(AccessTest, LearnerIsRefusedEveryChange) {
  Server srv;
  Session learner = srv.sita();
  // The elements of a braced list are evaluated in order, so the four requests have been sent
  // before the first is checked. They carry the learner's cookie and token, which leaves the role
  // as the ground for refusal.
  std::vector<Reply> refused = {
      srv.post("/api/access/grant", {{"user_id", 3}, {"item_id", 5}, {"item_type", "quiz_set"}, {"action", "grant"}},
               &learner),
      srv.post("/api/access/grant", {{"user_id", 3}, {"item_id", 8}, {"item_type", "file"}, {"action", "revoke"}},
               &learner),
      srv.post("/api/admin/files/8/access-type", {{"access_type", "all"}}, &learner),
      srv.post("/api/admin/quiz-sets/5/access-type", {{"access_type", "all"}}, &learner),
  };
  for (const Reply& r : refused) {
    expect_error(r, 403);
    // The exact text tells this refusal apart from a 403 given for another reason.
    EXPECT_EQ(r.body["message"], "Administrator access required");
  }
  // A refusal must also leave the data alone: set 5 from the first request is still not granted.
  EXPECT_FALSE(ids(srv.get("/api/admin/users/3/quiz-sets/granted?status=published", &learner)
                       .body["data"]["quiz_sets"])
                   .count(5));
}

// Covers the order of refusals: 401 without a session, 403 for another user's list, 404 when an
// administrator names an unknown user, and 422 for an unknown status even on one's own list.
TEST(AccessTest, LearnerReadsOnlyTheirOwnLists) {
  Server srv;
  Session minjun = srv.minjun();
  expect_error(srv.get("/api/admin/users/3/files/granted?status=active", &minjun), 403);
  expect_error(srv.get("/api/admin/users/2/files/granted?status=active"), 401);
  Session admin = srv.admin();
  expect_success(srv.get("/api/admin/users/3/quiz-sets/not-granted?status=published", &admin));
  expect_error(srv.get("/api/admin/users/99/files/granted", &admin), 404);
  expect_error(srv.get("/api/admin/users/2/files/granted?status=archived", &minjun), 422);
}

TEST(AccessTest, LearnerDownloadsWhatTheListsGrantByItsPath) {
  Server srv;
  Session minjun = srv.minjun();
  // The folder page downloads {base}/api/<file_path> with the session.
  Reply granted = srv.get("/api/admin/users/2/files/granted?page=1&per_page=20&status=active", &minjun);
  Reply locked = srv.get("/api/admin/users/2/files/not-granted?page=1&per_page=20&status=active", &minjun);
  // Without these two checks an empty list would let the loops below pass without a single
  // download.
  ASSERT_FALSE(granted.body["data"]["files"].empty());
  ASSERT_FALSE(locked.body["data"]["files"].empty());
  for (const auto& f : granted.body["data"]["files"]) {
    // Adds the file's name to failures inside this iteration.
    SCOPED_TRACE(f["name"].get<std::string>());
    EXPECT_EQ(srv.get("/api/" + f["file_path"].get<std::string>(), &minjun).status, 200);
  }
  for (const auto& f : locked.body["data"]["files"]) {
    SCOPED_TRACE(f["name"].get<std::string>());
    expect_error(srv.get("/api/" + f["file_path"].get<std::string>(), &minjun), 403);
    // The same locked file gives 401 to a guest and 403 to a learner who is logged in without a
    // grant.
    expect_error(srv.get("/api/" + f["file_path"].get<std::string>()), 401);
  }
}

}  // namespace
}  // namespace ovik::test
