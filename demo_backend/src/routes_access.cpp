// A learner's granted and not-granted content, and the administrator's grant and revoke.
#include "routes_common.hpp"

namespace ovik {
namespace {

enum class Side { Granted, NotGranted };

// Administrators read anyone's lists; a learner only their own.
const User& target_user(App& app, const httplib::Request& req, const Caller& c) {
  std::int64_t uid = path_id(req);
  // Tested before the lookup, so a learner asking for another id gets 403 whether or not that user
  // exists.
  if (!c.is_admin() && c.user->id != uid) fail(403, "You may only view your own access lists");
  auto it = app.store().users.find(uid);
  if (it == app.store().users.end()) fail(404, "User not found");
  // The reference points into the store, so the caller must hold the store's mutex for as long as
  // it uses it.
  return it->second;
}

// The id breaks ties within a folder, which gives a fixed order, so pages do not shift between
// requests on unchanged data. Folder and id pairs (2,5), (1,9), (1,3) come out as (1,3), (1,9),
// (2,5).
template <class T>
void sort_by_folder(std::vector<const T*>& items) {
  std::sort(items.begin(), items.end(), [](const T* a, const T* b) {
    return a->folder_id != b->folder_id ? a->folder_id < b->folder_id : a->id < b->id;
  });
}

// The query parameters are checked before the lock is taken. Everything after that runs under it,
// because items holds pointers into the store until the JSON has been built.
void list_files(App& app, const httplib::Request& req, httplib::Response& res, Side side) {
  auto page = parse_paging(req, 20);
  std::string search = search_term(req);
  std::optional<std::string> status;
  if (req.has_param("status")) {
    status = lower_ascii(req.get_param_value("status"));
    if (*status != "active" && *status != "inactive") fail_field("status", "The status must be active or inactive.");
  }
  std::lock_guard lock(app.store().mu);
  Caller c = app.authenticate(req, Need::User);
  const User& u = target_user(app, req, c);
  auto& s = app.store();
  std::vector<const FileItem*> items;
  for (const auto& [id, f] : s.files) {
    // Access is judged for the user named in the path, not for the caller, so an administrator
    // sees the learner's view.
    bool open = s.can_open_file(&u, f, false);
    // Keeps a file when its openness matches the requested side. Before the other filters, each
    // file therefore falls into exactly one of the two lists.
    if (open != (side == Side::Granted)) continue;
    if (status && f.status != *status) continue;
    if (!search.empty() && !contains_ci(f.name, search)) continue;
    items.push_back(&f);
  }
  sort_by_folder(items);
  json list = json::array();
  for (const FileItem* f : page_slice(items, page)) list.push_back(s.granted_file_json(*f));
  // The page data is built from the count of all matches, not from the slice that was sent.
  send_ok(res, side == Side::Granted ? "Granted files retrieved" : "Not granted files retrieved",
          {{"user_id", u.id}, {"files", list}, {"pagination", page_meta(page, items.size())}});
}

void list_quiz_sets(App& app, const httplib::Request& req, httplib::Response& res, Side side) {
  auto page = parse_paging(req, 20);
  std::string search = search_term(req);
  std::optional<std::string> status;
  if (req.has_param("status")) {
    status = lower_ascii(req.get_param_value("status"));
    if (*status != "published" && *status != "draft") fail_field("status", "The status must be published or draft.");
  }
  std::lock_guard lock(app.store().mu);
  Caller c = app.authenticate(req, Need::User);
  const User& u = target_user(app, req, c);
  auto& s = app.store();
  std::vector<const QuizSet*> items;
  for (const auto& [id, q] : s.quiz_sets) {
    // A set counts as granted without any grant record when the user is an administrator or the
    // set is not private. A private set needs a record for this user.
    bool open = u.role == "admin" || q.access_type != "private" || s.is_granted(u, ItemType::QuizSet, q.id);
    if (open != (side == Side::Granted)) continue;
    if (status && q.status != *status) continue;
    if (!search.empty() && !contains_ci(q.name, search)) continue;
    items.push_back(&q);
  }
  sort_by_folder(items);
  json list = json::array();
  for (const QuizSet* q : page_slice(items, page)) list.push_back(s.granted_quiz_set_json(*q));
  send_ok(res, side == Side::Granted ? "Granted quiz sets retrieved" : "Not granted quiz sets retrieved",
          {{"user_id", u.id}, {"quiz_sets", list}, {"pagination", page_meta(page, items.size())}});
}

}  // namespace

// The list paths contain "admin", but their handlers authenticate with Need::User and leave the
// decision to target_user, so learners can reach their own lists.
void register_access_routes(App& app) {
  app.get(R"(/api/admin/users/(\d+)/files/granted)",
          [&app](const httplib::Request& q, httplib::Response& r) { list_files(app, q, r, Side::Granted); });
  app.get(R"(/api/admin/users/(\d+)/files/not-granted)",
          [&app](const httplib::Request& q, httplib::Response& r) { list_files(app, q, r, Side::NotGranted); });
  app.get(R"(/api/admin/users/(\d+)/quiz-sets/granted)",
          [&app](const httplib::Request& q, httplib::Response& r) { list_quiz_sets(app, q, r, Side::Granted); });
  app.get(R"(/api/admin/users/(\d+)/quiz-sets/not-granted)",
          [&app](const httplib::Request& q, httplib::Response& r) { list_quiz_sets(app, q, r, Side::NotGranted); });

  app.post(R"(/api/access/grant)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    // Held across the existence checks and the change, so the user and the item cannot disappear
    // in between.
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    json body = parse_json_object(req);
    std::int64_t user_id = require_int(body, "user_id");
    std::int64_t item_id = require_int(body, "item_id");
    std::string type = require_text(body, "item_type");
    std::string action = require_text(body, "action");
    auto& s = app.store();
    if (!s.users.count(user_id)) fail_field("user_id", "The selected user does not exist.");
    // Left unset here: each branch below either assigns it or ends in fail_field, which must not
    // return.
    ItemType kind;
    if (type == "file") {
      kind = ItemType::File;
      // Applies to both actions, so revoking access to a file that no longer exists reports a
      // field error rather than 404.
      if (!s.files.count(item_id)) fail_field("item_id", "The selected file does not exist.");
    } else if (type == "quiz_set") {
      kind = ItemType::QuizSet;
      if (!s.quiz_sets.count(item_id)) fail_field("item_id", "The selected quiz set does not exist.");
    } else {
      fail_field("item_type", "The item_type must be file or quiz_set.");
    }
    // Grant and revoke must build the same key. The kind is part of it because a file and a quiz
    // set may share an id.
    auto key = std::make_tuple(user_id, kind, item_id);
    if (action == "grant") {
      // The result of the insertion is not looked at, so granting twice answers with success both
      // times, while a second revoke gets 404.
      s.grants.insert(key);
      send_ok(res, "Access granted", {{"user_id", user_id}, {"item_id", item_id}, {"item_type", type}});
    } else if (action == "revoke") {
      if (!s.grants.erase(key)) fail(404, "No existing permission to revoke");
      send_ok(res, "Access revoked", {{"user_id", user_id}, {"item_id", item_id}, {"item_type", type}});
    } else {
      fail_field("action", "The action must be grant or revoke.");
    }
  });
}

}  // namespace ovik
