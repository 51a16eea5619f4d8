// Notices: read by everyone, written by administrators with attachments.
#include "support.hpp"

namespace ovik::test {
namespace {

void expect_notice(const json& n) {
  ASSERT_TRUE(n.is_object());
  for (const char* k : {"title", "content", "created_at", "updated_at", "notice_type", "priority", "created_by_name"}) {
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
  ASSERT_EQ(data["notices"].size(), 3u);
  for (const auto& n : data["notices"]) expect_notice(n);
  EXPECT_EQ(data["notices"][0]["id"], 3);
  EXPECT_EQ(data["pagination"]["total"], 3);
  EXPECT_EQ(data["pagination"]["last_page"], 1);

  // Attachments are reachable both ways the client asks for them, without a session.
  const json& a = data["notices"][2]["attachments"][0];
  EXPECT_EQ(a["mime_type"], "application/pdf");
  EXPECT_EQ(srv.get("/api/res/" + a["file_path"].get<std::string>()).status, 200);
  EXPECT_EQ(srv.get("/api/files/" + std::to_string(a["id"].get<int>()) + "/download").status, 200);

  Reply search = srv.get("/api/notices?search=chuseok");
  ASSERT_EQ(search.body["data"]["notices"].size(), 1u);
  EXPECT_EQ(search.body["data"]["notices"][0]["id"], 2);
  Reply paged = srv.get("/api/notices?page=2&per_page=2");
  EXPECT_EQ(paged.body["data"]["notices"].size(), 1u);
  EXPECT_EQ(paged.body["data"]["pagination"]["last_page"], 2);
}

TEST(NoticesTest, CreateEditAndDeleteWithAttachments) {
  Server srv;
  Session admin = srv.admin();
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
  EXPECT_EQ(pdf["file_size"], 17);
  EXPECT_EQ(srv.get("/api/res/" + pdf["file_path"].get<std::string>()).raw, "%PDF-1.4 schedule");
  std::string id = std::to_string(n["id"].get<int>());
  std::string keep_id = std::to_string(n["attachments"][1]["id"].get<int>());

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
  EXPECT_EQ(srv.get("/api/res/" + pdf["file_path"].get<std::string>()).status, 404);

  expect_error(srv.post_form("/api/notices/" + id, {{"title", "T", "", ""}, {"remove_attachment_ids[]", "1,999", "", ""}}, &admin), 422);
  expect_success(srv.del("/api/notices/" + id, &admin));
  expect_error(srv.del("/api/notices/" + id, &admin), 404);
  EXPECT_EQ(srv.get("/api/notices").body["data"]["pagination"]["total"], 3);
}

TEST(NoticesTest, OnlyAdministratorsWriteAndInputIsChecked) {
  Server srv;
  Session learner = srv.minjun(), admin = srv.admin();
  httplib::MultipartFormDataItems ok = {{"title", "Hello", "", ""}, {"content", "World", "", ""}};
  expect_error(srv.post_form("/api/notices", ok), 401);
  expect_error(srv.post_form("/api/notices", ok, &learner), 403);
  expect_error(srv.del("/api/notices/1", &learner), 403);
  expect_error(srv.post_form("/api/notices", {{"content", "no title", "", ""}}, &admin), 422);
  expect_error(srv.post_form("/api/notices", {{"title", "T", "", ""}, {"priority", "urgent", "", ""}}, &admin), 422);
  expect_error(srv.post_form("/api/notices", {{"title", "T", "", ""}, {"attachment[]", "", "empty.pdf", "application/pdf"}}, &admin), 422);
  expect_error(srv.post("/api/notices", {{"title", "T"}}, &admin), 415);
  expect_error(srv.post_form("/api/notices/99", ok, &admin), 404);
  EXPECT_EQ(srv.get("/api/notices").body["data"]["pagination"]["total"], 3);
}

}  // namespace
}  // namespace ovik::test
