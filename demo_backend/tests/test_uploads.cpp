// Uploads and resource paths never reach outside the server's own folders.
#include "support.hpp"

#include <fstream>
#include <regex>

namespace ovik::test {
namespace {

// Every regular file below `root`, as paths relative to it.
std::set<std::string> tree(const fs::path& root) {
  // A sorted set of relative paths lets two snapshots be compared with ==. Directories are left
  // out, so a new empty folder does not count as a change.
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  }
  return out;
}

// The parameter is the file name the client claims; the test runs once for each value in the list
// below.
class UploadsAwkwardName : public ::testing::TestWithParam<std::string> {};

TEST_P(UploadsAwkwardName, LandsUnderAGeneratedNameInsideStorage) {
  fs::path sandbox = make_temp_dir("ovik-test-sandbox");  // storage's neighbours must stay empty
  // A destructor does the cleaning because the test can leave early, through the return after a
  // refusal or a failed ASSERT. The error_code overload reports problems without throwing, which a
  // destructor must not do.
  struct Cleanup {
    fs::path p;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } cleanup{sandbox};
  Server srv;
  Session s = srv.admin();
  const std::string& awkward = GetParam();
  // The content includes the name, so what is read back can be tied to this very upload.
  std::string content = "upload named " + awkward;
  // Taken before the upload, this snapshot serves both outcomes: nothing added after a refusal,
  // exactly two files after a success.
  auto before = tree(srv.storage());
  Reply r = srv.post_form("/api/files/upload",
                          {{"folder_id", "1", "", ""},
                           {"name", "Awkward upload", "", ""},
                           {"file", content, awkward, "application/octet-stream"},
                           {"icon", tiny_png(), awkward, "image/png"}},
                          &s);
  // Both outcomes are allowed, since some names cannot be carried in a quoted header value. What
  // may not happen is a refusal that leaves a file behind.
  if (r.status == 400 || r.status == 422) {
    // A name that breaks the multipart headers may be refused, but then nothing is stored.
    expect_error(r, r.status);
    EXPECT_EQ(tree(srv.storage()), before);
    return;
  }
  expect_success(r, 201);
  const json& f = r.body["data"];
  // The pattern must match the whole path: 32 lowercase hex digits, a dot and one to eight
  // lowercase letters or digits. No part of the claimed name except its extension fits that.
  std::string path = f["file_path"];
  // The client's name is never the stored name: only a plain extension may survive.
  EXPECT_TRUE(std::regex_match(path, std::regex(R"(storage/files/[0-9a-f]{32}\.[a-z0-9]{1,8})"))) << path;

  // Exactly two new files, both inside storage, holding the uploaded bytes.
  auto after = tree(srv.storage());
  std::vector<std::string> added;
  // Keeps the paths that are in the second snapshot but not in the first.
  for (const auto& p : after) if (!before.count(p)) added.push_back(p);
  ASSERT_EQ(added.size(), 2u);
  for (const auto& p : added) {
    // Being inside by path is not enough, as a link there could point elsewhere; hence the second
    // check.
    EXPECT_TRUE(is_within(srv.storage(), srv.storage() / p)) << p;
    EXPECT_FALSE(fs::is_symlink(srv.storage() / p));
  }
  // The bytes are read back by stored path, by file id and, for the icon, through the resource
  // route without a session.
  EXPECT_EQ(srv.get("/api/" + path, &s).raw, content);
  EXPECT_EQ(srv.get("/api/files/" + std::to_string(f["id"].get<int>()) + "/download", &s).raw, content);
  EXPECT_EQ(srv.get("/api/res/" + f["icon_path"].get<std::string>()).raw, tiny_png());
  EXPECT_TRUE(fs::is_empty(sandbox));
  // Joined to a folder directly below storage, the name "../../x" would resolve to a file x beside
  // storage, which is the place looked at here.
  EXPECT_FALSE(fs::exists(srv.storage().parent_path() / "x"));
}

// The explicit length 12 keeps the NUL byte inside its string, which would otherwise end at "nul".
// "%2e%2e%2fx.png" is "../x.png" once decoded, the 304-byte name is longer than the 255 bytes
// common file systems allow, and \xff\xfe is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Uploads, UploadsAwkwardName,
                         ::testing::Values("../../x", "../../../../tmp/evil.pdf", "/etc/passwd", "a\"b\".pdf",
                                           "new\nline.pdf", "한국어 자료 (1).pdf", "..", ".", "C:\\Windows\\x.exe",
                                           "name;rm -rf.mp3", std::string("nul\0byte.pdf", 12), "%2e%2e%2fx.png",
                                           std::string(300, 'a') + ".pdf", "\xff\xfe.pdf"));

TEST(UploadsTest, ContentDispositionNamesAreSafe) {
  Server srv;
  Session s = srv.admin();
  // The line break is in the value of the name field, not in a part's header, so the multipart
  // body itself stays well formed. The name matters because the download header is built with it.
  Reply up = srv.post_form("/api/files/upload",
                           {{"folder_id", "1", "", ""},
                            {"name", "보고서 \"final\"\r\nX-Evil: 1", "", ""},
                            {"file", "%PDF", "r.pdf", "application/pdf"}},
                           &s);
  // A header break in the name must not reach the answer's headers.
  if (up.status == 201) {
    Reply dl = srv.get("/api/files/" + std::to_string(up.body["data"]["id"].get<int>()) + "/download", &s);
    EXPECT_EQ(dl.status, 200);
    EXPECT_TRUE(dl.header("X-Evil").empty());
    std::string cd = dl.header("Content-Disposition");
    // The client library percent-decodes header values, so only the plain part can be checked for breaks.
    auto star = cd.find("; filename*=UTF-8''");
    // Fatal on purpose: without the marker, substr would take the whole value, percent-decoded
    // part included, and the checks below would mean nothing.
    ASSERT_NE(star, std::string::npos) << cd;
    std::string plain = cd.substr(0, star);
    EXPECT_EQ(plain.find_first_of("\r\n"), std::string::npos) << plain;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(plain.rfind("attachment; filename=\"", 0), 0u) << plain;
  }
}

TEST(UploadsTest, ResourceAndDownloadPathsCannotLeaveTheirFolders) {
  fs::path data = make_temp_dir("ovik-test-data-links");
  fs::copy(seed_data_dir(), data, fs::copy_options::recursive);
  fs::path outside = make_temp_dir("ovik-test-outside");
  { std::ofstream(outside / "secret.txt") << "secret"; }
  // Both links sit inside the resource folder while their targets do not. The request path looks
  // harmless, so only looking at where it really leads can refuse it.
  fs::create_symlink(outside / "secret.txt", data / "res" / "media" / "link.txt");
  fs::create_directory_symlink(outside, data / "res" / "linked-dir");
  Server srv(data);
  // The administrator's session goes with each request, so a refusal cannot be put down to missing
  // rights.
  Session admin = srv.admin();
  // The paths mix plain and percent-encoded dot segments, doubled and encoded slashes, the two
  // links and an encoded NUL after a real file name.
  for (const char* p : {"/api/res/../accounts.json", "/api/res/%2e%2e/accounts.json", "/api/res/media/../../accounts.json",
                        "/api/res//etc/passwd", "/api/res/%2Fetc%2Fpasswd", "/api/res/media/link.txt",
                        "/api/res/linked-dir/secret.txt", "/api/res/media%2f..%2f..%2faccounts.json",
                        "/api/storage/../accounts.json", "/api/storage/library/../../accounts.json",
                        "/api/storage/%2e%2e/accounts.json", "/api/storage//etc/passwd",
                        "/api/res/media/sign-no-smoking.png%00.txt"}) {
    SCOPED_TRACE(p);
    Reply r = srv.get(p, &admin);
    // Either status will do, since a path may fail as malformed or as not found. The body checks
    // below make sure that no file content came with it.
    EXPECT_TRUE(r.status == 404 || r.status == 400) << r.status;
    EXPECT_EQ(r.raw.find("secret"), std::string::npos);
    EXPECT_EQ(r.raw.find("password"), std::string::npos);
  }
  // The counterpart to the refusals: the same image without the NUL suffix is served, so the 404s
  // do not come from a resource folder that fails altogether.
  EXPECT_EQ(srv.get("/api/res/media/sign-no-smoking.png").status, 200);
  fs::remove_all(outside);
  fs::remove_all(data);
}

// A file name with a line break cuts its part's header in two; the part is refused by the
// field it was sent for, never dropped silently.
TEST(UploadsTest, FileNamesWithLineBreaksAreRefusedNamingTheirField) {
  Server srv;
  Session admin = srv.admin();
  // Builds one complete text part with the boundary X, so parts can simply be joined in front of
  // the file part.
  auto text = [](const std::string& name, const std::string& value) {
    return "--X\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
  };
  struct Route {
    const char* path;
    // Holds the route's text fields, filled in, so that the file part is what the request is
    // refused for.
    std::string fields;
    const char* field;
    bool needs_admin;
  } routes[] = {
      {"/api/files/upload", text("folder_id", "1") + text("name", "Report"), "file", true},
      {"/api/notices", text("title", "With attachment") + text("content", "See the file."), "attachment[]", true},
      {"/api/quiz-sets/1/questions",
       text("question", "Q") + text("correct_answer", "A") + text("choice_A_text", "a") + text("choice_B_text", "b") +
           text("choice_C_text", "c") + text("choice_D_text", "d"),
       "question_file", true},
      {"/api/auth/register",
       text("full_name", "Line Break") + text("email", "lb@ovik.test") + text("phone", "0101234567") + text("password", "Secret#123"),
       "profile_image", false},
  };
  auto before = tree(srv.storage());
  for (const auto& r : routes) {
    // Covers the three kinds of line break, since a parser may treat a lone CR or LF differently
    // from the pair.
    for (const char* brk : {"\n", "\r\n", "\r"}) {
      // The label is read from the characters: a leading LF means "LF"; otherwise a second
      // character means "CRLF", and the terminating NUL in its place means "CR".
      SCOPED_TRACE(std::string(r.path) + " " + (brk[0] == '\n' ? "LF" : brk[1] ? "CRLF" : "CR"));
      // The break falls inside the quoted file name, as in "re" and "port.png" on two lines. The
      // body is written by hand so that this break goes out as it stands.
      std::string body = r.fields + "--X\r\nContent-Disposition: form-data; name=\"" + r.field + "\"; filename=\"re" + brk +
                         "port.png\"\r\nContent-Type: image/png\r\n\r\n" + tiny_png() + "\r\n--X--\r\n";
      Reply reply = srv.post_raw(r.path, body, "multipart/form-data; boundary=X", r.needs_admin ? &admin : nullptr);
      expect_error(reply, 422);
      // The error must be keyed by the field's own name, although the name and the broken file
      // name share one header.
      EXPECT_TRUE(reply.body["errors"].contains(r.field)) << reply.raw;
      EXPECT_NE(reply.body.value("message", "").find("line breaks"), std::string::npos) << reply.raw;
    }
  }
  // Checked once after all twelve requests, four routes with three breaks each; one stored file
  // from any of them would show here.
  EXPECT_EQ(tree(srv.storage()), before);
  EXPECT_EQ(srv.get("/api/notices").body["data"]["pagination"]["total"], 5);
  // A refused registration must not leave an account behind, so its credentials do not log in.
  expect_error(srv.post("/api/auth/login", {{"email", "lb@ovik.test"}, {"password", "Secret#123"}}), 401);
}

// Icons, avatars and question media that were uploaded leave the disk and /api/res/ with the
// last record that names them; the seed's own media stay.
TEST(UploadsTest, UploadedResourcesGoWithTheirOwners) {
  Server srv;
  Session admin = srv.admin();
  // Asks through the public route without a session, so it tells what a visitor can still fetch
  // rather than what is on disk.
  auto served = [&](const std::string& res) { return srv.get("/api/res/" + res).status == 200; };

  std::string shared = srv.post("/api/folders", {{"name", "Icon A"}, {"icon", png_data_uri()}}, &admin).body["data"]["icon_path"];
  // The first call kept only the icon's path, so the folder's id is looked up by name.
  int a = srv.get("/api/folders?search=Icon%20A", &admin).body["data"]["folders"][0]["id"];
  // Folder B is given the path of A's icon, not a new image, so two records now name one file.
  // Deleting A must leave the file, and deleting B must remove it.
  Reply b = srv.post("/api/folders", {{"name", "Icon B"}, {"icon", shared}}, &admin);
  expect_success(b, 201);
  expect_success(srv.del("/api/folders/" + std::to_string(a), &admin));
  EXPECT_TRUE(served(shared));  // folder B still shows it
  expect_success(srv.del("/api/folders/" + std::to_string(b.body["data"]["id"].get<int>()), &admin));
  EXPECT_FALSE(served(shared));

  Reply quiz = srv.post("/api/quiz-sets", {{"folder_id", 1}, {"name", "With icon"}, {"icon", png_data_uri()}}, &admin);
  std::string quiz_icon = quiz.body["data"]["icon_path"];
  std::string quiz_path = "/api/quiz-sets/" + std::to_string(quiz.body["data"]["id"].get<int>());
  // Creates a question with two media files, an image for the question and a sound for choice A,
  // and returns its record so that the caller can follow both paths.
  auto question = [&](const std::string& quiz_set_path) {
    Reply q = srv.post_form(quiz_set_path + "/questions",
                            {{"question", "Q", "", ""}, {"correct_answer", "A", "", ""}, {"choice_A_text", "a", "", ""},
                             {"choice_B_text", "b", "", ""}, {"choice_C_text", "c", "", ""}, {"choice_D_text", "d", "", ""},
                             {"question_file", tiny_png(), "q.png", "image/png"}, {"choice_A_file", "ID3", "a.mp3", "audio/mpeg"}},
                            &admin);
    expect_success(q, 201);
    return q.body["data"];
  };
  // This question is deleted by itself and its set stays, so its media must go with the question.
  json alone = question("/api/quiz-sets/1");
  expect_success(srv.del("/api/quiz-sets/1/questions/" + std::to_string(alone["id"].get<int>()), &admin));
  EXPECT_FALSE(served(alone["question_file"]));
  EXPECT_FALSE(served(alone["choice_A"]["file"]));
  // This one is never deleted directly; its media must go when the whole set does. Checking first
  // that it is served keeps the later check from passing on a path that never worked.
  json within = question(quiz_path);
  EXPECT_TRUE(served(within["question_file"]));
  expect_success(srv.del(quiz_path, &admin));
  EXPECT_FALSE(served(quiz_icon));
  EXPECT_FALSE(served(within["question_file"]));

  Reply file = srv.post_form("/api/files/upload",
                             {{"folder_id", "1", "", ""}, {"name", "With icon", "", ""}, {"file", "%PDF", "f.pdf", "application/pdf"},
                              {"icon", tiny_png(), "i.png", "image/png"}},
                             &admin);
  std::string file_icon = file.body["data"]["icon_path"];
  expect_success(srv.del("/api/files/" + std::to_string(file.body["data"]["id"].get<int>()), &admin));
  EXPECT_FALSE(served(file_icon));

  Reply user = srv.post_form("/api/auth/register",
                             {{"full_name", "Avatar Owner", "", ""}, {"email", "avatar@ovik.test", "", ""},
                              {"phone", "0101234567", "", ""}, {"password", "Secret#123", "", ""},
                              {"profile_image", tiny_png(), "me.png", "image/png"}});
  std::string avatar = user.body["data"]["image"];
  EXPECT_TRUE(served(avatar));
  // Registration needs no session, but the account is removed as administrator.
  expect_success(srv.del("/api/users/" + std::to_string(user.body["data"]["id"].get<int>()), &admin));
  EXPECT_FALSE(served(avatar));

  // Storage must be empty again, which also catches files no longer served but still on disk, such
  // as the sound in the deleted set.
  EXPECT_TRUE(tree(srv.storage()).empty());
  expect_success(srv.del("/api/folders/1", &admin));
  // Deleting a seeded folder must not take the seed's own media along, so this icon is still
  // served.
  EXPECT_TRUE(served("icons/folder-reading.png"));  // a seed icon
}

}  // namespace
}  // namespace ovik::test
