// Uploads and resource paths never reach outside the server's own folders.
#include "support.hpp"

#include <fstream>
#include <regex>

namespace ovik::test {
namespace {

// Every regular file below `root`, as paths relative to it.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  }
  return out;
}

class UploadsAwkwardName : public ::testing::TestWithParam<std::string> {};

TEST_P(UploadsAwkwardName, LandsUnderAGeneratedNameInsideStorage) {
  fs::path sandbox = make_temp_dir("ovik-test-sandbox");  // storage's neighbours must stay empty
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
  std::string content = "upload named " + awkward;
  auto before = tree(srv.storage());
  Reply r = srv.post_form("/api/files/upload",
                          {{"folder_id", "1", "", ""},
                           {"name", "Awkward upload", "", ""},
                           {"file", content, awkward, "application/octet-stream"},
                           {"icon", tiny_png(), awkward, "image/png"}},
                          &s);
  if (r.status == 400 || r.status == 422) {
    // A name that breaks the multipart headers may be refused, but then nothing is stored.
    expect_error(r, r.status);
    EXPECT_EQ(tree(srv.storage()), before);
    return;
  }
  expect_success(r, 201);
  const json& f = r.body["data"];
  std::string path = f["file_path"];
  // The client's name is never the stored name: only a plain extension may survive.
  EXPECT_TRUE(std::regex_match(path, std::regex(R"(storage/files/[0-9a-f]{32}\.[a-z0-9]{1,8})"))) << path;

  // Exactly two new files, both inside storage, holding the uploaded bytes.
  auto after = tree(srv.storage());
  std::vector<std::string> added;
  for (const auto& p : after) if (!before.count(p)) added.push_back(p);
  ASSERT_EQ(added.size(), 2u);
  for (const auto& p : added) {
    EXPECT_TRUE(is_within(srv.storage(), srv.storage() / p)) << p;
    EXPECT_FALSE(fs::is_symlink(srv.storage() / p));
  }
  EXPECT_EQ(srv.get("/api/" + path, &s).raw, content);
  EXPECT_EQ(srv.get("/api/files/" + std::to_string(f["id"].get<int>()) + "/download", &s).raw, content);
  EXPECT_EQ(srv.get("/api/res/" + f["icon_path"].get<std::string>()).raw, tiny_png());
  EXPECT_TRUE(fs::is_empty(sandbox));
  EXPECT_FALSE(fs::exists(srv.storage().parent_path() / "x"));
}

INSTANTIATE_TEST_SUITE_P(Uploads, UploadsAwkwardName,
                         ::testing::Values("../../x", "../../../../tmp/evil.pdf", "/etc/passwd", "a\"b\".pdf",
                                           "new\nline.pdf", "한국어 자료 (1).pdf", "..", ".", "C:\\Windows\\x.exe",
                                           "name;rm -rf.mp3", std::string("nul\0byte.pdf", 12), "%2e%2e%2fx.png",
                                           std::string(300, 'a') + ".pdf", "\xff\xfe.pdf"));

TEST(UploadsTest, ContentDispositionNamesAreSafe) {
  Server srv;
  Session s = srv.admin();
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
    ASSERT_NE(star, std::string::npos) << cd;
    std::string plain = cd.substr(0, star);
    EXPECT_EQ(plain.find_first_of("\r\n"), std::string::npos) << plain;
    EXPECT_EQ(plain.rfind("attachment; filename=\"", 0), 0u) << plain;
  }
}

TEST(UploadsTest, ResourceAndDownloadPathsCannotLeaveTheirFolders) {
  fs::path data = make_temp_dir("ovik-test-data-links");
  fs::copy(seed_data_dir(), data, fs::copy_options::recursive);
  fs::path outside = make_temp_dir("ovik-test-outside");
  { std::ofstream(outside / "secret.txt") << "secret"; }
  fs::create_symlink(outside / "secret.txt", data / "res" / "media" / "link.txt");
  fs::create_directory_symlink(outside, data / "res" / "linked-dir");
  Server srv(data);
  Session admin = srv.admin();
  for (const char* p : {"/api/res/../accounts.json", "/api/res/%2e%2e/accounts.json", "/api/res/media/../../accounts.json",
                        "/api/res//etc/passwd", "/api/res/%2Fetc%2Fpasswd", "/api/res/media/link.txt",
                        "/api/res/linked-dir/secret.txt", "/api/res/media%2f..%2f..%2faccounts.json",
                        "/api/storage/../accounts.json", "/api/storage/library/../../accounts.json",
                        "/api/storage/%2e%2e/accounts.json", "/api/storage//etc/passwd",
                        "/api/res/media/sign-no-smoking.png%00.txt"}) {
    SCOPED_TRACE(p);
    Reply r = srv.get(p, &admin);
    EXPECT_TRUE(r.status == 404 || r.status == 400) << r.status;
    EXPECT_EQ(r.raw.find("secret"), std::string::npos);
    EXPECT_EQ(r.raw.find("password"), std::string::npos);
  }
  EXPECT_EQ(srv.get("/api/res/media/sign-no-smoking.png").status, 200);
  fs::remove_all(outside);
  fs::remove_all(data);
}

}  // namespace
}  // namespace ovik::test
