// Folder list and the administrator's folder changes.
#include "routes_common.hpp"

namespace ovik {
namespace {

// Lists folders for users and lets administrators create, change and delete them. Create and
// update put the name through the same two checks, first its text and then its uniqueness among
// the stored folders, before they touch the store. Both work under the store's mutex, so no other
// request holding it can take the name between the check and the write.
std::string folder_name_from(const json& body) {
  std::string name = trim(require_text(body, "name"));
  if (!valid_utf8(name)) fail_field("name", "The name must be UTF-8 text.");
  if (name.size() > 255) fail_field("name", "The name may not be longer than 255 characters.");
  return name;
}

// Compares without regard to ASCII case, so "Math" clashes with "math". Update passes the folder's
// own id as `except_id`, which lets a folder keep its name or change only its case.
void ensure_unique_name(const Store& s, const std::string& name, std::int64_t except_id) {
  for (const auto& [id, f] : s.folders) {
    if (id != except_id && lower_ascii(f.name) == lower_ascii(name)) {
      fail(409, "A folder with this name already exists");
    }
  }
}

}  // namespace

void register_folder_routes(App& app) {
  app.get(R"(/api/folders)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 7);
    std::string search = search_term(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::User);
    std::vector<const Folder*> items;
    for (const auto& [id, f] : app.store().folders) {
      if (search.empty() || contains_ci(f.name, search)) items.push_back(&f);
    }
    sort_items(items, req);
    json list = json::array();
    for (const Folder* f : page_slice(items, page)) list.push_back(app.store().folder_json(*f, c.get()));
    // The total is the number of matches before slicing, so it does not shrink on the last page.
    json pagination = {{"total", static_cast<std::int64_t>(items.size())},
                       {"current_page", page.page},
                       {"last_page", page_count(items.size(), page.per_page)},
                       {"per_page", page.per_page}};
    send_ok(res, "Folders retrieved successfully", {{"folders", list}, {"pagination", pagination}});
  });

  app.post(R"(/api/folders)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    json body = parse_json_object(req);
    std::string name = folder_name_from(body);
    std::string icon = optional_text(body, "icon").value_or("");
    // Runs before the icon is resolved and an id is drawn, so a duplicate name uses up neither.
    ensure_unique_name(app.store(), name, 0);
    Folder f;
    f.icon_path = app.resolve_icon_value(icon, "icon");
    f.id = app.store().next_folder_id++;
    f.name = name;
    f.created_at = now_timestamp();
    app.store().folders[f.id] = f;
    send_ok(res, "Folder created successfully", app.store().folder_json(f, c.get()), 201);
  });

  app.post(R"(/api/folders/(\d+))", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    // The iterator is used until the end of the handler, so nothing in between may erase this
    // folder.
    auto it = app.store().folders.find(id);
    if (it == app.store().folders.end()) fail(404, "Folder not found");
    json body = parse_json_object(req);
    std::string name = folder_name_from(body);
    auto icon = optional_text(body, "icon");
    ensure_unique_name(app.store(), name, id);
    // A missing or empty icon keeps the current one. A client may also send back the path it was
    // given: an unchanged value is not resolved again. The name is written after this step, so a
    // rejected icon leaves the whole folder unchanged.
    if (icon && !icon->empty() && *icon != it->second.icon_path) {
      it->second.icon_path = app.resolve_icon_value(*icon, "icon");
    }
    it->second.name = name;
    send_ok(res, "Folder updated successfully", app.store().folder_json(it->second, c.get()));
  });

  app.del(R"(/api/folders/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    if (!app.store().folders.count(id)) fail(404, "Folder not found");
    app.store().delete_folder(id);
    send_ok(res, "Folder deleted successfully", {{"id", id}});
  });
}

}  // namespace ovik
