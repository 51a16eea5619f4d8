// Notices: everyone reads them, administrators write them with attachments.
#include "routes_common.hpp"

#include <sstream>

namespace ovik {
namespace {

// Lists notices for everyone and lets administrators write them, with attachments stored on disk
// beside the entry. Create and update build a separate Notice, fill its texts, then its
// attachments, and put it into the store only when both have succeeded. Attachments take their ids
// from the catalogue files' counter and are served by the file download route through
// send_attachment. Files of removed attachments are deleted last, once nothing in the request can
// be refused any more.
const std::set<std::string> kPriorities = {"high", "normal", "low"};
// Counts the attachments a notice already has plus the new ones, not the files of a single
// request.
constexpr std::size_t kMaxAttachments = 10;
constexpr std::size_t kMaxAttachmentBytes = 20u * 1024u * 1024u;

std::string iso_now() {
  std::string t = now_timestamp();  // "YYYY-MM-DD HH:MM:SS"
  // Index 10 is the space between date and time: "2024-05-01 09:30:00" becomes
  // "2024-05-01T09:30:00Z".
  t[10] = 'T';
  return t + "Z";
}

// The uploaded name is only shown: keep its last segment as printable UTF-8.
std::string attachment_name(const std::string& filename, const std::string& ext) {
  // Both kinds of slash are cut at, since a client may send a full path: "C:\docs\plan.pdf" gives
  // "plan.pdf". Without a slash the whole name is kept.
  std::string base = filename.substr(filename.find_last_of("/\\") == std::string::npos ? 0 : filename.find_last_of("/\\") + 1);
  std::string out;
  for (unsigned char c : base) {
    // Drops control bytes such as line breaks, which must not reach the Content-Disposition
    // header. Bytes from 0x80 up pass, so UTF-8 letters survive.
    if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
  }
  out = trim(out);
  if (out.empty() || !valid_utf8(out) || out.size() > 255 || out == "." || out == "..") out = "attachment." + ext;
  return out;
}

// Works in two passes: the count and every part are checked first, and only then is anything
// saved. One bad part therefore refuses the whole request without leaving its neighbours on disk.
// With 8 attachments already in the notice, 3 new ones make 11 and are refused.
void add_attachments(App& app, const httplib::Request& req, Notice& n) {
  std::vector<const FormFile*> parts = form_files(req, "attachment[]");
  if (n.attachments.size() + parts.size() > kMaxAttachments) {
    fail_field("attachment", "A notice may have at most 10 attachments.");
  }
  for (const auto* p : parts) {
    if (p->filename.empty() || p->size == 0) fail_field("attachment", "Each attachment must be a non-empty file.");
    if (p->size > kMaxAttachmentBytes) fail_field("attachment", "Each attachment must be at most 20 MB.");
  }
  for (const auto* p : parts) {
    std::string ext = safe_extension(p->filename);
    std::string rel = app.uploads().save("res/notices", ext, *p);
    Attachment a;
    a.id = app.store().next_file_id++;
    // Swaps the leading "res/" for "uploads/": "res/notices/a.pdf" becomes
    // "uploads/notices/a.pdf". The 4 is the length of that prefix and must change along with the
    // folder passed to save.
    a.file_path = "uploads/" + rel.substr(4);
    a.disk_path = app.uploads().absolute(rel);
    a.uploaded = true;
    a.file_name = attachment_name(p->filename, ext);
    a.file_type = ext;
    a.mime_type = mime_for_extension(ext);
    // Ties the outward path to the place on disk, so both must be final by now.
    app.store().resources.add(a.file_path, a.disk_path);
    n.attachments.push_back(a);
  }
}

Notice& find_notice(Store& s, std::int64_t id) {
  auto it = s.notices.find(id);
  if (it == s.notices.end()) fail(404, "Notice not found");
  return it->second;
}

// Attachments not marked as uploaded keep their file. A file that cannot be removed is ignored, so
// the notice change still goes through.
void drop_attachment_files(Store& s, const Attachment& a) {
  if (!a.uploaded) return;
  std::error_code ec;
  fs::remove(a.disk_path, ec);
  (void)s;
}

// Title and content are replaced on each call, so an update that leaves out the content empties
// it. The priority differs: when the field is absent, the value already in the notice stays.
void apply_texts(const httplib::Request& req, Notice& n) {
  std::string title = trim(form_field(req, "title").value_or(""));
  if (title.empty()) fail_field("title", "The title field is required.");
  if (!valid_utf8(title) || title.size() > 255) fail_field("title", "The title must be UTF-8 text of at most 255 bytes.");
  std::string content = trim(form_field(req, "content").value_or(""));
  if (!valid_utf8(content) || content.size() > 20000) fail_field("content", "The content must be UTF-8 text of at most 20000 bytes.");
  if (auto p = form_field(req, "priority")) {
    std::string v = lower_ascii(trim(*p));
    if (!kPriorities.count(v)) fail_field("priority", "The priority must be high, normal or low.");
    n.priority = v;
  }
  n.title = title;
  n.content = content;
}

}  // namespace

void register_notice_routes(App& app) {
  app.get(R"(/api/notices)", [&app](const httplib::Request& req, httplib::Response& res) {
    auto page = parse_paging(req, 10);
    std::string search = search_term(req);
    std::string order = lower_ascii(req.has_param("sort_order") ? req.get_param_value("sort_order") : "desc");
    if (order != "asc" && order != "desc") fail_field("sort_order", "The sort_order value must be ASC or DESC.");
    if (req.has_param("sort_by") && req.get_param_value("sort_by") != "created_at") {
      fail_field("sort_by", "Notices sort by created_at only.");
    }
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Anyone);
    std::vector<const Notice*> items;
    for (const auto& [id, n] : app.store().notices) {
      if (search.empty() || contains_ci(n.title, search) || contains_ci(n.content, search)) items.push_back(&n);
    }
    // Compares the timestamps as text, which matches their order in time as long as they share one
    // fixed-width format.
    std::stable_sort(items.begin(), items.end(), [&](const Notice* a, const Notice* b) {
      int c = a->created_at.compare(b->created_at);
      if (c == 0) c = a->id < b->id ? -1 : 1;
      return order == "asc" ? c < 0 : c > 0;
    });
    json list = json::array();
    for (const Notice* n : page_slice(items, page)) list.push_back(app.store().notice_json(*n));
    json pagination = {{"total", static_cast<std::int64_t>(items.size())},
                       {"current_page", page.page},
                       {"last_page", page_count(items.size(), page.per_page)},
                       {"per_page", page.per_page}};
    send_ok(res, "Notices retrieved successfully", {{"notices", list}, {"pagination", pagination}});
  });

  app.post(R"(/api/notices)", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Admin);
    if (!req.is_multipart_form_data()) fail(415, "Notices expect multipart/form-data");
    Notice n;
    apply_texts(req, n);
    // Done before an id is drawn, so a refused attachment does not use up a notice number.
    add_attachments(app, req, n);
    n.id = app.store().next_notice_id++;
    n.created_at = n.updated_at = iso_now();
    n.created_by_name = c.user->full_name;
    app.store().notices[n.id] = n;
    send_ok(res, "Notice created successfully", app.store().notice_json(n), 201);
  });

  app.post(R"(/api/notices/(\d+))", {Need::Admin, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    Notice& existing = find_notice(app.store(), id);
    if (!req.is_multipart_form_data()) fail(415, "Notices expect multipart/form-data");
    Notice n = existing;
    apply_texts(req, n);
    // "remove_attachment_ids[]": one field of comma-separated ids (several fields are accepted too).
    std::set<std::int64_t> remove;
    // The fields are read one by one and split at commas: "4, 7,,9" gives 4, 7 and 9, as empty
    // pieces are skipped. Repeating an id does no harm, because the ids go into a set.
    auto range = req.files.equal_range("remove_attachment_ids[]");
    for (auto r = range.first; r != range.second; ++r) {
      std::stringstream ss(r->second.content);
      std::string piece;
      while (std::getline(ss, piece, ',')) {
        if (trim(piece).empty()) continue;
        auto v = parse_int64(trim(piece));
        // Only ids found in this very notice count. A number belonging to another notice, or text
        // that is no number, refuses the request before anything is removed.
        bool known = v && std::any_of(n.attachments.begin(), n.attachments.end(), [&](const Attachment& a) { return a.id == *v; });
        if (!known) fail_field("remove_attachment_ids", "Attachment " + trim(piece) + " does not belong to this notice.");
        remove.insert(*v);
      }
    }
    std::vector<Attachment> kept, dropped;
    for (auto& a : n.attachments) (remove.count(a.id) ? dropped : kept).push_back(a);
    // Removal comes before adding so that freed places count: a notice with 10 attachments can
    // drop 2 and take 2 new ones in one request.
    n.attachments = kept;
    add_attachments(app, req, n);
    // Waits until the new attachments are in. Deleting sooner would lose files of a notice that
    // stays unchanged when an upload is refused.
    for (const auto& a : dropped) drop_attachment_files(app.store(), a);
    n.updated_at = iso_now();
    existing = n;
    send_ok(res, "Notice updated successfully", app.store().notice_json(n));
  });

  app.del(R"(/api/notices/(\d+))", {Need::Admin, Body::None}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::int64_t id = path_id(req);
    std::lock_guard lock(app.store().mu);
    app.authenticate(req, Need::Admin);
    // find_notice also gives the 404 here. The files must go before the erase below, which
    // discards the list of their paths.
    for (const auto& a : find_notice(app.store(), id).attachments) drop_attachment_files(app.store(), a);
    app.store().notices.erase(id);
    send_ok(res, "Notice deleted successfully", {{"id", id}});
  });
}

// Notice attachments are public like the notices themselves.
bool send_attachment(App& app, httplib::Response& res, std::int64_t id) {
  // On false the response has not been touched, so the caller can go on to another answer. The
  // pointer leads into the store, so the caller must hold the mutex.
  const Attachment* a = app.store().find_attachment(id);
  if (!a) return false;
  res.set_header("Content-Disposition", "attachment; filename=\"" + ascii_download_name(a->file_name) + "\"");
  send_file(res, a->disk_path, a->mime_type);
  return true;
}

}  // namespace ovik
