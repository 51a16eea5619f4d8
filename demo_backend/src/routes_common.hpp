#pragma once
// Helpers shared by the list routes.
#include "app.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ovik {

// The slice of `items` that `page` asks for.
template <class T>
std::vector<T> page_slice(const std::vector<T>& items, const PageRequest& page) {
  std::vector<T> out;
  for (std::size_t i = page.offset(); i < items.size() && out.size() < static_cast<std::size_t>(page.per_page); ++i) {
    out.push_back(items[i]);
  }
  return out;
}

// "page"/"per_page"/"total_items"/"total_pages"/"has_next_page"/"has_prev_page": the block of
// the access and public lists.
inline json page_meta(const PageRequest& page, std::size_t total) {
  int pages = page_count(total, page.per_page);
  return {{"page", page.page},
          {"per_page", page.per_page},
          {"total_items", static_cast<std::int64_t>(total)},
          {"total_pages", pages},
          {"has_next_page", page.page < pages},
          {"has_prev_page", page.page > 1}};
}

// Who may open a catalogue file or quiz set.
inline const std::set<std::string> kAccessTypes = {"all", "logged_in", "private"};

// A required body value, trimmed and lower-cased, that must be one of `allowed`; 422 with
// `message` otherwise.
inline std::string require_choice(const json& body, const char* key, const std::set<std::string>& allowed,
                                  const std::string& message) {
  std::string v = lower_ascii(trim(require_text(body, key)));
  if (!allowed.count(v)) fail_field(key, message);
  return v;
}

inline std::string search_term(const httplib::Request& req) {
  std::string s = req.has_param("search") ? trim(req.get_param_value("search")) : "";
  if (!valid_utf8(s)) fail_field("search", "The search text must be UTF-8.");
  return s;
}

// Newest first, ties by id, unless the request asks otherwise (sort_by: created_at, name, id).
template <class T>
void sort_items(std::vector<const T*>& items, const httplib::Request& req) {
  std::string by = req.has_param("sort_by") ? req.get_param_value("sort_by") : "created_at";
  std::string order = lower_ascii(req.has_param("sort_order") ? req.get_param_value("sort_order") : "desc");
  if (by != "created_at" && by != "name" && by != "id") fail_field("sort_by", "The sort_by value must be created_at, name or id.");
  if (order != "asc" && order != "desc") fail_field("sort_order", "The sort_order value must be ASC or DESC.");
  bool asc = order == "asc";
  std::stable_sort(items.begin(), items.end(), [&](const T* a, const T* b) {
    int c = 0;
    if (by == "name") c = lower_ascii(a->name).compare(lower_ascii(b->name));
    else if (by == "created_at") c = a->created_at.compare(b->created_at);
    if (c == 0) c = a->id < b->id ? -1 : a->id > b->id ? 1 : 0;
    return asc ? c < 0 : c > 0;
  });
}

// What a non-administrator sees in the catalogue lists: free items only.
inline bool listed_for(const Store& s, const User* viewer, const FileItem& f) {
  if (viewer && viewer->role == "admin") return true;
  return f.access_type != "private" && s.can_open_file(viewer, f);
}
inline bool listed_for(const Store& s, const User* viewer, const QuizSet& q) {
  if (viewer && viewer->role == "admin") return true;
  return q.access_type != "private" && s.can_open_quiz_set(viewer, q);
}

}  // namespace ovik

namespace ovik {
// Answers with a catalogue file's bytes once the caller may open it (routes_files.cpp).
void send_catalogue_file(App& app, httplib::Response& res, const FileItem& f, const Caller& c);
// Answers with a notice attachment when `id` names one (routes_notices.cpp).
bool send_attachment(App& app, httplib::Response& res, std::int64_t id);
}  // namespace ovik
