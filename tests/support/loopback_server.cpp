#include "loopback_server.h"

#include <httplib.h>

#include <QHostAddress>
#include <QTcpServer>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

bool sameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

bool LoopbackServer::Request::hasHeader(const std::string &name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto &h) { return sameName(h.first, name); });
}

std::string LoopbackServer::Request::header(const std::string &name) const
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

std::string LoopbackServer::Request::queryValue(const std::string &name) const
{
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

LoopbackServer::LoopbackServer()
    : m_server(std::make_unique<httplib::Server>())
{
    auto respond = [this](const httplib::Request &req, httplib::Response &res, Request recorded) {
        recorded.method = req.method;
        recorded.path = req.path;
        recorded.target = req.target;
        for (const auto &[key, value] : req.params)
            recorded.query.emplace(key, value);
        for (const auto &[key, value] : req.headers)
            recorded.headers.emplace_back(key, value);
        // The answer is taken before the request shows as received, so a test that scripts the
        // next answer once it sees this request cannot change this one.
        const Answer answer = answerFor(recorded);
        record(std::move(recorded));

        if (answer.delay.count() > 0)
            std::this_thread::sleep_for(answer.delay);
        res.status = answer.status;
        for (const auto &[key, value] : answer.headers)
            res.headers.emplace(key, value);
        if (answer.trickle.count() > 0 && !answer.body.empty()) {
            auto body = std::make_shared<const std::string>(answer.body);
            res.set_content_provider(body->size(), answer.contentType.c_str(),
                                     [this, body, pause = answer.trickle](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (m_stopping)
                                             return false;
                                         std::this_thread::sleep_for(pause);
                                         return !m_stopping && sink.write(body->data() + offset, 1);
                                     });
        } else if (!answer.body.empty() || !answer.contentType.empty()) {
            res.set_content(answer.body, answer.contentType.c_str());
        }
        if (answer.contentType.empty())
            res.headers.erase("Content-Type");
    };

    auto withBody = [respond](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        Request recorded;
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData &part) {
                    recorded.parts.push_back({part.name, part.filename, part.content_type, {}});
                    return true;
                },
                [&](const char *data, size_t length) {
                    if (!recorded.parts.empty())
                        recorded.parts.back().content.append(data, length);
                    return true;
                });
        } else {
            reader([&](const char *data, size_t length) {
                recorded.body.append(data, length);
                return true;
            });
        }
        respond(req, res, std::move(recorded));
    };

    m_server->Get(".*", [respond](const httplib::Request &req, httplib::Response &res) { respond(req, res, {}); });
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);
    m_server->Delete(".*", withBody);

    // One request per connection: a kept-alive socket would hold up stop() for seconds.
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("could not bind the loopback server");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString LoopbackServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LoopbackServer::url(const std::string &path) const
{
    return origin() + QString::fromStdString(path);
}

void LoopbackServer::answer(const std::string &method, const std::string &path, Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers[{method, path}] = std::move(answer);
}

void LoopbackServer::answerJson(const std::string &method, const std::string &path, int status, const std::string &json)
{
    Answer scripted;
    scripted.status = status;
    scripted.body = json;
    answer(method, path, std::move(scripted));
}

void LoopbackServer::answerWhen(const std::string &method, const std::string &path, const std::string &key,
                                const std::string &value, Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_queryAnswers[{method, path, key, value}] = std::move(answer);
}

void LoopbackServer::answerJsonWhen(const std::string &method, const std::string &path, const std::string &key,
                                    const std::string &value, int status, const std::string &json)
{
    Answer scripted;
    scripted.status = status;
    scripted.body = json;
    answerWhen(method, path, key, value, std::move(scripted));
}

LoopbackServer::Answer LoopbackServer::answerFor(const Request &request) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[key, value] : request.query) {
        const auto byQuery = m_queryAnswers.find({request.method, request.path, key, value});
        if (byQuery != m_queryAnswers.end())
            return byQuery->second;
    }
    const auto it = m_answers.find({request.method, request.path});
    if (it != m_answers.end())
        return it->second;
    Answer missing;
    missing.status = 404;
    missing.body = R"({"message":"no scripted answer"})";
    return missing;
}

void LoopbackServer::record(Request request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

LoopbackServer::Request LoopbackServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? Request{} : m_requests.back();
}

size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void LoopbackServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

int LoopbackServer::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("could not find a free loopback port");
    const int port = probe.serverPort();
    probe.close();
    return port;
}
