// The administrator's user list, user changes, roles and passwords.
#include "routes_common.hpp"
#include "crypto.hpp"

#include <regex>

namespace ovik {
namespace {

// Gives the live record, so an assignment through the reference changes the store at once. Callers
// hold the store lock while they use it.
User& find_user(Store& s, std::int64_t id) {
  auto it = s.users.find(id);
  if (it == s.users.end()) fail(404, "User not found");
  return it->second;
}

// The role changes send the id as a number (grant) or as its decimal text (revoke).
std::int64_t user_id_from(const json& body) {
  auto it = body.find("user_id");
  // A JSON 12 is taken as it is and the text " 12 " is trimmed and parsed, while 12.5, null, other
  // text or a missing key fall through to the failure at the end.
  if (it != body.end() && it->is_number_integer()) return it->get<std::int64_t>();
  if (it != body.end() && it->is_string()) {
    if (auto v = parse_int64(trim(it->get<std::string>()))) return *v;
  }
  fail_field("user_id", "The user_id field must be a user id.");
}

// Logs the user out everywhere by removing their sessions, except the one whose id is given as
// keep. It must run under the store lock.
void end_sessions_of(Store& s, std::int64_t user_id, const std::string& keep = "") {
  std::erase_if(s.sessions, [&](const auto& kv) { return kv.second.user_id == user_id && kv.first != keep; });
}

}  // namespace

void register_user_routes(App& app) {
  app.get(R"(/api/users)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 8);
    std::string search = search_term(req);
    std::optional<std::string> role;
    if (req.has_param("role")) {
      role = req.get_param_value("role");
      if (*role != "user" && *role != "admin") fail_field("role", "The role must be user or admin.");
    }
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    struct Row {  // sort_items reads name, created_at and id
      const User* u;
      std::string name, created_at;
      std::int64_t id;
    };
    std::vector<Row> rows;
    for (const auto& [id, u] : app.store().users) {
      if (role && u.role != *role) continue;
      // One match among name, e-mail and phone is enough to keep the user. The first two ignore
      // letter case, while the phone is searched as a plain substring.
      if (!search.empty() && !contains_ci(u.full_name, search) && !contains_ci(u.email, search) &&
          u.phone.find(search) == std::string::npos) {
        continue;
      }
      rows.push_back({&u, u.full_name, u.created_at, u.id});
    }
    // The pointers are taken only once rows is complete, because a later push_back could move the
    // rows and leave them dangling.
    std::vector<const Row*> items;
    for (const auto& r : rows) items.push_back(&r);
    sort_items(items, req);
    json list = json::array();
    for (const Row* r : page_slice(items, page)) list.push_back(app.store().user_json(*r->u));
    json pagination = {{"total", static_cast<std::int64_t>(items.size())},
                       {"current_page", page.page},
                       {"last_page", page_count(items.size(), page.per_page)},
                       {"per_page", page.per_page}};
    send_ok(res, "Users retrieved successfully", {{"users", list}, {"pagination", pagination}});
  });

  app.put(R"(/api/users/(\d+))", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    User& u = find_user(app.store(), id);
    json body = parse_json_object(req);
    // Both patterns are static, so they are compiled once, on the first request that gets here,
    // and reused afterwards.
    static const std::regex email_re(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)");
    static const std::regex phone_re(R"(^[0-9]{10}$)");
    std::string name = trim(require_text(body, "full_name"));
    std::string email = trim(require_text(body, "email"));
    auto phone = optional_text(body, "phone");
    auto password = optional_text(body, "password");
    if (name.size() < 2 || !valid_utf8(name)) fail_field("full_name", "The full name must be at least 2 characters.");
    if (!std::regex_match(email, email_re)) fail_field("email", "The email must be a valid email address.");
    if (phone && !phone->empty() && !std::regex_match(trim(*phone), phone_re)) fail_field("phone", "The phone must be exactly 10 digits.");
    std::string why;
    if (password && !password->empty() && !password_strong_enough(*password, why)) fail_field("password", why);
    // The id comparison lets a user keep their own address; only a match on somebody else is a
    // conflict.
    if (const User* other = app.store().user_by_email(email); other && other->id != id) fail(409, "Email already exists");
    // From here on the live record is changed field by field, with no copy to fall back on, so any
    // new check belongs above this line.
    u.full_name = name;
    u.email = email;
    // A missing phone leaves the stored number alone, while an empty one passes the check above
    // and clears it.
    if (phone) u.phone = trim(*phone);
    // An empty password means no change. A new one ends the user's sessions with none named to be
    // kept, so administrators who change their own password here have to log in again.
    if (password && !password->empty()) {
      u.password_hash = hash_password(*password);
      end_sessions_of(app.store(), id);
    }
    send_ok(res, "User updated successfully", app.store().user_json(u));
  });

  app.del(R"(/api/users/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    find_user(app.store(), id);
    // Refused before anything is removed. As the caller is an administrator and stays, a deletion
    // cannot leave the system without one.
    if (c.user->id == id) fail(422, "You cannot delete your own account");
    auto& s = app.store();
    end_sessions_of(s, id);
    std::erase_if(s.grants, [&](const auto& g) { return std::get<0>(g) == id; });
    // The path is copied out because erase destroys the record that holds it. The upload is
    // released only after the user is gone and no longer refers to it.
    std::string image = s.users.at(id).image;
    s.users.erase(id);
    s.release_upload(image);
    send_ok(res, "User deleted successfully", {{"id", id}});
  });

  app.post(R"(/api/admin/grant)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    User& u = find_user(app.store(), user_id_from(parse_json_object(req)));
    // Granting the role to someone who already has it succeeds and changes nothing.
    u.role = "admin";
    send_ok(res, u.full_name + " is now an administrator", app.store().user_json(u));
  });

  app.post(R"(/api/admin/revoke)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    User& u = find_user(app.store(), user_id_from(parse_json_object(req)));
    // Only another administrator can take the role away, so the caller at least still has it
    // afterwards.
    if (u.id == c.user->id) fail(422, "You cannot revoke your own administrator role");
    u.role = "user";
    send_ok(res, u.full_name + " is no longer an administrator", app.store().user_json(u));
  });

  app.post(R"(/api/admin/change-password)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    json body = parse_json_object(req);
    User& u = find_user(app.store(), user_id_from(body));
    std::string password = require_text(body, "new_password", true);
    std::string why;
    // Checked before hashing, so a weak password leaves both the old hash and the sessions
    // untouched; why carries the reason into the reply.
    if (!password_strong_enough(password, why)) fail_field("new_password", why);
    u.password_hash = hash_password(password);
    end_sessions_of(app.store(), u.id, c.session_id);  // the acting administrator stays logged in
    send_ok(res, "Password changed successfully", {{"user_id", u.id}});
  });
}

}  // namespace ovik
