// Notices: read by everyone, written by administrators with attachments.
#include "support.hpp"

#include <map>
#include <set>
#include <vector>

namespace ovik::test {
namespace {

// Checks the shape of one notice, not its values. ASSERT_ leaves only this helper, so the calling
// test carries on after a failure.
void expect_notice(const json& n) {
  ASSERT_TRUE(n.is_object());
  for (const char* k : {"title", "content", "created_at", "updated_at", "notice_type", "priority", "created_by_name"}) {
    // Text fields may be absent or null but of no other type. contains comes first because reading
    // a missing key from a const json object is undefined.
    EXPECT_TRUE(!n.contains(k) || n[k].is_null() || n[k].is_string()) << k;
  }
  ASSERT_TRUE(n["attachments"].is_array());
  for (const auto& a : n["attachments"]) {
    ASSERT_TRUE(a.is_object());
    EXPECT_TRUE(a["file_size"].is_null() || a["file_size"].is_number_integer());
    for (const char* k : {"file_name", "file_path", "mime_type", "file_type"}) EXPECT_TRUE(a[k].is_string()) << k;
  }
}

TEST(NoticesTest, EveryoneReadsThePagedListNewestFirst) {
  Server srv;
  Reply r = srv.get("/api/notices?page=1&per_page=10&sort_by=created_at&sort_order=DESC");
  expect_success(r);
  const json& data = r.body["data"];
  // ASSERT and not EXPECT, because the code below indexes the fifth notice.
  ASSERT_EQ(data["notices"].size(), 5u);
  for (const auto& n : data["notices"]) expect_notice(n);
  std::vector<int> ids;
  for (const auto& n : data["notices"]) ids.push_back(n["id"].get<int>());
  EXPECT_EQ(ids, (std::vector<int>{5, 4, 3, 2, 1}));
  // The client reads these alternative paging keys.
  EXPECT_EQ(data["pagination"]["total"], 5);
  EXPECT_EQ(data["pagination"]["current_page"], 1);
  EXPECT_EQ(data["pagination"]["last_page"], 1);

  // Attachments are reachable both ways the client asks for them, without a session.
  const json& a = data["notices"][4]["attachments"][0];
  // Newest first, so index 4 is the oldest notice, id 1. Its attachment is fetched by stored path
  // and then by id.
  EXPECT_EQ(a["mime_type"], "application/pdf");
  EXPECT_EQ(srv.get("/api/res/" + a["file_path"].get<std::string>()).status, 200);
  EXPECT_EQ(srv.get("/api/files/" + std::to_string(a["id"].get<int>()) + "/download").status, 200);

  // Five notices at two a page make 3 pages, with one notice on the last.
  Reply paged = srv.get("/api/notices?page=3&per_page=2");
  EXPECT_EQ(paged.body["data"]["notices"].size(), 1u);
  EXPECT_EQ(paged.body["data"]["pagination"]["last_page"], 3);
  EXPECT_EQ(paged.body["data"]["pagination"]["current_page"], 3);
}

TEST(NoticesTest, SearchMatchesTitleOrContentWithPlusForSpace) {
  Server srv;
  // The query goes on the wire as written: the shared test client would send '+' as "%2B".
  httplib::Client raw("127.0.0.1", srv.port());
  raw.set_url_encode(false);
  // Returns the ids found, in list order, so that each search below is a single comparison.
  auto ids = [&](const std::string& query) {
    std::vector<int> out;
    auto r = raw.Get(("/api/notices?page=1&per_page=10&search=" + query).c_str());
    if (!r) {
      // A lambda that returns a vector cannot use ASSERT_, which returns nothing, so the failure
      // is recorded by hand and an empty list handed back.
      ADD_FAILURE() << "request failed";
      return out;
    }
    // Kept in a local: a range-for over a member of a temporary reads freed memory.
    const json body = json::parse(r->body);
    for (const auto& n : body["data"]["notices"]) out.push_back(n["id"].get<int>());
    return out;
  };
  // The plus must be read as a space, or the term would not match the notice's text.
  EXPECT_EQ(ids("chuseok+holiday"), std::vector<int>{2});
  EXPECT_EQ(ids("CHUSEOK"), std::vector<int>{2});
  EXPECT_EQ(ids("bus+240"), std::vector<int>{4});  // in the content only
  EXPECT_EQ(ids("%EC%B6%94%EC%84%9D"), std::vector<int>{2});  // Hangul, percent-encoded
  EXPECT_TRUE(ids("nothing+like+this").empty());
  // The total follows the search too: 0, not the five seeded notices.
  EXPECT_EQ(srv.get("/api/notices?search=zzz").body["data"]["pagination"]["total"], 0);
}

// Guards the seed data itself: the notice screens need a picture gallery and attachments of
// several kinds to show.
TEST(NoticesTest, SeedHasAGalleryAndFilesOfEveryKind) {
  Server srv;
  // A copy, not a reference, because the reply it comes from is gone at the end of this statement.
  const json notices = srv.get("/api/notices").body["data"]["notices"];
  std::map<int, json> byId;
  for (const auto& n : notices) byId[n["id"].get<int>()] = n;
  int images = 0;
  // Each comparison adds 1 or 0, so the sum counts the PNG attachments.
  for (const auto& a : byId[4]["attachments"]) images += a["mime_type"] == "image/png";
  EXPECT_EQ(images, 3);
  EXPECT_EQ(byId[4]["attachments"][3]["file_type"], "txt");
  // A set, so several attachments of one type count once and their order does not matter.
  std::set<std::string> kinds;
  for (const auto& a : byId[5]["attachments"]) kinds.insert(a["mime_type"].get<std::string>());
  EXPECT_EQ(kinds, (std::set<std::string>{"image/png", "application/pdf", "video/mp4"}));
  for (const auto& [id, n] : byId) {
    for (const auto& a : n["attachments"]) {
      // Stricter than expect_notice, which also lets a null size pass: seeded attachments must
      // have a known size, and their files must be there to download.
      EXPECT_TRUE(a["file_size"].is_number_integer()) << a.dump();
      EXPECT_EQ(srv.get("/api/files/" + std::to_string(a["id"].get<int>()) + "/download").status, 200) << a.dump();
    }
  }
}

TEST(NoticesTest, CreateEditAndDeleteWithAttachments) {
  Server srv;
  Session admin = srv.admin();
  // Both files use the same part name, "attachment[]", and the server must keep both, in the order
  // sent.
  Reply created = srv.post_form("/api/notices",
                                {{"title", " Test day moved ", "", ""},
                                 {"content", "See the attached schedule.", "", ""},
                                 {"attachment[]", "%PDF-1.4 schedule", "../../일정 \"new\".pdf", "application/pdf"},
                                 {"attachment[]", tiny_png(), "map.png", "image/png"}},
                                &admin);
  expect_success(created, 201);
  const json& n = created.body["data"];
  expect_notice(n);
  EXPECT_EQ(n["title"], "Test day moved");
  EXPECT_EQ(n["created_by_name"], "Demo Administrator");
  ASSERT_EQ(n["attachments"].size(), 2u);
  const json& pdf = n["attachments"][0];
  EXPECT_EQ(pdf["file_name"], "일정 \"new\".pdf");  // shown as uploaded, but never used as a path
  EXPECT_EQ(pdf["file_path"].get<std::string>().find(".."), std::string::npos);
  // The size is counted in bytes from the content: "%PDF-1.4" is 8, the space 1 and "schedule" 8,
  // which makes 17.
  EXPECT_EQ(pdf["file_size"], 17);
  EXPECT_EQ(srv.get("/api/res/" + pdf["file_path"].get<std::string>()).raw, "%PDF-1.4 schedule");
  std::string id = std::to_string(n["id"].get<int>());
  // The id of the picture, which the edit leaves alone; it is used below to show that the
  // attachment was kept and not stored anew.
  std::string keep_id = std::to_string(n["attachments"][1]["id"].get<int>());

  // One edit removes the PDF and adds an MP3, so 2 - 1 + 1 leaves two attachments: the kept
  // picture first, the new file after it.
  Reply edited = srv.post_form("/api/notices/" + id,
                               {{"title", "Test day moved", "", ""},
                                {"content", "Updated.", "", ""},
                                {"remove_attachment_ids[]", std::to_string(pdf["id"].get<int>()), "", ""},
                                {"attachment[]", "ID3", "briefing.mp3", "audio/mpeg"}},
                               &admin);
  expect_success(edited);
  const json& e = edited.body["data"]["attachments"];
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(std::to_string(e[0]["id"].get<int>()), keep_id);
  EXPECT_EQ(e[1]["file_type"], "mp3");
  // Removing an attachment also takes away its stored file, not just its entry in the notice.
  EXPECT_EQ(srv.get("/api/res/" + pdf["file_path"].get<std::string>()).status, 404);

  // A refused removal list must leave the notice in place, as the delete that follows still has to
  // succeed.
  expect_error(srv.post_form("/api/notices/" + id, {{"title", "T", "", ""}, {"remove_attachment_ids[]", "1,999", "", ""}}, &admin), 422);
  expect_success(srv.del("/api/notices/" + id, &admin));
  expect_error(srv.del("/api/notices/" + id, &admin), 404);
  // Back to the five seeded notices once the created one is deleted.
  EXPECT_EQ(srv.get("/api/notices").body["data"]["pagination"]["total"], 5);
}

// 401 means that there is no session, 403 that the session may not do this. The form is valid
// throughout the first checks, so only the caller's rights can cause the refusal.
TEST(NoticesTest, OnlyAdministratorsWriteAndInputIsChecked) {
  Server srv;
  Session learner = srv.minjun(), admin = srv.admin();
  httplib::MultipartFormDataItems ok = {{"title", "Hello", "", ""}, {"content", "World", "", ""}};
  expect_error(srv.post_form("/api/notices", ok), 401);
  expect_error(srv.post_form("/api/notices", ok, &learner), 403);
  expect_error(srv.del("/api/notices/1", &learner), 403);
  expect_error(srv.post_form("/api/notices/1", ok, &learner), 403);
  expect_error(srv.del("/api/notices/1"), 401);
  // An administrator's session without its CSRF token changes nothing.
  Session no_csrf = admin;
  no_csrf.csrf.clear();
  expect_error(srv.post_form("/api/notices", ok, &no_csrf), 403);
  expect_error(srv.del("/api/notices/1", &no_csrf), 403);
  expect_error(srv.post_form("/api/notices", {{"content", "no title", "", ""}}, &admin), 422);
  expect_error(srv.post_form("/api/notices", {{"title", "T", "", ""}, {"priority", "urgent", "", ""}}, &admin), 422);
  // An attachment without content is refused, like an empty file in the catalogue upload.
  expect_error(srv.post_form("/api/notices", {{"title", "T", "", ""}, {"attachment[]", "", "empty.pdf", "application/pdf"}}, &admin), 422);
  // The same route takes multipart forms only; a JSON body gets 415 before its fields matter.
  expect_error(srv.post("/api/notices", {{"title", "T"}}, &admin), 415);
  expect_error(srv.post_form("/api/notices/99", ok, &admin), 404);
  // The count is unchanged, so none of the refused requests added or deleted a notice.
  EXPECT_EQ(srv.get("/api/notices").body["data"]["pagination"]["total"], 5);
}

}  // namespace
}  // namespace ovik::test
