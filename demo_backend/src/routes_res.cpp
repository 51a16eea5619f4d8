// Static resources (icons, avatars, question media) and catalogue files by their path.
#include "routes_common.hpp"

namespace ovik {

void register_resource_routes(App& app) {
  // Public by design: the quiz player and image views fetch these without session headers.
  const auto serve_resource = [&app](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1].str();
    std::optional<fs::path> disk;
    {
      std::lock_guard lock(app.store().mu);
      disk = app.store().resources.find(name);
    }
    if (!disk) fail(404, "Resource not found");
    send_file(res, *disk, mime_for_extension(extension_of(name)));
    res.set_header("Cache-Control", "public, max-age=300");
  };
  app.get(R"(/api/res/(.+))", serve_resource);
  // The question list opens a question's stored file at {base}/api/<its path>.
  app.get(R"(/api/((?:uploads/questions|media)/.+))", serve_resource);

  // A catalogue file's "file_path" ("storage/...") is also its download address under /api/.
  app.get(R"(/api/(storage/.+))", [&app](const httplib::Request& req, httplib::Response& res) {
    std::string path = req.matches[1].str();
    if (!is_safe_relative(path)) fail(404, "File not found");
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::Anyone);
    for (const auto& [id, f] : app.store().files) {
      if (f.file_path == path) return send_catalogue_file(app, res, f, c);
    }
    fail(404, "File not found");
  });
}

}  // namespace ovik
