// A folder's files: list, upload, edit, status, access type, delete and download.
#include "routes_common.hpp"

namespace ovik {
namespace {

// Serves the files of a folder over HTTP and lets administrators add, change and remove them. A
// handler takes the store's mutex, authenticates the caller under it, and then works on the
// entries in `files`. The form routes run their text fields and parts through the small checking
// helpers first and write to disk late, because a failed check leaves the handler at once through
// fail or fail_field. Download looks in two collections, since files and notice attachments draw
// their ids from the same counter.
const std::set<std::string> kStatuses = {"active", "inactive"};

// A missing field and one holding only spaces end in the same "required" error, because both
// become an empty string after trimming.
std::string display_name(const httplib::Request& req) {
  auto raw = form_field(req, "name");
  std::string name = trim(raw.value_or(""));
  if (name.empty()) fail_field("name", "The name field is required.");
  if (!valid_utf8(name)) fail_field("name", "The name must be UTF-8 text.");
  if (name.size() > 255) fail_field("name", "The name may not be longer than 255 characters.");
  return name;
}

// Returns nullptr only when an optional part is absent. A part that was sent must carry a file
// name and at least one byte, even if it is optional, so callers can store a non-null result
// without checking it again.
const FormFile* file_part(const httplib::Request& req, const char* key, bool required) {
  const auto* part = form_file(req, key);
  if (!part) {
    if (required) fail_field(key, std::string("The ") + key + " field is required.");
    return nullptr;
  }
  if (part->filename.empty()) fail_field(key, std::string("The ") + key + " must be a file.");
  if (part->size == 0) fail_field(key, std::string("The ") + key + " must not be empty.");
  return part;
}

// Stores the uploaded bytes under a generated name; the client's file name only lends its extension.
void store_content(App& app, FileItem& f, const FormFile& part) {
  // The new bytes are saved before the old file is removed, so a save that fails leaves the old
  // content in place.
  std::string rel = app.uploads().save("files", safe_extension(part.filename), part);
  // Only content that came in through an upload is deleted. An entry whose flag is still false
  // keeps its file on disk and merely stops pointing at it. The error_code overload keeps a file
  // that cannot be removed from raising an exception here.
  if (f.uploaded) {
    std::error_code ec;
    fs::remove(f.disk_path, ec);
  }
  f.file_path = "storage/" + rel;
  f.disk_path = app.uploads().absolute(rel);
  f.uploaded = true;
}

// Separates "not sent" from "sent but wrong": an absent field gives nullopt, which upload turns
// into a default and update into "keep the current value". A field that is present but empty is
// not in `allowed` and fails, while " Active " is accepted as "active".
std::optional<std::string> choice_field(const httplib::Request& req, const char* key,
                                        const std::set<std::string>& allowed) {
  auto v = form_field(req, key);
  if (!v) return std::nullopt;
  std::string s = lower_ascii(trim(*v));
  if (!allowed.count(s)) fail_field(key, std::string("The selected ") + key + " is invalid.");
  return s;
}

// The reference points at the stored entry itself, so writing through it changes the store. Use it
// only while the store's mutex is held.
FileItem& find_file(Store& s, std::int64_t id) {
  auto it = s.files.find(id);
  if (it == s.files.end()) fail(404, "File not found");
  return it->second;
}

std::string percent_encode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: with a signed char, bytes from 0x80 up would give a negative index
  // into `hex`. The letter é is the bytes C3 A9 in UTF-8 and becomes "%C3%A9"; a space becomes
  // "%20".
  for (unsigned char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace

// Answers with a catalogue file's bytes after the access check; shared with the path route.
void send_catalogue_file(App& app, httplib::Response& res, const FileItem& f, const Caller& c) {
  // Expects the caller to hold the store's mutex. A visitor without a login gets 401, as logging
  // in may help, while a known user without access gets 403.
  if (!app.store().can_open_file(c.get(), f)) {
    if (!c.user) fail(401, "Log in to download this file");
    fail(403, "Access to this file has not been granted");
  }
  // The extension comes from the stored path, not from the display name, which an administrator
  // can type freely. With a stored .pdf, "Week 1" is offered as "Week 1.pdf", "Week 1.pdf" stays
  // as it is, and "notes.txt" becomes "notes.txt.pdf".
  std::string ext = extension_of(f.file_path);
  std::string base = f.name;
  if (!ext.empty() && extension_of(base) != ext) base += "." + ext;
  // Two forms of the name are sent: a plain ASCII one for clients that know nothing else, and the
  // percent-encoded UTF-8 one, which clients that understand filename* prefer.
  res.set_header("Content-Disposition", "attachment; filename=\"" + ascii_download_name(base) +
                                            "\"; filename*=UTF-8''" + percent_encode(base));
  send_file(res, f.disk_path, mime_for_extension(ext));
}

void register_file_routes(App& app) {
  app.get(R"(/api/folders/(\d+)/files)", [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t folder_id = path_id(req);
    auto page = parse_paging(req, 8);
    std::string search = search_term(req);
    std::optional<std::string> status;
    if (req.has_param("status")) {
      status = lower_ascii(req.get_param_value("status"));
      if (!kStatuses.count(*status)) fail_field("status", "The status must be active or inactive.");
    }
    // The query values parsed so far need no shared data, so bad ones are refused before the lock
    // is taken. From here on `items` holds pointers into the store, which is why the lock stays
    // until the answer is built.
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::User);
    auto& s = app.store();
    if (!s.folders.count(folder_id)) fail(404, "Folder not found");
    std::vector<const FileItem*> items;
    for (const auto& [id, f] : s.files) {
      // Filtering comes before paging, so the totals below count only what this viewer may see.
      if (f.folder_id != folder_id || !listed_for(s, c.get(), f)) continue;
      if (status && f.status != *status) continue;
      if (!search.empty() && !contains_ci(f.name, search)) continue;
      items.push_back(&f);
    }
    sort_items(items, req);
    json list = json::array();
    for (const FileItem* f : page_slice(items, page)) list.push_back(s.file_json(*f));
    json pagination = page_meta(page, items.size());
    // The same figures again under a second set of names, next to those page_meta has already
    // filled in.
    pagination["total"] = static_cast<std::int64_t>(items.size());
    pagination["current_page"] = page.page;
    pagination["last_page"] = page_count(items.size(), page.per_page);
    send_ok(res, "Files retrieved successfully", {{"files", list}, {"pagination", pagination}});
  });

  app.post(R"(/api/files/upload)", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    if (!req.is_multipart_form_data()) fail(415, "Uploads expect multipart/form-data");
    auto& s = app.store();
    auto folder_text = form_field(req, "folder_id");
    if (!folder_text) fail_field("folder_id", "The folder_id field is required.");
    auto folder_id = parse_int64(trim(*folder_text));
    if (!folder_id) fail_field("folder_id", "The folder_id must be an integer.");
    // The folder id is a form field here, so an unknown one is reported as a field error rather
    // than the 404 the list route gives.
    if (!s.folders.count(*folder_id)) fail_field("folder_id", "The selected folder does not exist.");
    FileItem f;
    f.name = display_name(req);
    f.access_type = choice_field(req, "access_type", kAccessTypes).value_or("all");
    f.status = choice_field(req, "status", kStatuses).value_or("active");
    // Both parts are checked before either is saved, so a bad icon does not leave the main file
    // behind on disk.
    const auto* content = file_part(req, "file", true);
    const auto* icon = file_part(req, "icon", false);
    if (icon) f.icon_path = app.save_image_resource("icons", *icon, "icon");
    store_content(app, f, *content);
    // Taken from the counter that notice attachments also use. Giving either side its own counter
    // would make ids in the download route ambiguous.
    f.id = s.next_file_id++;
    f.folder_id = *folder_id;
    f.created_at = now_timestamp();
    s.files[f.id] = f;
    send_ok(res, "File uploaded successfully", s.file_json(f), 201);
  });

  app.post(R"(/api/files/(\d+))", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    FileItem& existing = find_file(app.store(), id);
    if (!req.is_multipart_form_data()) fail(415, "File changes expect multipart/form-data");
    // Changes are made on a copy, so a field that fails its check leaves the stored entry as it
    // was.
    FileItem f = existing;
    f.name = display_name(req);
    if (auto a = choice_field(req, "access_type", kAccessTypes)) f.access_type = *a;
    if (auto st = choice_field(req, "status", kStatuses)) f.status = *st;
    const auto* content = file_part(req, "file", false);
    const auto* icon = file_part(req, "icon", false);
    if (icon) f.icon_path = app.save_image_resource("icons", *icon, "icon");
    // Comes after the other steps that can fail, because it deletes the previous upload. A failure
    // after that point would leave the stored entry naming a file that is gone.
    if (content) store_content(app, f, *content);
    existing = f;
    send_ok(res, "File updated successfully", app.store().file_json(existing));
  });

  app.post(R"(/api/admin/files/(\d+)/status)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    FileItem& f = find_file(app.store(), id);
    json body = parse_json_object(req);
    f.status = require_choice(body, "status", kStatuses, "The status must be active or inactive.");
    send_ok(res, "File status updated to " + f.status, app.store().file_json(f));
  });

  app.post(R"(/api/admin/files/(\d+)/access-type)", {Need::Admin, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    FileItem& f = find_file(app.store(), id);
    json body = parse_json_object(req);
    f.access_type = require_choice(body, "access_type", kAccessTypes, "The access_type must be all, logged_in or private.");
    send_ok(res, "File access type updated", app.store().file_json(f));
  });

  app.del(R"(/api/files/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    // Called only for its 404; the returned reference is not needed.
    find_file(app.store(), id);
    app.store().delete_file(id);
    send_ok(res, "File deleted successfully", {{"id", id}});
  });

  app.get(R"(/api/files/(\d+)/download)", [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Anyone);
    // A catalogue file is looked for first, then a notice attachment. If neither has the id,
    // find_file below answers 404. Attachments skip the access check that send_catalogue_file
    // makes.
    if (!app.store().files.count(id) && send_attachment(app, res, id)) return;
    send_catalogue_file(app, res, find_file(app.store(), id), c);
  });
}

}  // namespace ovik
