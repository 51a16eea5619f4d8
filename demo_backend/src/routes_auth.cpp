// Login, current user, logout and self-registration.
#include "app.hpp"
#include "crypto.hpp"

#include <regex>

namespace ovik {
namespace {

// Shared by login and logout because a browser replaces a cookie only when the name and path
// match. HttpOnly keeps the session id from page scripts, which is why login returns the CSRF
// token in the JSON.
const char* kCookieAttributes = "; Path=/; HttpOnly; SameSite=Lax";
// Password guessing: after this many failures for one e-mail, logins wait out the window.
constexpr int kMaxLoginFailures = 5;
// Counted from the first failure, not the latest: with a first failure at 10:00 and a fifth at
// 10:05, logins open again just after 10:15.
constexpr auto kLoginFailureWindow = std::chrono::minutes(15);

}  // namespace

// Stops at the first rule that fails and puts its message in `why`, which is left alone on
// success. Lengths are counted in bytes, and only ASCII letters count as letters.
bool password_strong_enough(const std::string& pw, std::string& why) {
  static const std::string specials = "!@#$%^&*(),.?\":{}|<>";
  if (pw.size() < 8) return why = "The password must be at least 8 characters.", false;
  if (pw.size() > 128) return why = "The password must be at most 128 characters.", false;
  bool letter = false, digit = false, special = false;
  for (char c : pw) {
    letter |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    digit |= c >= '0' && c <= '9';
    special |= specials.find(c) != std::string::npos;
  }
  if (!letter) return why = "The password must contain a letter.", false;
  if (!digit) return why = "The password must contain a number.", false;
  if (!special) return why = "The password must contain a special character.", false;
  return true;
}

void register_auth_routes(App& app) {
  app.post(R"(/api/auth/login)", {Need::Anyone, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    json body = parse_json_object(req);
    std::string email = trim(require_text(body, "email"));
    std::string password = require_text(body, "password", true);
    if (password.empty()) fail_field("password", "The password field is required.");

    std::string stored_hash;
    std::int64_t user_id = 0;
    // Lower case makes different spellings of one address share a failure count.
    std::string key = lower_ascii(email);
    auto& store = app.store();
    std::unique_lock lock(store.mu);
    // Every check counts as a failure until it passes, so simultaneous guesses get no more
    // checks than the limit allows; a check beyond it waits for the pending ones.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With 3 failures and 2 checks pending, 3 + 2 reaches 5 and a new login waits. If both pending
    // checks fail, it wakes to a count of 5 and gets 429; if the last one to settle passes, the
    // count is 0 and it goes ahead.
    for (;;) {
      if (store.login_failures.size() > 10000) {
        std::erase_if(store.login_failures, [&](const auto& kv) {
          // Entries with a pending check must stay, because Settle will lower their counter later.
          return kv.second.checking == 0 && store.now() - kv.second.first > kLoginFailureWindow;
        });
      }
      // Looked up afresh on each round, since waiting releases the lock and another login may
      // erase the entry meanwhile.
      auto& f = store.login_failures[key];
      if (f.count > 0 && store.now() - f.first > kLoginFailureWindow) f.count = 0;
      if (f.count >= kMaxLoginFailures) fail(429, "Too many failed logins — try again later");
      if (f.count + f.checking < kMaxLoginFailures) {
        ++f.checking;
        break;
      }
      if (store.login_checked.wait_until(lock, give_up) == std::cv_status::timeout) {
        fail(429, "Too many logins at once — try again later");
      }
    }
    if (const User* u = store.user_by_email(email)) {
      // Copied out because the user may change or vanish once the lock is released.
      stored_hash = u->password_hash;
      user_id = u->id;
    }
    lock.unlock();
    // Hash outside the lock; an unknown e-mail costs the same as a wrong password.
    static const std::string unknown_user_hash = hash_password(random_hex(16));
    bool ok = false;
    struct Settle {  // also when the check throws
      Store& store;
      const std::string& key;
      std::unique_lock<std::mutex>& lock;
      bool& ok;
      ~Settle() {
        // Verification ran unlocked. The lock is taken here and stays held afterwards, which the
        // session code below relies on.
        if (!lock.owns_lock()) lock.lock();
        auto& f = store.login_failures[key];
        --f.checking;
        if (ok) {
          f.count = 0;
        } else if (f.count++ == 0) {
          f.first = store.now();
        }
        // Must come after the last use of f, which refers to the erased entry.
        if (f.count == 0 && f.checking == 0) store.login_failures.erase(key);
        // Logins for all addresses wait on the same condition, so waking just one could pick a
        // login this result does not concern.
        store.login_checked.notify_all();
      }
    };
    {
      // The inner scope ends before the result is acted on, so the outcome is recorded and the
      // lock held by then.
      Settle settle{store, key, lock, ok};
      ok = verify_password(password, stored_hash.empty() ? unknown_user_hash : stored_hash) && !stored_hash.empty();
    }
    if (!ok) fail(401, "Invalid email or password");
    // Looked up again because the account may have been removed during the hashing.
    auto it = store.users.find(user_id);
    if (it == store.users.end()) fail(401, "Invalid email or password");
    std::string sid = random_hex(32);
    Session s{user_id, random_hex(32), {}};
    store.add_session(sid, s);
    json data = store.user_json(it->second);
    data["csrf_token"] = s.csrf_token;
    res.set_header("Set-Cookie", "OVIK_SESSION=" + sid + kCookieAttributes);
    send_ok(res, "Login successful", data);
  });

  app.get(R"(/api/auth/me)", [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::User);
    send_ok(res, "Current user", app.store().user_json(*c.user));
  });

  app.post(R"(/api/auth/logout)", {Need::User, Body::Json}, [&app](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(app.store().mu);
    Caller c = app.authenticate(req, Need::User);
    app.store().sessions.erase(c.session_id);
    res.set_header("Set-Cookie", std::string("OVIK_SESSION=; Max-Age=0") + kCookieAttributes);
    send_ok(res, "Logged out successfully", json::object());
  });

  app.post(R"(/api/auth/register)", {Need::Anyone, Body::Multipart}, [&app](const httplib::Request& req, httplib::Response& res) {
    if (!req.is_multipart_form_data()) fail(415, "Registration expects multipart/form-data");
    // Problems are gathered per field, so one response can report them all.
    json errors = json::object();
    auto field = [&](const char* key) { return trim(form_field(req, key).value_or("")); };
    std::string full_name = field("full_name");
    std::string email = field("email");
    std::string phone = field("phone");
    std::string password = form_field(req, "password").value_or("");  // kept exactly as typed

    static const std::regex email_re(R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)");
    static const std::regex phone_re(R"(^[0-9]{10}$)");
    if (!valid_utf8(full_name) || full_name.size() < 2) errors["full_name"] = {"The full name must be at least 2 characters."};
    else if (full_name.size() > 400) errors["full_name"] = {"The full name is too long."};
    if (!std::regex_match(email, email_re) || email.size() > 190) errors["email"] = {"The email must be a valid email address."};
    if (!std::regex_match(phone, phone_re)) errors["phone"] = {"The phone must be exactly 10 digits."};
    std::string why;
    if (!password_strong_enough(password, why)) errors["password"] = {why};
    const auto* image = form_file(req, "profile_image");
    if (image && image->filename.empty()) errors["profile_image"] = {"The profile image must be a file."};
    if (!errors.empty()) {
      // The headline message is that of the first field in the object's own key order; the full
      // set goes along with it.
      std::string first = errors.begin().value()[0].get<std::string>();
      throw ApiError(422, first, errors);
    }

    // Hashed before the lock so that slow work does not hold up other requests.
    std::string hash = hash_password(password);
    std::lock_guard lock(app.store().mu);
    auto& store = app.store();
    // Under the same lock as the insertion below, so two simultaneous registrations cannot both
    // take one address.
    if (store.user_by_email(email)) fail(409, "Email already exists");
    User u;
    u.id = store.next_user_id++;
    u.full_name = full_name;
    u.email = email;
    u.phone = phone;
    u.role = "user";
    u.password_hash = hash;
    u.created_at = now_timestamp();
    // Done before the user is stored: if saving the image throws, no account is left behind,
    // though its id stays used up.
    if (image) u.image = app.save_image_resource("avatars", *image, "profile_image");
    store.users[u.id] = u;
    send_ok(res, "Registration successful. Please log in.", store.user_json(u), 201);
  });
}

}  // namespace ovik
