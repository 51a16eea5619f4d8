// The guest's content lists.
#include "support.hpp"

#include <set>

namespace ovik::test {
namespace {

// One page of 20 holds the whole answer, so the ids can be compared as a complete set; a second
// request with a smaller page then checks the split.
TEST(PublicTest, FoldersListOnlyThoseWithPublicContent) {
  Server srv;
  Reply r = srv.get("/api/public/folders?page=1&per_page=20");
  expect_success(r);
  const json& data = r.body["data"];
  for (const auto& f : data["folders"]) expect_public_folder(f);
  EXPECT_EQ(ids(data["folders"]), (std::set<int>{1, 2, 3}));  // Grammar and Workplace Korean hold nothing public
  const json& p = data["pagination"];
  EXPECT_EQ(p["current_page"], 1);
  EXPECT_EQ(p["last_page"], 1);
  EXPECT_EQ(p["total"], 3);
  // The order of the list is not assumed, so folder 1 is searched for. The set comparison above
  // has already required it, so this check cannot be skipped unnoticed.
  for (const auto& f : data["folders"]) {
    if (f["id"] == 1) {
      EXPECT_EQ(f["file_count"], 2);  // the logged-in-only answer sheet is not counted
    }
  }
  // Three folders at two a page make two pages, and the last one holds the single folder left
  // over.
  Reply p2 = srv.get("/api/public/folders?page=2&per_page=2");
  EXPECT_EQ(p2.body["data"]["folders"].size(), 1u);
  EXPECT_EQ(p2.body["data"]["pagination"]["current_page"], 2);
  EXPECT_EQ(p2.body["data"]["pagination"]["last_page"], 2);
}

TEST(PublicTest, FolderFilesAndQuizSetsAreOnlyThePublicOnes) {
  Server srv;
  // Folders 4 and 5 exist but hold nothing public: they must answer with success and empty lists,
  // while an unknown folder such as 99 answers 404.
  struct Case {
    int folder;
    std::set<int> files, quiz_sets;
  } cases[] = {{1, {1, 2}, {1}}, {2, {4}, {2}}, {3, {7}, {}}, {4, {}, {}}, {5, {}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string base = "/api/public/folder/" + std::to_string(c.folder);
    Reply files = srv.get(base + "/files?page=1&per_page=20");
    Reply quizzes = srv.get(base + "/quiz-sets?page=1&per_page=20");
    expect_success(files);
    expect_success(quizzes);
    for (const Reply* r : {&files, &quizzes}) {
      expect_public_folder(r->body["data"]["folder"]);
      expect_access_page(r->body["data"]["pagination"]);
      // No next page means the lists below are complete, which the comparison with the expected
      // ids relies on.
      EXPECT_EQ(r->body["data"]["pagination"]["has_next_page"], false);
    }
    for (const auto& f : files.body["data"]["files"]) {
      expect_public_file(f);
      EXPECT_EQ(f["access_type"], "all");
      EXPECT_EQ(f["status"], "active");
      // The guest downloads through {base}/api/<file_path>, without any session.
      EXPECT_EQ(srv.get("/api/" + f["file_path"].get<std::string>()).status, 200);
    }
    for (const auto& q : quizzes.body["data"]["quiz_sets"]) expect_public_quiz_set(q);
    EXPECT_EQ(ids(files.body["data"]["files"]), c.files);
    EXPECT_EQ(ids(quizzes.body["data"]["quiz_sets"]), c.quiz_sets);
  }
  expect_error(srv.get("/api/public/folder/99/files"), 404);
  expect_error(srv.get("/api/public/folder/99/quiz-sets"), 404);
}

// Folder 1 has two public files, so at one a page the first page must announce another and the
// second must end the list.
TEST(PublicTest, FilePagingFollowsHasNextPage) {
  Server srv;
  Reply p1 = srv.get("/api/public/folder/1/files?page=1&per_page=1");
  Reply p2 = srv.get("/api/public/folder/1/files?page=2&per_page=1");
  EXPECT_EQ(p1.body["data"]["pagination"]["has_next_page"], true);
  EXPECT_EQ(p1.body["data"]["pagination"]["total_items"], 2);
  EXPECT_EQ(p2.body["data"]["pagination"]["has_next_page"], false);
  EXPECT_NE(p1.body["data"]["files"][0]["id"], p2.body["data"]["files"][0]["id"]);
}

TEST(PublicTest, PublicQuizSetsCarryTheirNameAsTitle) {
  Server srv;
  Reply r = srv.get("/api/public/folder/2/quiz-sets?page=1&per_page=20");
  // A fatal check, because the next line takes entry 0.
  ASSERT_EQ(r.body["data"]["quiz_sets"].size(), 1u);
  const json& q = r.body["data"]["quiz_sets"][0];
  EXPECT_EQ(q["title"], "Listening Mock Test 1");
  EXPECT_EQ(q["question_count"], 4);
}

}  // namespace
}  // namespace ovik::test
