// ovik-demo-backend: the local demo and test backend of the OVIK client.
#include "app.hpp"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cstring>
#include <iostream>
#include <thread>

namespace {

void usage(std::ostream& out) {
  out << "usage: ovik-demo-backend --data DIR [--port N] [--storage DIR] [--quiet] [--tls ...]\n"
         "  --data DIR     generated seed folder (accounts.json, catalogue.json, questions.json, res/, library/)\n"
         "  --port N       port on 127.0.0.1; 0 picks a free one (default 8080)\n"
         "  --storage DIR  upload folder (default: a new temporary folder, removed on exit)\n"
         "  --quiet        no request log on stderr\n"
         "  --tls          serve HTTPS; without --tls-cert/--tls-key a self-signed certificate for\n"
         "                127.0.0.1 is made at start\n"
         "  --tls-cert F, --tls-key F   PEM certificate and key to serve (imply --tls)\n"
         "  --tls-cert-out F            write the served certificate (PEM) to F for clients to trust\n";
}

}  // namespace

int main(int argc, char** argv) {
  ovik::Config cfg;
  cfg.port = 8080;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop's own ++i then steps past the
    // value. It accepts whatever follows, even text that starts with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port") {
      auto p = ovik::parse_int64(value());
      // Text that is not a number gives nullopt, so p is tested before it is dereferenced. The
      // range check also keeps the cast to int lossless.
      if (!p || *p < 0 || *p > 65535) {
        std::cerr << "--port must be 0-65535\n";
        return 2;
      }
      cfg.port = static_cast<int>(*p);
    } else if (a == "--data") {
      cfg.data_dir = value();
    } else if (a == "--storage") {
      cfg.storage_dir = value();
    } else if (a == "--tls") {
      cfg.tls = true;
    } else if (a == "--tls-cert") {
      cfg.tls_cert = value();
      cfg.tls = true;
    } else if (a == "--tls-key") {
      cfg.tls_key = value();
      cfg.tls = true;
    } else if (a == "--tls-cert-out") {
      cfg.tls_cert_out = value();
    } else if (a == "--quiet") {
      cfg.quiet = true;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "unknown argument " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  // True when exactly one of the two is set; both empty or both given pass.
  if (cfg.tls_cert.empty() != cfg.tls_key.empty()) {
    std::cerr << "--tls-cert and --tls-key go together\n";
    return 2;
  }
  if (cfg.data_dir.empty()) {
    usage(std::cerr);
    return 2;
  }
  bool own_storage = cfg.storage_dir.empty();  // a folder made here is removed again on exit
  if (own_storage) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ovik-demo-storage-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so tmpl holds the real folder name afterwards.
    // That is why it gets the string's writable buffer.
    if (!mkdtemp(tmpl.data())) {
      std::cerr << "cannot create a storage folder: " << std::strerror(errno) << "\n";
      return 1;
    }
    cfg.storage_dir = tmpl;
  }

  // Signals are taken by sigwait below, so every thread must have them blocked.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // New threads inherit this mask, so it must be set before App and the server thread are created.
  // A thread with SIGTERM unblocked could receive it with the default action, which ends the
  // process before the storage folder is removed.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  try {
    ovik::App app(cfg);
    // Binding comes before the announcement so that the real port can be printed, also for --port
    // 0. std::endl flushes, so a program reading the output through a pipe sees the line at once.
    int port = app.bind();
    std::cout << "listening on " << (cfg.tls ? "https" : "http") << "://127.0.0.1:" << port << std::endl;
    std::cerr << "storage: " << cfg.storage_dir.string() << std::endl;
    // Serving runs on its own thread because this one blocks in sigwait until SIGINT or SIGTERM
    // arrives.
    std::thread server([&] { app.serve(); });
    int sig = 0;
    sigwait(&set, &sig);
    std::cerr << "stopping on signal " << sig << std::endl;
    app.stop();
    // join returns only once serve() has returned, so stop() has to come first. app is destroyed
    // after that, at the end of the try block.
    server.join();
  } catch (const std::exception& e) {
    std::cerr << "ovik-demo-backend: " << e.what() << std::endl;
    std::error_code ec;
    // Unwinding has already destroyed app, so its destructor has run before the folder goes. The
    // error_code form keeps a failed removal from throwing out of the handler.
    if (own_storage) std::filesystem::remove_all(cfg.storage_dir, ec);
    return 1;
  }
  if (own_storage) {
    std::error_code ec;
    std::filesystem::remove_all(cfg.storage_dir, ec);
  }
  return 0;
}
