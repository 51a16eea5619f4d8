#pragma once

#include <QString>

#include <chrono>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 for the client tests. A test scripts an answer per
// method and path; the server records every request it receives, including each
// multipart part in the order it arrived.
class LoopbackServer
{
public:
    using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

    struct Answer
    {
        int status = 200;
        HeaderPairs headers{};
        std::string body{};
        std::string contentType = "application/json";
        std::chrono::milliseconds delay{0};
        // When set, the body goes one byte at a time, this long apart (a slow picture).
        std::chrono::milliseconds trickle{0};
    };

    struct Part
    {
        std::string name;
        std::string filename;
        std::string contentType;
        std::string content;
    };

    struct Request
    {
        std::string method;
        std::string path;
        // The request target as it arrived, still percent-encoded ("/a%2Fb?q=x+y").
        std::string target;
        std::multimap<std::string, std::string> query;
        HeaderPairs headers;
        std::string body;
        std::vector<Part> parts;

        [[nodiscard]] bool hasHeader(const std::string &name) const;
        [[nodiscard]] std::string header(const std::string &name) const;
        [[nodiscard]] std::string queryValue(const std::string &name) const;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // http://127.0.0.1:<port>
    [[nodiscard]] QString origin() const;
    // The full URL of a path on this server.
    [[nodiscard]] QString url(const std::string &path) const;

    // The answer to `method path` from now on. Unscripted requests get a JSON 404.
    void answer(const std::string &method, const std::string &path, Answer answer);
    void answerJson(const std::string &method, const std::string &path, int status, const std::string &json);
    // The answer to `method path` when its query holds key=value (a page of a paged list);
    // tried before the answer to the path alone.
    void answerWhen(const std::string &method, const std::string &path, const std::string &key,
                    const std::string &value, Answer answer);
    void answerJsonWhen(const std::string &method, const std::string &path, const std::string &key,
                        const std::string &value, int status, const std::string &json);

    [[nodiscard]] std::vector<Request> requests() const;
    [[nodiscard]] Request lastRequest() const;
    [[nodiscard]] size_t requestCount() const;
    void clearRequests();

    // A port on 127.0.0.1 that nothing listens on.
    [[nodiscard]] static int closedPort();

private:
    Answer answerFor(const Request &request) const;
    void record(Request request);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Answer> m_answers;
    std::map<std::tuple<std::string, std::string, std::string, std::string>, Answer> m_queryAnswers;
    std::vector<Request> m_requests;
    // Set when the server stops: trickling bodies end.
    std::atomic<bool> m_stopping{false};
};
