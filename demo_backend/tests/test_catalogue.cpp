// Folders, files and quiz sets as the library screens list and change them.
#include "support.hpp"

namespace ovik::test {
namespace {

// Collects the "name" of each item in list order, so one comparison against a vector checks
// content, order and count together. A name that is not a string makes get throw, which fails the
// test.
std::vector<std::string> names(const json& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item["name"].get<std::string>());
  return out;
}

// The expected numbers follow from five seeded folders at two a page: 5 / 2 rounds up to 3 pages,
// and page 3 holds the one folder left over. Newest first puts "EPS-TOPIK Reading", the oldest, on
// that last page.
TEST(CatalogueTest, FolderListPagesNewestFirstWithItsPaginationBlock) {
  Server srv;
  Session s = srv.minjun();
  Reply p1 = srv.get("/api/folders?page=1&per_page=2&sort_by=created_at&sort_order=DESC", &s);
  expect_success(p1);
  // A reference into p1.body, so p1 must stay alive and unchanged while it is used. That is why
  // later replies get variables of their own.
  const json& data = p1.body["data"];
  for (const auto& f : data["folders"]) expect_folder_record(f);
  EXPECT_EQ(names(data["folders"]), (std::vector<std::string>{"Workplace Korean", "Grammar"}));
  EXPECT_EQ(data["pagination"]["current_page"], 1);
  EXPECT_EQ(data["pagination"]["last_page"], 3);
  EXPECT_EQ(data["pagination"]["total"], 5);

  Reply p3 = srv.get("/api/folders?page=3&per_page=2&sort_by=created_at&sort_order=DESC", &s);
  EXPECT_EQ(names(p3.body["data"]["folders"]), (std::vector<std::string>{"EPS-TOPIK Reading"}));
  EXPECT_EQ(p3.body["data"]["pagination"]["current_page"], 3);
  // A page beyond the last is not an error: the reply succeeds with an empty list, and the total
  // still counts all five folders.
  Reply past = srv.get("/api/folders?page=9&per_page=2", &s);
  expect_success(past);
  EXPECT_TRUE(past.body["data"]["folders"].empty());
  EXPECT_EQ(past.body["data"]["pagination"]["total"], 5);

  // The sort order is given in lower case here and in upper case above, so both spellings have to
  // be accepted.
  Reply by_name = srv.get("/api/folders?per_page=10&sort_by=name&sort_order=asc", &s);
  EXPECT_EQ(names(by_name.body["data"]["folders"]).front(), "EPS-TOPIK Reading");
}

TEST(CatalogueTest, FolderSearchIgnoresCaseAndCountsOnlyMatches) {
  Server srv;
  Session s = srv.admin();
  // Each term differs from the stored name in case or in surrounding spaces. "  practice " must be
  // trimmed before matching, or it would not be found inside "Listening Practice". The last term
  // matches nothing and must give an empty list, not an error.
  struct Case {
    std::string term;
    std::vector<std::string> expected;
  } cases[] = {{"GRAMMAR", {"Grammar"}},
               {"  practice ", {"Listening Practice"}},
               {"eps-topik", {"EPS-TOPIK Reading"}},
               {"zzz", {}}};
  for (const auto& c : cases) {
    // The term is percent-encoded because its spaces could not stand in a query string as they
    // are; the server gets them back and does the trimming itself.
    Reply r = srv.get("/api/folders?page=1&per_page=7&search=" + httplib::detail::encode_query_param(c.term), &s);
    expect_success(r);
    EXPECT_EQ(names(r.body["data"]["folders"]), c.expected) << c.term;
    // The total is compared with the number of matches, so it has to be counted after the filter:
    // 1 for "GRAMMAR", not the 5 folders that exist.
    EXPECT_EQ(r.body["data"]["pagination"]["total"], c.expected.size());
  }
}

// Each query holds one bad value: a page below 1 or not a number, a page size of zero or too
// large, a sort column or direction outside the accepted ones, or a filter value that is not
// known. The administrator's session rules out a refusal for lack of rights, so the 422 comes from
// the parameter check.
TEST(CatalogueTest, ListParametersAreValidated) {
  Server srv;
  Session s = srv.admin();
  for (const char* q : {"/api/folders?page=0", "/api/folders?page=abc", "/api/folders?per_page=0",
                        "/api/folders?per_page=1000", "/api/folders?sort_by=password_hash",
                        "/api/folders?sort_order=sideways", "/api/folders/1/files?page=-1",
                        "/api/quiz-sets?folder_id=x", "/api/quiz-sets?published_only=maybe",
                        "/api/folders/1/files?status=deleted"}) {
    Reply r = srv.get(q, &s);
    expect_error(r, 422);
    // The errors member must be an object, because it is keyed by field name; the upload and quiz
    // set tests look fields up in it.
    EXPECT_TRUE(r.body["errors"].is_object()) << q;
  }
}

// Follows one folder through its life. The later steps depend on the id and icon path from the
// creation reply, so their order matters.
TEST(CatalogueTest, FolderCreateRenameAndDelete) {
  Server srv;
  Session s = srv.admin();
  // The spaces around the name are dropped while the one inside and the Hangul stay. The icon
  // travels as a data URI within the JSON body.
  Reply created = srv.post("/api/folders", {{"name", "  Speaking 말하기 "}, {"icon", png_data_uri()}}, &s);
  expect_success(created, 201);
  const json& f = created.body["data"];
  expect_folder_record(f);
  EXPECT_EQ(f["name"], "Speaking 말하기");
  ASSERT_TRUE(f["icon_path"].is_string());
  // Fetched without a session, as icons are public. The bytes must equal the picture that went in,
  // which shows that the data URI was decoded before it was stored.
  Reply icon = srv.get("/api/res/" + f["icon_path"].get<std::string>());
  EXPECT_EQ(icon.status, 200);
  EXPECT_EQ(icon.raw, tiny_png());
  EXPECT_EQ(icon.header("Content-Type"), "image/png");

  std::string path = "/api/folders/" + std::to_string(f["id"].get<int>());
  Reply renamed = srv.post(path, {{"name", "Speaking"}}, &s);  // no icon: the icon stays
  expect_success(renamed);
  EXPECT_EQ(renamed.body["data"]["name"], "Speaking");
  EXPECT_EQ(renamed.body["data"]["icon_path"], f["icon_path"]);

  // No sort is given, so this also pins the default order: the folder just made comes before the
  // five seeded ones.
  Reply listed = srv.get("/api/folders?page=1&per_page=7", &s);
  EXPECT_EQ(listed.body["data"]["folders"][0]["name"], "Speaking");  // newest first

  expect_success(srv.del(path, &s));
  // A second delete finds nothing and gives 404. Posting to the old path must not bring the folder
  // back either.
  expect_error(srv.del(path, &s), 404);
  expect_error(srv.post(path, {{"name", "Again"}}, &s), 404);
}

TEST(CatalogueTest, FolderChangesRefuseBadInput) {
  Server srv;
  Session s = srv.admin();
  // 422 stands for a value that is wrong in itself, 409 for a good value that clashes with stored
  // data. "grammar" clashes with the seeded "Grammar", so names are compared without regard to
  // case. An icon must be a real image in a data URI or a path the server accepts; a declared
  // image type alone is not enough.
  struct Case {
    const char* name;
    json body;
    int status;
  } cases[] = {{"blank name", {{"name", "   "}}, 422},
               {"missing name", {{"icon", png_data_uri()}}, 422},
               {"name not text", {{"name", 12}}, 422},
               {"duplicate name", {{"name", "grammar"}}, 409},
               {"icon not an image", {{"name", "X"}, {"icon", "data:image/jpeg;base64,aGVsbG8="}}, 422},
               {"icon bad base64", {{"name", "X"}, {"icon", "data:image/jpeg;base64,@@@"}}, 422},
               {"icon unknown path", {{"name", "X"}, {"icon", "../accounts.json"}}, 422}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_error(srv.post("/api/folders", c.body, &s), c.status);
  }
  // Sent raw because a json value cannot hold cut-off text. A body that does not parse gives 400,
  // while one that parses but holds bad values gives 422.
  expect_error(srv.post_raw("/api/folders", "{\"name\": ", "application/json", &s), 400);
  // Still the five seeded folders, so none of the refused requests left a folder behind.
  EXPECT_EQ(srv.get("/api/folders", &s).body["data"]["pagination"]["total"], 5);
}

// Deleting a folder cascades: its file list, a file and a quiz set that lived in it all answer 404
// afterwards. The sets granted to user 2 are checked as well, since a grant left behind would
// still point into the deleted folder.
TEST(CatalogueTest, DeletingAFolderRemovesItsFilesAndQuizSets) {
  Server srv;
  Session s = srv.admin();
  expect_success(srv.del("/api/folders/1", &s));
  expect_error(srv.get("/api/folders/1/files", &s), 404);
  expect_error(srv.get("/api/files/1/download", &s), 404);
  expect_error(srv.get("/api/quiz-sets/1/questions", &s), 404);
  // The large page size is meant to bring the grants back in one reply, so that the loop sees them
  // together.
  Reply granted = srv.get("/api/admin/users/2/quiz-sets/granted?per_page=50", &s);
  for (const auto& q : granted.body["data"]["quiz_sets"]) EXPECT_NE(q["folder_id"], 1);
}

// File lists name their paging keys total_items and total_pages, unlike the total and last_page of
// folder lists. Three files at two a page give 2 pages, with one file on the second.
TEST(CatalogueTest, FileListCountsPagesAndShowsLearnersOnlyFreeActiveFiles) {
  Server srv;
  Session admin = srv.admin();
  Reply p1 = srv.get("/api/folders/3/files?page=1&per_page=2", &admin);
  expect_success(p1);
  const json& data = p1.body["data"];
  for (const auto& f : data["files"]) expect_file_record(f);
  EXPECT_EQ(data["files"].size(), 2u);
  EXPECT_EQ(data["pagination"]["total_items"], 3);
  EXPECT_EQ(data["pagination"]["total_pages"], 2);
  Reply p2 = srv.get("/api/folders/3/files?page=2&per_page=2", &admin);
  EXPECT_EQ(p2.body["data"]["files"].size(), 1u);
  EXPECT_EQ(data["files"][0]["folder_name"], "Vocabulary");

  // The same folder shows an administrator three files and this learner one. The filter belongs to
  // the server, as the learner's request asks for no status or access type.
  Session learner = srv.sita();
  Reply mine = srv.get("/api/folders/3/files?page=1&per_page=8", &learner);
  EXPECT_EQ(names(mine.body["data"]["files"]), (std::vector<std::string>{"Food Flashcards (음식)"}));

  // The total again counts matches only: 2 of the folder's 3 files.
  Reply search = srv.get("/api/folders/3/files?search=VOCAB", &admin);
  EXPECT_EQ(search.body["data"]["pagination"]["total_items"], 2);
}

// Takes one file through upload, rename, replacement, deactivation and deletion. Each step uses
// the id from the upload, and the stored path is compared before and after to tell a rename from a
// change of content.
TEST(CatalogueTest, FileUploadEditStatusAndDelete) {
  Server srv;
  Session s = srv.admin();
  // Each part is name, content, file name and content type. The last two are empty for plain text
  // fields and filled in for uploaded files. The file name ends in "MP3" on purpose, as the stored
  // path must end in lower-case "mp3".
  Reply up = srv.post_form("/api/files/upload",
                           {{"folder_id", "2", "", ""},
                            {"name", "Week 3 Dialogue", "", ""},
                            {"file", "ID3 fake mp3 bytes", "week3.MP3", "audio/mpeg"},
                            {"icon", tiny_png(), "icon.jpg", "image/jpeg"}},
                           &s);
  expect_success(up, 201);
  const json& f = up.body["data"];
  expect_file_record(f);
  EXPECT_EQ(f["folder_id"], 2);
  EXPECT_EQ(f["name"], "Week 3 Dialogue");
  EXPECT_EQ(f["status"], "active");
  // Copied out, because the replacement step below needs the old path to show that it has gone.
  std::string file_path = f["file_path"];
  EXPECT_EQ(extension_of(file_path), "mp3");  // the client picks the player by this extension
  // An icon path is relative to /api/res/, whereas a file path is appended to /api/ directly.
  EXPECT_EQ(srv.get("/api/res/" + f["icon_path"].get<std::string>()).raw, tiny_png());
  std::string id = std::to_string(f["id"].get<int>());

  Reply dl = srv.get("/api/files/" + id + "/download", &s);
  EXPECT_EQ(dl.status, 200);
  EXPECT_EQ(dl.raw, "ID3 fake mp3 bytes");
  EXPECT_EQ(dl.header("Content-Type"), "audio/mpeg");
  EXPECT_EQ(srv.get("/api/" + file_path).raw, "ID3 fake mp3 bytes");  // public file: no session needed

  // Rename only, then replace the content.
  Reply renamed = srv.post_form("/api/files/" + id, {{"name", "Week 3 (new)", "", ""}}, &s);
  expect_success(renamed);
  // A form without a file part changes the name only, so the stored path stays the same.
  EXPECT_EQ(renamed.body["data"]["file_path"], file_path);
  Reply replaced = srv.post_form("/api/files/" + id,
                                 {{"name", "Week 3 (new)", "", ""}, {"file", "%PDF-1.4 new", "w3.pdf", "application/pdf"}}, &s);
  expect_success(replaced);
  std::string new_path = replaced.body["data"]["file_path"];
  // New content gets a new path, here with a different file type, and the old path must stop
  // working. Otherwise the replaced content would still be served.
  EXPECT_NE(new_path, file_path);
  EXPECT_EQ(srv.get("/api/" + new_path).raw, "%PDF-1.4 new");
  expect_error(srv.get("/api/" + file_path), 404);

  Reply status = srv.post("/api/admin/files/" + id + "/status", {{"status", "inactive"}}, &s);
  expect_success(status);
  EXPECT_EQ(status.body["data"]["status"], "inactive");
  // The file exists but is inactive, so a learner gets 403 and not 404.
  Session learner = srv.minjun();
  expect_error(srv.get("/api/files/" + id + "/download", &learner), 403);
  // Only known status values are accepted; a refused one gives 422 even to an administrator.
  expect_error(srv.post("/api/admin/files/" + id + "/status", {{"status", "archived"}}, &s), 422);

  expect_success(srv.del("/api/files/" + id, &s));
  expect_error(srv.get("/api/files/" + id + "/download", &s), 404);
  expect_error(srv.del("/api/files/" + id, &s), 404);
}

// Each form breaks one rule, and the reply must name the field at fault so that the client can
// mark it in the form.
TEST(CatalogueTest, FileUploadRefusesIncompleteForms) {
  Server srv;
  Session s = srv.admin();
  // The three valid parts that the cases share. A case leaves one out, replaces it or adds a bad
  // icon, so a refusal can have one cause only.
  httplib::MultipartFormData folder{"folder_id", "1", "", ""}, name{"name", "Notes", "", ""},
      file{"file", "bytes", "n.pdf", "application/pdf"};
  // "1; DROP" begins with the id of a real folder: a parser that stopped at the first non-digit
  // would read 1 and accept it, so the whole text must be a number. An unknown folder is reported
  // as a field error with 422, not as 404.
  struct Case {
    const char* what;
    httplib::MultipartFormDataItems items;
    const char* field;
  } cases[] = {
      {"no file", {folder, name}, "file"},
      {"no name", {folder, file}, "name"},
      {"blank name", {folder, {"name", "  ", "", ""}, file}, "name"},
      {"no folder", {name, file}, "folder_id"},
      {"unknown folder", {{"folder_id", "77", "", ""}, name, file}, "folder_id"},
      {"folder not a number", {{"folder_id", "1; DROP", "", ""}, name, file}, "folder_id"},
      {"empty file", {folder, name, {"file", "", "n.pdf", "application/pdf"}}, "file"},
      {"icon not an image", {folder, name, file, {"icon", "plain text", "i.jpg", "image/jpeg"}}, "icon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reply r = srv.post_form("/api/files/upload", c.items, &s);
    expect_error(r, 422);
    EXPECT_TRUE(r.body["errors"].contains(c.field)) << r.raw;
  }
  // Folder 1 still holds its 3 files, so no refused upload was kept.
  EXPECT_EQ(srv.get("/api/folders/1/files", &s).body["data"]["pagination"]["total_items"], 3);
}

// Here total and per_page sit directly in data, without the pagination block that folders and
// files use. The client reads them there, so moving them would break it.
TEST(CatalogueTest, QuizSetListKeepsPagingKeysInDataAndHidesDraftsFromLearners) {
  Server srv;
  Session admin = srv.admin();
  Reply r = srv.get("/api/quiz-sets?folder_id=4&page=1&per_page=12&published_only=false", &admin);
  expect_success(r);
  const json& data = r.body["data"];
  EXPECT_TRUE(data["total"].is_number_integer());
  EXPECT_EQ(data["total"], 2);
  EXPECT_EQ(data["per_page"], 12);
  for (const auto& q : data["quiz_sets"]) expect_quiz_set_record(q);

  // One of folder 4's two sets is a draft, so the filter brings the total from 2 down to 1.
  Reply published = srv.get("/api/quiz-sets?folder_id=4&published_only=true", &admin);
  EXPECT_EQ(published.body["data"]["total"], 1);

  // A learner who asks for published_only=false still gets no drafts: the parameter can narrow the
  // list but not widen what the session may see. Private sets stay hidden even when published.
  Session learner = srv.minjun();
  Reply mine = srv.get("/api/quiz-sets?folder_id=1&page=1&per_page=12&published_only=false", &learner);
  EXPECT_EQ(mine.body["data"]["total"], 2);
  Reply grammar = srv.get("/api/quiz-sets?folder_id=4&published_only=false", &learner);
  EXPECT_EQ(grammar.body["data"]["total"], 0);  // one private, one draft

  // Without folder_id the list spans all folders. Of 7 sets at three a page, page 2 holds the
  // fourth to sixth.
  Reply paged = srv.get("/api/quiz-sets?page=2&per_page=3", &admin);
  EXPECT_EQ(paged.body["data"]["quiz_sets"].size(), 3u);
  EXPECT_EQ(paged.body["data"]["total"], 7);
  // A well-formed id of a folder that does not exist gives 404, whereas folder_id=x in the
  // validation test gives 422.
  expect_error(srv.get("/api/quiz-sets?folder_id=99", &admin), 404);
}

// Creates a draft, edits it, publishes it through the separate status route and deletes it.
TEST(CatalogueTest, QuizSetCreateEditPublishAndDelete) {
  Server srv;
  Session s = srv.admin();
  Reply created = srv.post("/api/quiz-sets",
                           {{"folder_id", 2},
                            {"name", " Listening Mock Test 2 "},
                            {"description", "Numbers and time"},
                            {"duration_minutes", 30},
                            {"passing_score", 60},
                            {"is_published", false},
                            {"icon", png_data_uri()}},
                           &s);
  expect_success(created, 201);
  const json& q = created.body["data"];
  expect_quiz_set_record(q);
  EXPECT_EQ(q["name"], "Listening Mock Test 2");
  EXPECT_EQ(q["is_published"], false);
  // A new set starts without questions; the count is reported as 0 rather than left out.
  EXPECT_EQ(q["question_count"], 0);
  std::string id = std::to_string(q["id"].get<int>());

  // The edit form sends the stored icon path back: it stays.
  Reply edited = srv.post("/api/quiz-sets/" + id,
                          {{"folder_id", 2}, {"name", "Listening Mock Test 2"}, {"duration_minutes", 45},
                           {"is_published", false}, {"icon", q["icon_path"]}},
                          &s);
  expect_success(edited);
  EXPECT_EQ(edited.body["data"]["duration_minutes"], 45);
  // An edit replaces the whole record: optional fields that are not sent become null instead of
  // keeping their old values. A caller that wants to keep the description must send it again.
  EXPECT_TRUE(edited.body["data"]["passing_score"].is_null());  // emptied in the form, so not sent
  EXPECT_TRUE(edited.body["data"]["description"].is_null());
  EXPECT_EQ(edited.body["data"]["icon_path"], q["icon_path"]);

  // The status route works with a word and the record also carries a flag; both must change
  // together, or the lists that filter on publication would disagree with the status.
  Reply published = srv.post("/api/admin/quiz-sets/" + id + "/status", {{"status", "published"}}, &s);
  expect_success(published);
  EXPECT_EQ(published.body["data"]["status"], "published");
  EXPECT_EQ(published.body["data"]["is_published"], true);

  expect_success(srv.del("/api/quiz-sets/" + id, &s));
  expect_error(srv.del("/api/quiz-sets/" + id, &s), 404);
}

TEST(CatalogueTest, QuizSetBodiesAreTypeChecked) {
  Server srv;
  Session s = srv.admin();
  // A body that is valid by itself. Each case changes or adds one key, so the error must be about
  // that key.
  json base = {{"folder_id", 1}, {"name", "Q"}, {"is_published", false}};
  // JSON types are strict here: "1" is refused as a folder id, although a multipart form can only
  // send it as text. Ranges count as well: a duration of 0 and a passing score of 101 both fall
  // outside.
  struct Case {
    const char* key;
    json value;
  } cases[] = {{"folder_id", "1"},           {"folder_id", 99},        {"duration_minutes", 30.5},
               {"duration_minutes", "30"},   {"duration_minutes", 0},  {"passing_score", 101},
               {"is_published", "yes"},      {"name", ""},             {"description", 5},
               {"access_type", "everyone"},  {"icon", "data:text/plain,hi"}};
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one bad value does not carry over into the next.
    json body = base;
    body[c.key] = c.value;
    SCOPED_TRACE(body.dump());
    Reply r = srv.post("/api/quiz-sets", body, &s);
    expect_error(r, 422);
    EXPECT_TRUE(r.body["errors"].contains(c.key)) << r.raw;
  }
  expect_error(srv.post("/api/admin/quiz-sets/1/status", {{"status", "live"}}, &s), 422);
  // The body is the valid base, so the 404 can only come from the unknown set id in the path.
  expect_error(srv.post("/api/quiz-sets/99", base, &s), 404);
}

}  // namespace
}  // namespace ovik::test
