// Content open to everybody, served without a session.
#include "routes_common.hpp"

namespace ovik {
namespace {

// Serves the folders, files and quiz sets that the store counts as public, without asking who the
// caller is. A folder has no public mark of its own: it is listed when at least one file or quiz
// set in it is public, so it drops out of the list when the last such item goes. The handlers
// collect pointers under the store's mutex, then sort, slice and convert them with the public_
// JSON methods.
bool folder_is_public(const Store& s, std::int64_t folder_id) {
  for (const auto& [id, f] : s.files) if (f.folder_id == folder_id && s.is_public_file(f)) return true;
  for (const auto& [id, q] : s.quiz_sets) if (q.folder_id == folder_id && s.is_public_quiz_set(q)) return true;
  return false;
}

// Returns a reference into the store, so the caller must already hold the mutex and keep it while
// using the folder.
const Folder& public_folder(const Store& s, const httplib::Request& req) {
  auto it = s.folders.find(path_id(req));
  if (it == s.folders.end()) fail(404, "Folder not found");
  return it->second;
}

}  // namespace

void register_public_routes(App& app) {
  app.get(R"(/api/public/folders)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 20);
    std::string search = search_term(req);
    std::lock_guard lock(app.store().mu);
    auto& s = app.store();
    std::vector<const Folder*> items;
    for (const auto& [id, f] : s.folders) {
      // This test may walk through all files and quiz sets for each folder, so the work grows with
      // both numbers.
      if (!folder_is_public(s, id)) continue;
      if (!search.empty() && !contains_ci(f.name, search)) continue;
      items.push_back(&f);
    }
    sort_items(items, req);
    json list = json::array();
    for (const Folder* f : page_slice(items, page)) list.push_back(s.public_folder_json(*f));
    json pagination = {{"total", static_cast<std::int64_t>(items.size())},
                       {"current_page", page.page},
                       {"last_page", page_count(items.size(), page.per_page)},
                       {"per_page", page.per_page}};
    send_ok(res, "Public folders retrieved", {{"folders", list}, {"pagination", pagination}});
  });

  app.get(R"(/api/public/folder/(\d+)/files)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 20);
    std::lock_guard lock(app.store().mu);
    auto& s = app.store();
    const Folder& folder = public_folder(s, req);
    std::vector<const FileItem*> items;
    for (const auto& [id, f] : s.files) {
      // Tested per item, because a folder can mix public and restricted files.
      if (f.folder_id == folder.id && s.is_public_file(f)) items.push_back(&f);
    }
    sort_items(items, req);
    json list = json::array();
    // Uses public_file_json, not the file_json of the logged-in list, so fields added there do not
    // appear here by themselves.
    for (const FileItem* f : page_slice(items, page)) list.push_back(s.public_file_json(*f));
    send_ok(res, "Public files retrieved",
            {{"folder", s.public_folder_json(folder)}, {"files", list}, {"pagination", page_meta(page, items.size())}});
  });

  app.get(R"(/api/public/folder/(\d+)/quiz-sets)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 20);
    std::lock_guard lock(app.store().mu);
    auto& s = app.store();
    const Folder& folder = public_folder(s, req);
    std::vector<const QuizSet*> items;
    for (const auto& [id, q] : s.quiz_sets) {
      if (q.folder_id == folder.id && s.is_public_quiz_set(q)) items.push_back(&q);
    }
    // Sorting must come before slicing, or each page would be ordered only within itself.
    sort_items(items, req);
    json list = json::array();
    for (const QuizSet* q : page_slice(items, page)) list.push_back(s.public_quiz_set_json(*q));
    send_ok(res, "Public quiz sets retrieved",
            {{"folder", s.public_folder_json(folder)}, {"quiz_sets", list}, {"pagination", page_meta(page, items.size())}});
  });
}

}  // namespace ovik
